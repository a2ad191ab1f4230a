// COMPLEX and the IM functions of several operands: IMDIV, IMSUB, IMPOWER,
// IMPRODUCT and IMSUM.

#include <cmath>
#include <string>

#include "kelvomod/functions/aggregate/SumFunctions.h"
#include "kelvomod/functions/engineering/CLocaleText.h"
#include "kelvomod/functions/engineering/ComplexResult.h"
#include "kelvomod/functions/engineering/ComplexText.h"
#include "kelvomod/functions/engineering/EngineeringArguments.h"
#include "kelvomod/functions/engineering/EngineeringFunctions.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// COMPLEX writes at most the first 8 characters of a suffix text.
constexpr std::size_t kLongestSuffixText = 8;

std::wstring_view suffixOf(const ComplexNumber& z) { return std::wstring_view(&z.suffix, 1); }

// --- Two operands ----------------------------------------------------------------

// Steps shared by IMDIV, IMSUB and IMPOWER before the operands are read:
// errors, missing arguments and booleans, and the analysis kinds beside a
// text. Null when the call goes on.
Value* screenTwoOperands(FunctionCall& call, const Value& a, const Value& b, const wchar_t* name) {
  if (a.kind == kind::error) return call.copyOf(a);
  if (b.kind == kind::error) return call.copyOf(b);
  if (a.kind == kind::missing || b.kind == kind::missing) return call.error(errorvalue::na);
  if (a.kind == kind::boolean || b.kind == kind::boolean) return call.error(errorvalue::value);
  const bool aText = a.kind == kind::text;
  const bool bText = b.kind == kind::text;
  if (aText != bText) {
    const Value& other = aText ? b : a;
    if (other.isAnalysisForm()) return call.produced(other.analysisUnary(true, name));
    if (other.kind == kind::dimensionList) return call.produced(other.collectDependencies());
    if (other.kind == kind::dependencySet) return call.produced(other.passDependencies(true));
  }
  return nullptr;
}

// An operand of IMDIV or IMSUB read as a complex number: a text as it is,
// a number first written with "%g" (six significant digits).
bool readOperand(const Value& v, ComplexNumber& z) {
  if (v.kind == kind::text) return parseComplexText(v.text, z);
  return parseComplexText(formatInCLocale(L"%g", v.number), z);
}

// IMDIV and IMSUB: the operands, then the suffix rule (a real operand takes
// the other's suffix; two different suffixes are #NUM!) and the rule on
// the two numbers. The result is always a text.
template <class Rule>
Value* applyTwoOperands(const wchar_t* name, const Value& a, const Value& b,
                        const Value& (*runtimeOperator)(const Value&, const Value&), Rule rule) {
  FunctionCall call(a);
  if (Value* r = screenTwoOperands(call, a, b, name)) return r;
  const bool aText = a.kind == kind::text;
  const bool bText = b.kind == kind::text;
  if (!aText && !bText) {
    if (a.kind > kind::error || b.kind > kind::error) return call.error(errorvalue::value);
    return call.copyOf(runtimeOperator(a, b));
  }
  if ((!aText && !isPlainNumberKind(a.kind)) || (!bText && !isPlainNumberKind(b.kind)))
    return call.error(errorvalue::value);
  ComplexNumber z1;
  ComplexNumber z2;
  if (!readOperand(a, z1) || !readOperand(b, z2)) return call.error(errorvalue::num);
  if (z1.imaginary == 0) z1.suffix = z2.suffix;
  if (z2.imaginary == 0) z2.suffix = z1.suffix;
  if (z1.suffix != z2.suffix) return call.error(errorvalue::num);
  return writeComplexResult(call, rule(z1, z2), suffixOf(z1));
}

ComplexResult quotient(const ComplexNumber& a, const ComplexNumber& b) {
  const double m = b.real * b.real + b.imaginary * b.imaginary;
  if (m == 0) return complexError(errorvalue::num);
  return {(a.real * b.real + a.imaginary * b.imaginary) / m,
          (b.real * a.imaginary - b.imaginary * a.real) / m};
}

ComplexResult difference(const ComplexNumber& a, const ComplexNumber& b) {
  return {a.real - b.real, a.imaginary - b.imaginary};
}

// --- Any number of operands ----------------------------------------------------------

bool holdsText(const Value& v) {
  return v.kind == kind::text || (v.kind == kind::array && v.hasKind(kind::text));
}

// The running result of IMPRODUCT or IMSUM with the suffix rule: "i" until
// the first text with a non-zero imaginary part sets it; a later such text
// with another suffix is #VALUE!.
struct ComplexAccumulator {
  ComplexNumber total;
  bool product;
  bool suffixSet = false;

  void take(double re, double im) {
    if (product) {
      const double r = total.real * re - total.imaginary * im;
      total.imaginary = total.real * im + total.imaginary * re;
      total.real = r;
    } else {
      total.real += re;
      total.imaginary += im;
    }
  }

