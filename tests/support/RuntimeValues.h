#pragma once
// A context with the scratch Value and the gradient, Hessian,
// interval-gradient, interval-Hessian, mixed-Hessian and affine scratch
// payloads that the evaluator would make, and a maker of operand
// Values bound to it.

#include "kelvomod/derivatives/AffineFormValue.h"
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/IntervalGradientValue.h"
#include "kelvomod/derivatives/MixedHessianForm.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <deque>
#include <string>

namespace kelvo::test {

class RuntimeValues {
 public:
  RuntimeValues() {
    context.scratchValue = &scratch;
    context.scratchGradient = &gradientScratch;
    context.scratchIntervalGradient = &intervalGradientScratch;
    context.scratchHessian = &hessianScratch;
    context.scratchIntervalHessian = &intervalHessianScratch;
    context.scratchMixedHessian = &mixedHessianScratch;
    context.scratchIntervalMixedHessian = &intervalMixedHessianScratch;
    context.scratchAffine = &affineScratch;
    context.scratchAffineAux = &affineSpare;
  }
  ~RuntimeValues() {
    context.scratchValue = nullptr;
    context.scratchGradient = nullptr;
    context.scratchIntervalGradient = nullptr;
    context.scratchHessian = nullptr;
    context.scratchIntervalHessian = nullptr;
    context.scratchMixedHessian = nullptr;
    context.scratchIntervalMixedHessian = nullptr;
    context.scratchAffine = nullptr;
    context.scratchAffineAux = nullptr;
  }
  RuntimeValues(const RuntimeValues&) = delete;
  RuntimeValues& operator=(const RuntimeValues&) = delete;

  // A new Value of the context, empty until set.
  Value& make() { return values.emplace_back(&context); }
  Value& number(double x) { Value& v = make(); v.setNumber(x); return v; }
  Value& integer(std::int32_t i) { Value& v = make(); v.setInteger(i); return v; }
  Value& boolean(bool b) { Value& v = make(); v.setBoolean(b ? 1 : 0); return v; }
  Value& text(const std::wstring& s) { Value& v = make(); v.setString(s); return v; }
  Value& error(ErrorValueCode e) { Value& v = make(); v.setError(e); return v; }
  // A rows x columns array whose element (r, c), 1-based, is the integer
  // 10 * r + c.
  Value& integerGrid(std::int32_t rows, std::int32_t columns) {
    Value& v = make();
    if (v.makeArray(rows, columns))
      for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < columns; ++c)
          v.array->at(r, c).setInteger(10 * (r + 1) + c + 1);
    return v;
  }
  // A Value of the kind with nothing in it. A payload kind has the null
  // payload that its missing class leaves; the error its creation records
  // is cleared, so that tests start from a clean error state.
  Value& ofKind(ValueKind k) {
    Value& v = make();
    if (!v.setKind(k)) context.clearError(-1);
    return v;
  }
  // The first recorded error code of the run, 0 when none.
  ErrorCode firstError() const { return context.errorCount > 0 ? context.errorCode : kNoError; }

  Context context;
  Value scratch{&context};
  GradientValue gradientScratch;
  IntervalGradientValue intervalGradientScratch;
  HessianValue hessianScratch;
  IntervalHessianValue intervalHessianScratch;
  MixedHessianValue mixedHessianScratch;
  IntervalMixedHessianValue intervalMixedHessianScratch;
  AffineFormValue affineScratch;
  AffineFormValue affineSpare;

 private:
  std::deque<Value> values;
};

}  // namespace kelvo::test
