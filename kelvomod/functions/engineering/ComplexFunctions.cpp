// The IM functions of one complex number. A text is read as a complex
// number; any other value goes to the matching real function (IMCOS to COS
// ...), so that on numbers and the non-scalar kinds they behave like it.

#include <cmath>
#include <numbers>

#include "kelvomod/functions/engineering/ComplexResult.h"
#include "kelvomod/functions/engineering/ComplexText.h"
#include "kelvomod/functions/engineering/EngineeringFunctions.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/functions/math/SignFunctions.h"
#include "kelvomod/functions/trig/TrigFunctions.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

// What the real path does with the real function's result.
enum class RealFollowUp { none, reciprocal, divideByLn10, divideByLn2 };

// One IM member described as data: kernel computes a text argument, real computes the other
// accepted kinds, and followUp adjusts the result of real where that is a different function. Both
// paths have to stand for the same mathematical function: IMCSC pairs the cosecant kernel with
// fnSIN and a reciprocal.
struct ComplexUnary {
  ComplexResult (*kernel)(const ComplexNumber& z);
  Value* (*real)(Value* result, Value* x);
  RealFollowUp followUp = RealFollowUp::none;
};

// A booleans and the kinds beyond text are refused by every member.
bool isRefusedKind(const Value& x) { return x.kind == kind::boolean || x.kind > kind::text; }

// Runs the real function on x, then the follow-up on what it returned. For IMLOG10 of the number
// 100, fnLN gives about 4.605, and dividing by ln 10 (about 2.303) gives 2. The const_cast is
// needed because the real functions take a non-const Value*.
Value* applyRealPath(FunctionCall& call, const ComplexUnary& f, const Value& x) {
  const Value* r = f.real(call.result(), const_cast<Value*>(&x));
  switch (f.followUp) {
    case RealFollowUp::none:
      return call.copyOf(*r);
    case RealFollowUp::reciprocal: {
      const Intermediate held(call.context, *r);
      return call.copyOf(divide(1.0, held));
    }
    // Serves both logarithm follow-ups. A new RealFollowUp member needs its own case above, or it
    // would land here and be divided by ln 2.
    default: {
      const Intermediate held(call.context, *r);
      return call.copyOf(divide(
          held, f.followUp == RealFollowUp::divideByLn10 ? std::numbers::ln10 : std::numbers::ln2));
    }
  }
}

// The common body of the members whose result is complex. The call is set up from the argument and
// not from a Context, so members with and without a ctx parameter can share it.
Value* applyComplexUnary(const ComplexUnary& f, const Value& x) {
  FunctionCall call(x);
  if (x.kind == kind::text) {
    ComplexNumber z;
    if (!parseComplexText(x.text, z)) return call.error(errorvalue::num);
    // The view covers the one character inside z, so z has to live until the text is written. The
    // result keeps the letter of the argument: "3+4j" conjugated is "3-4j", while a text without a
    // letter has the default i.
    return writeComplexResult(call, f.kernel(z), std::wstring_view(&z.suffix, 1));
  }
  if (isRefusedKind(x)) return call.error(errorvalue::value);
  return applyRealPath(call, f, x);
}

// --- Kernels -----------------------------------------------------------------

ComplexResult conjugate(const ComplexNumber& z) { return {z.real, -z.imaginary}; }

// cos(x + iy) = cos x cosh y - i sin x sinh y. For "i" this is cosh 1, about 1.543, with a zero
// imaginary part, so the text written is a plain number.
ComplexResult cosine(const ComplexNumber& z) {
  return {std::cos(z.real) * std::cosh(z.imaginary), -std::sin(z.real) * std::sinh(z.imaginary)};
}
// sin(x + iy) = sin x cosh y + i cos x sinh y. For "i" the real part is 0 and the imaginary part
// sinh 1, about 1.175.
ComplexResult sine(const ComplexNumber& z) {
  return {std::sin(z.real) * std::cosh(z.imaginary), std::cos(z.real) * std::sinh(z.imaginary)};
}
// Compared with cosine, the circular and hyperbolic factors change places and the imaginary part
// keeps its plus sign. For y = 0 it reduces to cosh x.
ComplexResult hyperbolicCosine(const ComplexNumber& z) {
  return {std::cosh(z.real) * std::cos(z.imaginary), std::sinh(z.real) * std::sin(z.imaginary)};
}
ComplexResult hyperbolicSine(const ComplexNumber& z) {
  return {std::sinh(z.real) * std::cos(z.imaginary), std::cosh(z.real) * std::sin(z.imaginary)};
}

// Working with doubled angles gives both parts one real denominator, so no complex division is
// needed. For "i", d = 1 + cosh 2, about 4.762, and the imaginary part is 3.627 / 4.762, about
// 0.762, which is tanh 1.
ComplexResult tangent(const ComplexNumber& z) {
  const double d = std::cos(2 * z.real) + std::cosh(2 * z.imaginary);
  return {std::sin(2 * z.real) / d, std::sinh(2 * z.imaginary) / d};
}
// For "0" the denominator is 0 and the parts become 0 / 0. There is no test here, because
// writeComplexResult turns parts that are not finite into #NUM!.
ComplexResult cotangent(const ComplexNumber& z) {
  const double d = std::cosh(2 * z.imaginary) - std::cos(2 * z.real);
  return {std::sin(2 * z.real) / d, -std::sinh(2 * z.imaginary) / d};
}

