/*
 * Turns the arguments after the output into the numbers a statistic is asked with. Each check has
 * the signature of StatisticMember::ReadFn, so a member can point straight at it, and answers with
 * a verdict while filling out. Some checks write out before they refuse, so its numbers count only
 * when the verdict is accepted. The slot an argument lands in depends on the check: p goes to x in
 * one and to a in another. None of them writes b, which keeps its initial 0.
 */
#include "kelvomod/uncertainty/statistics/StatisticParameterChecks.h"

#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <limits>

namespace kelvo::statistic_checks {
namespace {

// Rests on the numeric order of the kinds: empty and missing arguments have to stay at or below
// number, or optional arguments would be refused.
bool isScalar(const Value& v) { return v.kind <= kind::number; }
// Both ends are excluded, and NaN fails both comparisons, so it is refused too.
bool insideUnit(double x) { return x > 0 && x < 1; }

// The argument at i, or null when the call leaves it out.
const Value* given(std::int32_t argc, const Value* args, std::int32_t i) {
  return i < argc ? &args[i] : nullptr;
}

// An error passed on, else a refusal for a value that is not a scalar.
ParameterVerdict errorOrScalar(const Value& v, ErrorValueCode notScalar) {
  if (v.kind == kind::error) return ParameterVerdict::pass(v);
  if (!isScalar(v)) return ParameterVerdict::refuse(notScalar);
  return {};
}

// The number of a parameter that the frame's argument count guarantees;
// an argument left out reads as 0.
double numberAt(std::int32_t argc, const Value* args, std::int32_t i) {
  const Value* v = given(argc, args, i);
  return v ? v->number : 0;
}

const Value& argumentOrEmpty(std::int32_t argc, const Value* args, std::int32_t i) {
  static const Value kLeftOut;
  const Value* v = given(argc, args, i);
  return v ? *v : kLeftOut;
}

}  // namespace

ParameterVerdict level(std::int32_t argc, const Value* args, StatisticParameters& out) {
  const Value& p = argumentOrEmpty(argc, args, 1);
  if (p.kind == kind::error) return ParameterVerdict::pass(p);
  // The range test is negated as a whole so that NaN, which fails every comparison, is refused as
  // well.
  if (!isScalar(p) || !(p.number >= 0 && p.number <= 1))
    return ParameterVerdict::refuse(errorvalue::num);
  out.x = p.number;
  return {};
}

ParameterVerdict target(std::int32_t argc, const Value* args, StatisticParameters& out) {
  const ParameterVerdict v = errorOrScalar(argumentOrEmpty(argc, args, 1), errorvalue::num);
  out.x = numberAt(argc, args, 1);
  return v;
}

ParameterVerdict confidence(std::int32_t argc, const Value* args, StatisticParameters& out) {
  if (!isScalar(argumentOrEmpty(argc, args, 1))) return ParameterVerdict::refuse(errorvalue::value);
  out.x = numberAt(argc, args, 1);
  if (!insideUnit(out.x)) return ParameterVerdict::refuse(errorvalue::num);
  return {};
}

ParameterVerdict confidenceBound(std::int32_t argc, const Value* args, StatisticParameters& out) {
  const Value* bound = given(argc, args, 2);
  if (!isScalar(argumentOrEmpty(argc, args, 1)) || (bound && !isScalar(*bound)))
    return ParameterVerdict::refuse(errorvalue::value);
  // The missing kind is tested before the number, because a missing bound holds 0 and would
  // otherwise select the upper bound.
  out.a = !bound || bound->kind == kind::missing || bound->number != 0 ? 1 : 0;
  return confidence(argc, args, out);
}

ParameterVerdict confidenceAccuracy(std::int32_t argc, const Value* args,
                                    StatisticParameters& out) {
  if (!isScalar(argumentOrEmpty(argc, args, 2))) return ParameterVerdict::refuse(errorvalue::value);
  out.a = numberAt(argc, args, 2);
  return confidence(argc, args, out);
}

ParameterVerdict levelConfidence(std::int32_t argc, const Value* args, StatisticParameters& out) {
  // Both kinds are settled before any range: with p = 1.5 and an error as confidence, the error is
  // passed on, not #NUM!.
  for (std::int32_t i : {1, 2}) {
    const ParameterVerdict v = errorOrScalar(argumentOrEmpty(argc, args, i), errorvalue::value);
    if (!v.accepted()) return v;
  }
  out.a = numberAt(argc, args, 1);
  out.x = numberAt(argc, args, 2);
  if (!insideUnit(out.a) || !insideUnit(out.x)) return ParameterVerdict::refuse(errorvalue::num);
  return {};
}

ParameterVerdict targetConfidence(std::int32_t argc, const Value* args, StatisticParameters& out) {
  for (std::int32_t i : {1, 2}) {
    const ParameterVerdict v = errorOrScalar(argumentOrEmpty(argc, args, i), errorvalue::num);
    if (!v.accepted()) return v;
  }
  out.a = numberAt(argc, args, 1);
  out.x = numberAt(argc, args, 2);
  if (!insideUnit(out.x)) return ParameterVerdict::refuse(errorvalue::num);
  return {};
}

ParameterVerdict powerTarget(std::int32_t argc, const Value* args, StatisticParameters& out) {
  // The defaults go in first, as the loop stops at the first omitted argument. An argument given
  // but empty is read as 0 and replaces the default.
  out.x = 2;
  out.a = std::numeric_limits<double>::quiet_NaN();
  for (std::int32_t i : {1, 2}) {
    const Value* v = given(argc, args, i);
    if (!v) break;
    const ParameterVerdict verdict = errorOrScalar(*v, errorvalue::num);
    if (!verdict.accepted()) return verdict;
    if (i == 1 && !std::isfinite(v->number)) return ParameterVerdict::refuse(errorvalue::num);
    (i == 1 ? out.x : out.a) = v->number;
  }
  return {};
}

ParameterVerdict lowerFlag(std::int32_t argc, const Value* args, StatisticParameters& out) {
  // Unlike the bound in confidenceBound, a flag given as missing reads as 0 here; only a call
  // without the argument keeps 1.
  out.x = 1;
  const Value* flag = given(argc, args, 1);
  if (!flag) return {};
  const ParameterVerdict v = errorOrScalar(*flag, errorvalue::num);
  if (v.accepted()) out.x = flag->number != 0 ? 1 : 0;
  return v;
}

}  // namespace kelvo::statistic_checks
