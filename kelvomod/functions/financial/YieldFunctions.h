#pragma once
// YIELD of a coupon-paying security, and the price of its remaining
// coupons and redemption at a yield that the yield solvers share. Each
// worksheet function returns the Value that holds its result, normally the
// calling thread's scratch Value; result is not written.

#include "kelvomod/functions/financial/DayCountBasis.h"

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// The clean price per 100 of face value at yield y: the N coupons of
// 100 × rate / F and the redemption discounted from DSC / E of a period
// ahead, less the accrued coupon A / E.
double couponBondPrice(double rate, double redemption, double frequency, const CouponPeriod& p,
                       double y);

// (settlement, maturity, rate, pr, redemption, frequency, [basis = 0]).
Value* fnYIELD(Value* result, std::int32_t count, Value* args, Context* context);

}  // namespace kelvo