// 1 / (c + ig) = (c - ig) / h with h = c^2 + g^2; h = 0 is refused.
ComplexResult reciprocalOf(ComplexResult w) {
  const double h = w.real * w.real + w.imaginary * w.imaginary;
  // This is how the reciprocal kernels refuse a pole: IMCSC of "0" has sine 0 + 0i, so h is 0 and
  // the answer is #NUM!.
  if (h == 0) return complexError(errorvalue::num);
  return {w.real / h, -w.imaginary / h};
}
ComplexResult cosecant(const ComplexNumber& z) { return reciprocalOf(sine(z)); }
ComplexResult secant(const ComplexNumber& z) { return reciprocalOf(cosine(z)); }
ComplexResult hyperbolicCosecant(const ComplexNumber& z) { return reciprocalOf(hyperbolicSine(z)); }
ComplexResult hyperbolicSecant(const ComplexNumber& z) { return reciprocalOf(hyperbolicCosine(z)); }

ComplexResult exponential(const ComplexNumber& z) {
  const double e = std::exp(z.real);
  // The factor e overflows a double for a real part above about 709.78, so the text "710" ends in
  // #NUM!. Underflow is accepted: for "-800" e is 0 and the result is "0".
  if (!std::isfinite(e)) return complexError(errorvalue::num);
  return {e * std::cos(z.imaginary), e * std::sin(z.imaginary)};
}

// ln r + it divided by base; z = 0 is refused.
ComplexResult logarithmBy(const ComplexNumber& z, double lnBase) {
  double r = 0;
  double t = 0;
  bool zero = false;
  complexArgument(z, t, zero);
  // zero is tested first, so std::log is not reached with r = 0. A modulus that overflows is
  // refused with the same error.
  if (zero || !complexModulus(z, r)) return complexError(errorvalue::num);
  return {std::log(r) / lnBase, t / lnBase};
}
// A divisor of 1 leaves ln r + it as it is.
ComplexResult naturalLogarithm(const ComplexNumber& z) { return logarithmBy(z, 1); }
ComplexResult logarithm10(const ComplexNumber& z) { return logarithmBy(z, std::numbers::ln10); }
ComplexResult logarithm2(const ComplexNumber& z) { return logarithmBy(z, std::numbers::ln2); }

// Takes the root of the modulus and half the argument, which gives the principal root. For "3+4i",
// r = 5 and t is about 0.927, so the result is about 2 + i. Zero needs no special case: r = 0
// makes both parts 0.
ComplexResult squareRoot(const ComplexNumber& z) {
  double r = 0;
  double t = 0;
  bool zero = false;
  if (!complexModulus(z, r)) return complexError(errorvalue::num);
  complexArgument(z, t, zero);
  return {std::sqrt(r) * std::cos(t / 2), std::sqrt(r) * std::sin(t / 2)};
}

// A real number is its own conjugate, so the argument itself is returned and applyRealPath copies
// it into the call.
Value* identityReal(Value* /*result*/, Value* x) { return x; }

const ComplexUnary kImConjugate{conjugate, identityReal};
const ComplexUnary kImCos{cosine, fnCOS};
const ComplexUnary kImCosh{hyperbolicCosine, fnCOSH};
const ComplexUnary kImCot{cotangent, fnCOT};
// The secant and cosecant members have no real function of their own here; they take sine or
// cosine, plain or hyperbolic, and invert it, as their kernels do.
const ComplexUnary kImCsc{cosecant, fnSIN, RealFollowUp::reciprocal};
const ComplexUnary kImCsch{hyperbolicCosecant, fnSINH, RealFollowUp::reciprocal};
const ComplexUnary kImExp{exponential, fnEXP};
const ComplexUnary kImLn{naturalLogarithm, fnLN};
// Both bases start from fnLN, so numbers and texts go through the same division by ln 10 or ln 2.
const ComplexUnary kImLog10{logarithm10, fnLN, RealFollowUp::divideByLn10};
const ComplexUnary kImLog2{logarithm2, fnLN, RealFollowUp::divideByLn2};
const ComplexUnary kImSec{secant, fnCOS, RealFollowUp::reciprocal};
const ComplexUnary kImSech{hyperbolicSecant, fnCOSH, RealFollowUp::reciprocal};
const ComplexUnary kImSin{sine, fnSIN};
const ComplexUnary kImSinh{hyperbolicSine, fnSINH};
const ComplexUnary kImSqrt{squareRoot, fnSQRT};
const ComplexUnary kImTan{tangent, fnTAN};

// --- The members with a number result ----------------------------------------

// A text read for a member with a number result: null and z set when it
// reads, #NUM! otherwise.
Value* readTextArgument(FunctionCall& call, const Value& x, ComplexNumber& z) {
  return parseComplexText(x.text, z) ? nullptr : call.error(errorvalue::num);
}

