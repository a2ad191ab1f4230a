/*
 * Turns Value arguments into texts, numbers and counts, and wraps results back into the call's
 * scratch Value. A text function first calls one of the open functions, where a non-null return is
 * its finished result, then reads its arguments, and ends in textResult or integerResult. An empty
 * optional means that the argument cannot be read as a number, and the caller chooses the error.
 */
#include "kelvomod/functions/text/TextArguments.h"

#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/TextArgument.h"
#include "kelvomod/runtime/TextEdit.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <limits>

namespace kelvo {

std::wstring textArgument(const Value& v) { return v.toTextValue().text; }

std::int32_t wholeNumberOf(double x) {
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  // NaN fails both comparisons below and would reach the cast, which is undefined for it and for
  // values out of range.
  if (std::isnan(x)) return 0;
  if (x >= kHighest) return std::numeric_limits<std::int32_t>::max();
  if (x <= kLowest) return std::numeric_limits<std::int32_t>::min();
  // Drops the fraction toward zero: 2.9 becomes 2 and -2.7 becomes -2.
  return static_cast<std::int32_t>(std::trunc(x));
}

std::optional<std::int32_t> wholeNumberArgument(const Value& v) {
  // A text is refused rather than converted, which is the difference from countArgument.
  if (!isScalarNumberKind(v.kind)) return std::nullopt;
  return wholeNumberOf(v.number);
}

std::optional<double> numberArgument(FunctionCall& call, const Value& v) {
  if (v.kind == kind::empty || v.kind == kind::missing) return 0.0;
  if (v.kind != kind::text) {
    if (!isScalarNumberKind(v.kind)) return std::nullopt;
    return v.number;
  }
  Value converted;
  // Two tests are needed, as a text may convert to a value that is not a number.
  if (convertTextArgument(v, converted, call) == TextConverter::none ||
      !isScalarNumberKind(converted.kind))
    return std::nullopt;
  return converted.number;
}

std::optional<std::int32_t> countArgument(FunctionCall& call, const Value& v) {
  const std::optional<double> x = numberArgument(call, v);
  if (!x) return std::nullopt;
  return wholeNumberOf(*x);
}

const Value* givenArgument(std::int32_t count, const Value* args, std::int32_t i) {
  // The index is tested first, so args is not read beyond count.
  return i < count && args[i].kind != kind::missing ? &args[i] : nullptr;
}

Value* openTextArgument(FunctionCall& call, const Value& x, const wchar_t* name) {
  // Errors come before the analysis kinds here, while openTextList runs the analysis first.
  if (x.kind == kind::error) return call.copyOf(x);
  if (x.isAnalysisForm()) return call.produced(x.analysisUnary(true, name));
  if (x.kind == kind::dimensionList) return call.produced(x.collectDependencies());
  if (x.kind == kind::dependencySet) return call.produced(x.passDependencies(true));
  return nullptr;
}

Value* openTextArguments(FunctionCall& call, const Value& x, const Value& y, const wchar_t* name) {
  if (x.kind == kind::error) return call.copyOf(x);
  if (y.kind == kind::error) return call.copyOf(y);
  if (x.isAnalysisForm() || y.isAnalysisForm())
    return call.produced(x.analysisBinary(y, true, name));
  // Tested before the dependency sets: a dimension list paired with a dependency set goes to
  // mergeDependencies.
  if (x.kind == kind::dimensionList || y.kind == kind::dimensionList)
    return call.produced(x.mergeDependencies(y));
  if (x.kind == kind::dependencySet || y.kind == kind::dependencySet)
    return call.produced(x.unionDependencies(y, true));
  return nullptr;
}

Value* openTextList(FunctionCall& call, std::int32_t count, const Value* args, const wchar_t* name,
                    bool scanErrors) {
  // openArgumentList is not handed the call; when it returns true, the result is taken from
  // call.result().
  if (openArgumentList(count, args, true, name)) return call.result();
  // Without scanErrors the error arguments are left to the caller.
  if (!scanErrors) return nullptr;
  if (const Value* e = firstErrorArgument(count, args)) return call.copyOf(*e);
  return nullptr;
}

Value* textResult(FunctionCall& call, const std::wstring& text) {
  // Catches long results from workers without a length check of their own, such as leftText and
  // midText.
  if (text.size() >= kWorkBufferLength) return call.error(errorvalue::value);
  call.scratch.setString(text);
  return call.result();
}

Value* integerResult(FunctionCall& call, std::int64_t n) {
  // n must fit into 32 bits, as this cast does not stop at the ends of the range the way
  // wholeNumberOf does.
  call.scratch.setInteger(static_cast<std::int32_t>(n));
  return call.result();
}

}  // namespace kelvo
