// BITAND, BITOR, BITXOR, BITLSHIFT and BITRSHIFT on whole numbers from 0
// to 2^48 - 1 (fractions cut), returned as numbers.

#include <cmath>
#include <cstdint>

#include "kelvomod/functions/engineering/EngineeringArguments.h"
#include "kelvomod/functions/engineering/EngineeringFunctions.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

constexpr double kFirstRefusedOperand = 281474976710656.0;  // 2^48
constexpr double kLongestShift = 53;

bool isBitOperand(double x) { return x >= 0 && x < kFirstRefusedOperand; }

// The frame of the five bit functions: the analysis step, the errors (the
// first argument's first), the kinds read by their number (empty, missing,
// boolean, integer, number); then the rule on the two numbers.
template <class Rule>
Value* applyBitRule(const wchar_t* name, const Value& a, const Value& b, Rule rule) {
  FunctionCall call(a);
  if (Value* r = analyseTwoValues(call, a, b, name, false)) return r;
  if (a.kind == kind::error) return call.copyOf(a);
  if (b.kind == kind::error) return call.copyOf(b);
  if (!isScalarNumberKind(a.kind) || !isScalarNumberKind(b.kind))
    return call.error(errorvalue::value);
  return rule(call, a.number, b.number);
}

template <class Combine>
Value* combineBits(const wchar_t* name, const Value& a, const Value& b, Combine combine) {
  return applyBitRule(name, a, b, [combine](FunctionCall& call, double x, double y) {
    if (!isBitOperand(x) || !isBitOperand(y)) return call.error(errorvalue::num);
    const auto u = static_cast<std::uint64_t>(x);
    const auto v = static_cast<std::uint64_t>(y);
    return call.number(static_cast<double>(combine(u, v)));
  });
}

// x shifted left by s places (right for a negative s): doubling is exact in
// floating point and not held to 48 bits; halving cuts the fraction.
Value* shiftBits(const wchar_t* name, const Value& a, const Value& b, double direction) {
  return applyBitRule(name, a, b, [direction](FunctionCall& call, double x, double s) {
    if (!isBitOperand(x) || !(std::fabs(s) <= kLongestShift)) return call.error(errorvalue::num);
    const double whole = std::trunc(x);
    const int places = static_cast<int>(std::trunc(s) * direction);
    if (places >= 0) return call.number(std::ldexp(whole, places));
    return call.number(std::floor(std::ldexp(whole, places)));
  });
}

}  // namespace

Value* fnBITAND(Value* /*result*/, Value* a0, Value* a1) {
  return combineBits(L"BITAND", *a0, *a1, [](std::uint64_t u, std::uint64_t v) { return u & v; });
}
Value* fnBITOR(Value* /*result*/, Value* a0, Value* a1) {
  return combineBits(L"BITOR", *a0, *a1, [](std::uint64_t u, std::uint64_t v) { return u | v; });
}
Value* fnBITXOR(Value* /*result*/, Value* a0, Value* a1) {
  return combineBits(L"BITXOR", *a0, *a1, [](std::uint64_t u, std::uint64_t v) { return u ^ v; });
}
Value* fnBITLSHIFT(Value* /*result*/, Value* a0, Value* a1) {
  return shiftBits(L"BITLSHIFT", *a0, *a1, 1);
}
Value* fnBITRSHIFT(Value* /*result*/, Value* a0, Value* a1) {
  return shiftBits(L"BITRSHIFT", *a0, *a1, -1);
}

}  // namespace kelvo