  // One operand: an element of an array when inArray. 0 when it was taken.
  ErrorValueCode takeValue(const Value& v, bool inArray) {
    if (v.kind == kind::text) {
      ComplexNumber z;
      if (!parseComplexText(v.text, z)) return errorvalue::num;
      if (z.imaginary != 0) {
        if (suffixSet && z.suffix != total.suffix) return errorvalue::value;
        suffixSet = true;
        total.suffix = z.suffix;
      }
      take(z.real, z.imaginary);
      return 0;
    }
    if (v.kind == kind::missing && !inArray) {
      if (!product) take(v.number, 0);
      return 0;
    }
    if (isPlainNumberKind(v.kind) || v.kind == kind::missing) {
      take(v.number, 0);
      return 0;
    }
    return errorvalue::value;
  }
};

Value* accumulate(const wchar_t* name, bool product, std::int32_t n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (n < 1) return call.error(errorvalue::na);
  bool anyText = false;
  for (std::int32_t i = 0; i < n; ++i) anyText = anyText || holdsText(args[i]);
  if (!anyText) return call.copyOf(*(product ? fnPRODUCT : fnSUM)(call.result(), n, args, ctx, 0));
  if (openArgumentList(n, args, true, name)) return call.result();
  if (const Value* e = firstErrorArgument(n, args)) return call.copyOf(*e);
  ComplexAccumulator acc{ComplexNumber{product ? 1.0 : 0.0, 0, L'i'}, product};
  for (std::int32_t i = 0; i < n; ++i) {
    const Value& v = args[i];
    if (v.kind == kind::array && v.array) {
      for (std::int32_t r = 0; r < v.array->rows; ++r)
        for (std::int32_t c = 0; c < v.array->columns; ++c)
          if (const ErrorValueCode e = acc.takeValue(v.array->at(r, c), true)) return call.error(e);
    } else if (const ErrorValueCode e = acc.takeValue(v, false)) {
      return call.error(e);
    }
  }
  const ComplexNumber& t = acc.total;
  if (!std::isfinite(t.real) || !std::isfinite(t.imaginary)) return call.error(errorvalue::num);
  if (t.imaginary == 0) return call.number(t.real);
  return writeComplexResult(call, ComplexResult{t.real, t.imaginary}, suffixOf(t));
}

// --- COMPLEX -------------------------------------------------------------------------

// A part of COMPLEX: a missing argument is #N/A, a boolean or a kind beyond
// the numbers #VALUE!.
ErrorValueCode refusePart(const Value& v) {
  if (v.kind == kind::missing) return errorvalue::na;
  return isPlainNumberKind(v.kind) ? 0 : errorvalue::value;
}

}  // namespace

Value* fnIMDIV(Value* /*result*/, Value* a0, Value* a1, Context* /*ctx*/) {
  return applyTwoOperands(L"IMDIV", *a0, *a1, divide, quotient);
}

Value* fnIMSUB(Value* /*result*/, Value* a0, Value* a1, Context* /*ctx*/) {
  return applyTwoOperands(L"IMSUB", *a0, *a1, subtract, difference);
}

Value* fnIMPOWER(Value* /*result*/, Value* a0, Value* a1, Context* /*ctx*/) {
  const Value& z = *a0;
  const Value& p = *a1;
  FunctionCall call(z);
  if (Value* r = screenTwoOperands(call, z, p, L"IMPOWER")) return r;
  if (z.kind != kind::text) {
    if (z.kind > kind::error || p.kind > kind::error) return call.error(errorvalue::value);
    return call.copyOf(*fnPOWER(call.result(), a0, a1));
  }
  if (!isPlainNumberKind(p.kind)) return call.error(errorvalue::value);
  ComplexNumber w;
  if (!parseComplexText(z.text, w)) return call.error(errorvalue::num);
  double r = 0;
  double t = 0;
  bool zero = false;
  complexArgument(w, t, zero);
  // Zero to a positive power is zero; to any other power it has no value.
  if (zero)
    return p.number > 0 ? writeComplexResult(call, {0, 0}, suffixOf(w))
                        : call.error(errorvalue::num);
  if (!complexModulus(w, r)) return call.error(errorvalue::num);
  const double modulus = std::pow(r, p.number);
  const double angle = t * p.number;
  if (!std::isfinite(modulus) || !std::isfinite(angle)) return call.error(errorvalue::num);
  return writeComplexResult(call, {modulus * std::cos(angle), modulus * std::sin(angle)},
                            suffixOf(w));
}

Value* fnIMPRODUCT(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return accumulate(L"IMPRODUCT", true, n, args, ctx);
}

Value* fnIMSUM(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return accumulate(L"IMSUM", false, n, args, ctx);
}

// A suffix argument that is not a text (nor empty) is #VALUE!.
Value* fnCOMPLEX(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(n, args, true, L"COMPLEX")) return call.result();
  if (n < 2 || n > 3) return call.error(errorvalue::value);
  if (const Value* e = firstErrorArgument(n, args)) return call.copyOf(*e);
  if (const ErrorValueCode e = refusePart(args[0])) return call.error(e);
  if (const ErrorValueCode e = refusePart(args[1])) return call.error(e);
  std::wstring suffix = L"i";
  if (n == 3 && args[2].kind != kind::missing && args[2].kind != kind::empty) {
    if (args[2].kind != kind::text) return call.error(errorvalue::value);
    if (!args[2].text.empty()) suffix = args[2].text.substr(0, kLongestSuffixText);
  }
  return writeComplexResult(call, ComplexResult{args[0].number, args[1].number}, suffix);
}

}  // namespace kelvo