// IMAGINARY and IMARGUMENT on other values: the analysis kinds 18 to 20
// and errors as they are, dependency sets passed on.
Value* passAnalysisOrError(FunctionCall& call, const Value& x) {
  if (x.kind == kind::error || x.kind == kind::dimensionList || x.isAnalysisForm())
    return call.copyOf(x);
  if (x.kind == kind::dependencySet) return call.produced(x.passDependencies(false));
  return nullptr;
}

}  // namespace

Value* fnIMABS(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  const Value& x = *a0;
  FunctionCall call(x);
  if (x.kind == kind::text) {
    ComplexNumber z;
    if (Value* e = readTextArgument(call, x, z)) return e;
    double r = 0;
    // The modulus can overflow although both parts are finite: "1.5E308+1.5E308i" would give about
    // 2.12E308, so it ends in #NUM!.
    return complexModulus(z, r) ? call.number(r) : call.error(errorvalue::num);
  }
  if (isRefusedKind(x)) return call.error(errorvalue::value);
  return call.copyOf(*fnABS(call.result(), a0));
}

Value* fnIMREAL(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  const Value& x = *a0;
  FunctionCall call(x);
  if (x.kind == kind::text) {
    ComplexNumber z;
    if (Value* e = readTextArgument(call, x, z)) return e;
    return call.number(z.real);
  }
  if (isRefusedKind(x)) return call.error(errorvalue::value);
  // A value that is not text is its own real part, so it is copied unchanged.
  return call.copyOf(x);
}

Value* fnIMAGINARY(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  const Value& x = *a0;
  FunctionCall call(x);
  if (x.kind == kind::text) {
    ComplexNumber z;
    if (Value* e = readTextArgument(call, x, z)) return e;
    return call.number(z.imaginary);
  }
  if (Value* r = passAnalysisOrError(call, x)) return r;
  // The imaginary part of a real value is 0, requested through constantLike; where that returns
  // false the answer is #VALUE!.
  return x.constantLike(0, true) ? call.result() : call.error(errorvalue::value);
}

Value* fnIMARGUMENT(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  const Value& x = *a0;
  FunctionCall call(x);
  if (x.kind == kind::text) {
    ComplexNumber z;
    if (Value* e = readTextArgument(call, x, z)) return e;
    double t = 0;
    bool zero = false;
    complexArgument(z, t, zero);
    // The angle of 0 + 0i is undefined. complexArgument reports it through zero, since its angle
    // of 0 would look like that of a positive number.
    return zero ? call.error(errorvalue::div0) : call.number(t);
  }
  if (Value* r = passAnalysisOrError(call, x)) return r;
  // On the real axis the sign settles the angle: 0 for positive values, pi for negative ones and
  // #DIV/0! for 0, as the text path gives for "2", "-2" and "0". A value for which none of the
  // three comparisons holds ends in #VALUE!.
  if (x.compareWithNumber(0, relation::greater))
    return x.constantLike(0, true) ? call.result() : call.error(errorvalue::value);
  if (x.compareWithNumber(0, relation::less)) return call.number(std::numbers::pi);
  if (x.compareWithNumber(0, relation::equal)) return call.error(errorvalue::div0);
  return call.error(errorvalue::value);
}

Value* fnIMCONJUGATE(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return applyComplexUnary(kImConjugate, *a0);
}
Value* fnIMCOS(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return applyComplexUnary(kImCos, *a0);
}
Value* fnIMCOSH(Value* /*result*/, Value* a0) { return applyComplexUnary(kImCosh, *a0); }
Value* fnIMCOT(Value* /*result*/, Value* a0) { return applyComplexUnary(kImCot, *a0); }
Value* fnIMCSC(Value* /*result*/, Value* a0) { return applyComplexUnary(kImCsc, *a0); }
Value* fnIMCSCH(Value* /*result*/, Value* a0) { return applyComplexUnary(kImCsch, *a0); }
Value* fnIMEXP(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return applyComplexUnary(kImExp, *a0);
}
Value* fnIMLN(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return applyComplexUnary(kImLn, *a0);
}
Value* fnIMLOG10(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return applyComplexUnary(kImLog10, *a0);
}
// For the text "8" the kernel computes ln 8 / ln 2 = 2.079 / 0.693, about 3.
Value* fnIMLOG2(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return applyComplexUnary(kImLog2, *a0);
}
Value* fnIMSEC(Value* /*result*/, Value* a0) { return applyComplexUnary(kImSec, *a0); }
Value* fnIMSECH(Value* /*result*/, Value* a0) { return applyComplexUnary(kImSech, *a0); }
Value* fnIMSIN(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return applyComplexUnary(kImSin, *a0);
}
Value* fnIMSINH(Value* /*result*/, Value* a0) { return applyComplexUnary(kImSinh, *a0); }
// Text and number part ways for negative input: the text "-4" goes to the kernel, which gives a
// root close to 2i, while the number -4 goes to fnSQRT.
Value* fnIMSQRT(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  return applyComplexUnary(kImSqrt, *a0);
}
Value* fnIMTAN(Value* /*result*/, Value* a0) { return applyComplexUnary(kImTan, *a0); }

}  // namespace kelvo
