#pragma once
// The simulation output that a statistics function names by its first
// argument: asking it for a statistic of its stored trials, registering the
// request in the registration pass, and handing out its dependency list.

#include <cstdint>

#include "kelvomod/numeric/statistics/TrialStatisticDispatch.h"

namespace kelvo {

class Context;
class Value;

// Puts the statistic of the output that `output` came from into the calling
// thread's scratch Value: from its stored trials, its per-element record
// (mean, standard deviation, variance) or, for the mean, its value. True
// when it answered, or when it refused the statistic (error 82 recorded,
// the scratch Value #REF!); false when the caller computes the statistic
// from the argument's own numbers.
bool referenceStatistic(Context& context, const Value& output, TrialStatistic code, double x,
                        double a, double b);

// referenceStatistic's percentiles at levels[0..count-1] into
// out[0..count-1], one sorted copy of stored number trials serving all; a
// level it does not answer, or answers with no number, is NaN.
void referencePercentiles(Context& context, const Value& output, std::int32_t count,
                          const double* levels, double* out);

// The registration pass's bookkeeping of a statistic asked of the output's
// cell: the cell's formula entry is cached on the location, its index + 1
// noted on the reading formula and the code on the output. The entry index,
// or -1 after recording error 48 (no location or no formula entry there) or
// 2 (no memory).
std::int32_t registerStatisticRequest(Context& context, Value& output, TrialStatistic code);

// Dependency-list evaluation: the scratch Value becomes the output's
// dependency list when `output` is one (else the integer 0). False after
// recording error 48 (no location) or 120 (no formula entry there, or one
// without per-element record).
bool referenceDependencyList(Context& context, const Value& output);

}  // namespace kelvo
