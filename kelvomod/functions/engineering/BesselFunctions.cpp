// BESSELI, BESSELJ, BESSELK and BESSELY of integer order: the modified
// functions by the polynomial approximations and recurrences of the
// distributions' Bessel routines, the ordinary ones by the C library up to
// kBesselLargeOrder and by asymptotic expansions beyond.

#include <cmath>

#include "kelvomod/distributions/special/Bessel.h"
#include "kelvomod/functions/engineering/BesselLargeOrder.h"
#include "kelvomod/functions/engineering/EngineeringArguments.h"
#include "kelvomod/functions/engineering/EngineeringFunctions.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

constexpr double kFirstOrderBeyondInt32 = 2147483648.0;

struct BesselFunction {
  const wchar_t* name;  // upper-case, for the analysis diagnostics
  double (*ofOrder)(int k, double x);
  bool positiveOnly;  // x <= 0 is refused
  bool nanIsZero;     // NaN reads as 0 and nothing is refused
};

double besselI(int k, double x) {
  if (k == 0) return besselI0(x);
  return k == 1 ? besselI1(x) : besselIn(k, x);
}

double besselK(int k, double x) {
  if (k == 0) return besselK0(x);
  return k == 1 ? besselK1(x) : besselKn(k, x);
}

// The library's recurrence runs through every order up to k, so large orders
// take the asymptotic path; an order whose value underflows is 0 at once.
double besselJ(int k, double x) {
  if (k == 0) return j0(x);
  if (k == 1) return j1(x);
  if (besselOrderUnderflows(k, x)) return 0.0;
  return k < kBesselLargeOrder ? jn(k, x) : besselJLargeOrder(k, x);
}

double besselY(int k, double x) {
  if (k == 0) return y0(x);
  if (k == 1) return y1(x);
  return k < kBesselLargeOrder ? yn(k, x) : besselYLargeOrder(k, x);
}

Value* applyBessel(const BesselFunction& f, const Value& x, const Value& n) {
  FunctionCall call(x);
  if (Value* r = analyseTwoValues(call, x, n, f.name, true)) return r;
  if (x.kind == kind::error) return call.copyOf(x);
  if (n.kind == kind::error) return call.copyOf(n);
  if (!isPlainNumberKind(x.kind) || !isPlainNumberKind(n.kind))
    return call.error(errorvalue::value);
  if (n.number < 0 || (f.positiveOnly && x.number <= 0)) return call.error(errorvalue::num);
  // An order beyond the 32-bit integers has no valid integer.
  if (!(n.number < kFirstOrderBeyondInt32)) return call.number(0);
  const double v = f.ofOrder(static_cast<int>(std::trunc(n.number)), x.number);
  if (f.nanIsZero) return call.number(std::isnan(v) ? 0.0 : v);
  return std::isfinite(v) ? call.number(v) : call.error(errorvalue::num);
}

const BesselFunction kBesselI{L"BESSELI", besselI, false, false};
const BesselFunction kBesselJ{L"BESSELJ", besselJ, false, true};
const BesselFunction kBesselK{L"BESSELK", besselK, true, false};
const BesselFunction kBesselY{L"BESSELY", besselY, true, false};

}  // namespace

Value* fnBESSELI(Value* /*result*/, Value* a0, Value* a1, Context* /*ctx*/) {
  return applyBessel(kBesselI, *a0, *a1);
}
Value* fnBESSELJ(Value* /*result*/, Value* a0, Value* a1, Context* /*ctx*/) {
  return applyBessel(kBesselJ, *a0, *a1);
}
Value* fnBESSELK(Value* /*result*/, Value* a0, Value* a1, Context* /*ctx*/) {
  return applyBessel(kBesselK, *a0, *a1);
}
Value* fnBESSELY(Value* /*result*/, Value* a0, Value* a1, Context* /*ctx*/) {
  return applyBessel(kBesselY, *a0, *a1);
}

}  // namespace kelvo
