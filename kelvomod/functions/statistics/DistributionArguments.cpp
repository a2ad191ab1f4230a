/*
 * Screens the arguments of the distribution functions and turns plain doubles back into results.
 * Each opening takes the analysis operations first, then errors, then kinds, and stops at the
 * first step that decides. A non-null return is therefore the finished answer and null means that
 * the numbers may be read. The openings differ in the order in which they test several arguments,
 * which shows when more than one is unusable.
 */
#include "kelvomod/functions/statistics/DistributionArguments.h"

#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

bool isDependencySet(const Value& v) { return v.kind == kind::dependencySet; }

}  // namespace

Value* openAnalysisPair(FunctionCall& call, const Value& x, const Value& y, const wchar_t* name) {
  if (analysisNonSmooth2(x, y, true, name) || dependenciesOfTwo(x, y)) return call.result();
  if (isDependencySet(x) || isDependencySet(y)) return call.produced(x.unionDependencies(y, true));
  return nullptr;
}

bool isPlainNumber(const Value& v) { return v.kind <= kind::number; }

Value* openDistributionList(FunctionCall& call, std::int32_t count, const Value* args,
                            const wchar_t* name, std::int32_t required, std::span<double> numbers) {
  // The analysis pass comes before the error scan, so when it decides, its result wins over an
  // error argument.
  if (openArgumentList(count, args, true, name)) return call.result();
  if (const Value* failed = firstErrorArgument(count, args)) return call.copyOf(*failed);
  // Checked before the loops below, which would otherwise write past the end of numbers.
  if (count > static_cast<std::int32_t>(numbers.size())) return call.error(errorvalue::value);
  for (std::int32_t i = 0; i < count; ++i)
    if (!isPlainNumber(args[i])) return call.error(errorvalue::value);
  for (std::int32_t i = 0; i < count; ++i) {
    const bool absent = args[i].kind == kind::missing;
    // With required = 3 and a missing args[3], numbers[3] keeps the caller's default, while a
    // missing args[1] becomes 0. Entries from count on are not touched either.
    if (absent && i >= required) continue;
    numbers[i] = absent ? 0.0 : args[i].number;
  }
  return nullptr;
}

Value* openDistributionPair(FunctionCall& call, const Value& x, const Value& y,
                            const wchar_t* name) {
  if (Value* answer = openAnalysisPair(call, x, y, name)) return answer;
  if (x.kind == kind::error) return call.copyOf(x);
  if (y.kind == kind::error) return call.copyOf(y);
  // Both errors were tested first: a text x with an error y gives y's error here, but #VALUE! in
  // openDistributionPairInTurn.
  if (!isPlainNumber(x) || !isPlainNumber(y)) return call.error(errorvalue::value);
  return nullptr;
}

Value* openDistributionPairInTurn(FunctionCall& call, const Value& x, const Value& y,
                                  const wchar_t* name) {
  if (Value* answer = openAnalysisPair(call, x, y, name)) return answer;
  for (const Value* v : {&x, &y}) {
    if (v->kind == kind::error) return call.copyOf(*v);
    if (!isPlainNumber(*v)) return call.error(errorvalue::value);
  }
  return nullptr;
}

Value* openDistributionSingle(FunctionCall& call, const Value& x, const wchar_t* name) {
  if (analysisNonSmooth(x, true, name) || dependenciesOfOne(x)) return call.result();
  if (isDependencySet(x)) return call.produced(x.passDependencies(true));
  if (x.kind == kind::error) return call.copyOf(x);
  if (!isPlainNumber(x)) return call.error(errorvalue::value);
  return nullptr;
}

Value* finiteResult(FunctionCall& call, double x) {
  return std::isfinite(x) ? call.number(x) : call.error(errorvalue::num);
}

// Cuts toward zero, so 2.9 gives 2 and -2.7 gives -2, where a floor would give -3.
double truncated(double x) { return std::trunc(x); }

}  // namespace kelvo
