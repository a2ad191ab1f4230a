#pragma once
// The parameter checks of the statistics functions, each reading the
// arguments after the output (args[1] on) into the statistic's x, a and b.
// A scalar is a value of kind 4 or below; empty and missing arguments hold
// the number 0.

#include <cstdint>

#include "kelvomod/uncertainty/statistics/StatisticMember.h"

namespace kelvo::statistic_checks {

// x = p in [0, 1]: an error passed on; not a scalar or outside: #NUM!.
ParameterVerdict level(std::int32_t argc, const Value* args, StatisticParameters& out);
// x = target: an error passed on; not a scalar: #NUM!.
ParameterVerdict target(std::int32_t argc, const Value* args, StatisticParameters& out);
// x = confidence in (0, 1): not a scalar (an error too): #VALUE!; outside:
// #NUM!.
ParameterVerdict confidence(std::int32_t argc, const Value* args, StatisticParameters& out);
// As confidence, and a = the bound (args[2]): omitted, missing or not 0
// the lower (1), 0 the upper (0); not a scalar: #VALUE!. Kinds are
// checked before the confidence's range.
ParameterVerdict confidenceBound(std::int32_t argc, const Value* args, StatisticParameters& out);
// x = confidence, a = accuracy (args[2]): either not a scalar: #VALUE!;
// then the confidence outside (0, 1): #NUM!.
ParameterVerdict confidenceAccuracy(std::int32_t argc, const Value* args, StatisticParameters& out);
// a = p (args[1]), x = confidence (args[2]): each an error passed on, not a
// scalar #VALUE!, in argument order; then each outside (0, 1): #NUM!.
ParameterVerdict levelConfidence(std::int32_t argc, const Value* args, StatisticParameters& out);
// a = target (args[1]) as target; x = confidence (args[2]): an error passed
// on; not a scalar or outside (0, 1): #NUM!.
ParameterVerdict targetConfidence(std::int32_t argc, const Value* args, StatisticParameters& out);
// x = power (default 2), a = target (default NaN: the mean), each read only
// when given: an error passed on; not a scalar (or a power that is not
// finite): #NUM!.
ParameterVerdict powerTarget(std::int32_t argc, const Value* args, StatisticParameters& out);
// x = the lower flag: omitted the lower (1), given 1 unless its number is
// 0; an error passed on; not a scalar: #NUM!.
ParameterVerdict lowerFlag(std::int32_t argc, const Value* args, StatisticParameters& out);

}  // namespace kelvo::statistic_checks
