#include "kelvomod/functions/trig/TrigFunctions.h"

#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;
using test::err;
using test::holdsError;
using test::holdsNumber;
using test::matches;
using test::num;

namespace {

constexpr double kPi = 3.141592653589793;

using Unary = Value* (*)(Value*, Value*);

class TrigFunctionsTest : public ::testing::Test {
 protected:
  Value* atan2(Value& x, Value& y) { return fnATAN2(&out, &x, &y); }
  Value* atan2(double x, double y) { return atan2(values.number(x), values.number(y)); }

  test::RuntimeValues values;
  Value out;
};

}  // namespace

// Golden values: Gnumeric 1.12 (ssconvert), rounded to the nearest double;
// near the end points of ASIN and ACOS, where Gnumeric's wider reading of
// the decimal argument moves the result, mpmath at the double argument.
TEST_F(TrigFunctionsTest, FunctionsAgreeWithAnIndependentEngine) {
  const struct {
    Unary f;
    double x;
    test::Outcome expected;
  } cases[] = {
      {fnSIN, 1, num(0.8414709848078965)},             // SIN(1)
      {fnSIN, -2.5, num(-0.5984721441039565)},         // SIN(-2.5)
      {fnSIN, 134217727, num(-0.9559933287732995)},    // SIN(134217727): below 2^27
      {fnCOS, 1, num(0.5403023058681398)},             // COS(1)
      {fnCOS, 1e6, num(0.9367521275331447)},           // COS(1E6)
      {fnTAN, 1, num(1.5574077246549023)},             // TAN(1)
      {fnTAN, -0.3, num(-0.30933624960962325)},        // TAN(-0.3)
      {fnASIN, 0.5, num(0.5235987755982989)},          // ASIN(0.5)
      {fnASIN, -0.999999, num(-1.5693821131146521)},   // mpmath asin
      {fnACOS, 0.5, num(1.0471975511965979)},          // ACOS(0.5)
      {fnACOS, 0.999999, num(0.0014142136802445852)},  // mpmath acos
      {fnATAN, 1, num(0.7853981633974483)},            // ATAN(1)
      {fnATAN, -1e10, num(-1.5707963266948965)},       // ATAN(-1E10)
      {fnSINH, 1, num(1.1752011936438014)},            // SINH(1)
      {fnSINH, -0.25, num(-0.2526123168081683)},       // SINH(-0.25)
      {fnCOSH, 1, num(1.5430806348152437)},            // COSH(1)
      {fnCOSH, -3, num(10.067661995777765)},           // COSH(-3)
      {fnTANH, 0.5, num(0.46211715726000974)},         // TANH(0.5)
      {fnTANH, -20, num(-1)},                          // TANH(-20)
      {fnSEC, 1, num(1.8508157176809257)},             // SEC(1)
      {fnCSC, 1, num(1.1883951057781212)},             // CSC(1)
      {fnCOT, 1, num(0.6420926159343308)},             // COT(1)
      {fnSECH, 1, num(0.6480542736638853)},            // SECH(1)
      {fnCSCH, 1, num(0.8509181282393216)},            // CSCH(1)
      {fnCOTH, 1, num(1.3130352854993312)},            // COTH(1)
      {fnACOT, 2, num(0.4636476090008061)},            // ACOT(2)
      {fnACOT, 0, num(1.5707963267948966)},            // ACOT(0)
      {fnASINH, 0.25, num(0.24746646154726346)},       // ASINH(0.25)
      {fnASINH, -3, num(-1.8184464592320668)},         // ASINH(-3)
      {fnASINH, 1e200, num(461.2101657793691)},        // ASINH(1E200)
      {fnACOSH, 2, num(1.3169578969248168)},           // ACOSH(2)
      {fnACOSH, 1, num(0)},                            // ACOSH(1): 1 is accepted
      {fnACOSH, 0.5, err(errorvalue::num)},            // ACOSH(0.5)
      {fnATANH, 0.5, num(0.5493061443340549)},         // ATANH(0.5)
      {fnATANH, -0.9, num(-1.4722194895832201)},       // ATANH(-0.9)
      {fnATANH, 1, err(errorvalue::num)},              // ATANH(1)
      {fnACOTH, 2, num(0.5493061443340549)},           // ACOTH(2) = ln(3)/2
      {fnACOTH, -5, num(-0.2027325540540822)},         // ACOTH(-5)
      {fnACOTH, 0.5, err(errorvalue::num)},            // ACOTH(0.5)
      {fnACOTH, 1, err(errorvalue::num)},              // ACOTH(1)
      {fnDEGREES, 1, num(57.29577951308232)},          // DEGREES(1)
      {fnDEGREES, -0.5, num(-28.64788975654116)},      // DEGREES(-0.5)
      {fnRADIANS, 90, num(1.5707963267948966)},        // RADIANS(90)
      {fnRADIANS, 180, num(3.141592653589793)},        // RADIANS(180)
  };
  for (const auto& c : cases)
    EXPECT_TRUE(matches(c.f(&out, &values.number(c.x)), c.expected)) << c.x;
}

TEST_F(TrigFunctionsTest, EdgesOfTheDomains) {
  const struct {
    Unary f;
    double x;
    test::Outcome expected;
  } cases[] = {
      // The circular functions stop at 2^27 (and at NaN).
      {fnSIN, 134217728, err(errorvalue::num)},
      {fnCOS, -134217728, err(errorvalue::num)},
      {fnTAN, 1e300, err(errorvalue::num)},
      {fnSIN, std::nan(""), err(errorvalue::num)},
      // ASIN and ACOS take the end points of -1 <= x <= 1 and nothing beyond.
      {fnACOS, 1, num(0)},
      {fnACOS, -1, num(kPi)},
      {fnASIN, 1, num(kPi / 2)},
      {fnASIN, -1, num(-kPi / 2)},
      {fnASIN, std::nextafter(1.0, 2.0), err(errorvalue::num)},
      {fnACOS, std::nextafter(-1.0, -2.0), err(errorvalue::num)},
      {fnATANH, -1, err(errorvalue::num)},
      // pi/2 minus the angle, so the negative side lies above pi/2.
      {fnACOT, -1, num(3 * kPi / 4)},
      // The reciprocals of 0 divide by zero.
      {fnCOT, 0, err(errorvalue::div0)},
      {fnCSC, 0, err(errorvalue::div0)},
      {fnCOTH, 0, err(errorvalue::div0)},
      {fnCSCH, 0, err(errorvalue::div0)},
      // No overflow check for the hyperbolic functions.
      {fnSINH, 1000, num(HUGE_VAL)},
      {fnCOSH, -1000, num(HUGE_VAL)},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(matches(c.f(&out, &values.number(c.x)), c.expected)) << c.x;
  EXPECT_TRUE(holdsNumber(fnASIN(&out, &values.boolean(true)), kPi / 2));
}

// The inverse functions of plain numbers neither overflow inside their
// formulas nor lose their relative precision near 0. Golden values: mpmath
// at the double argument, rounded to the nearest double; ACOSH(1E+300)
// agrees with Gnumeric 1.12 to its 17 digits.
TEST_F(TrigFunctionsTest, InverseFunctionsKeepTheirPrecisionAtTheExtremes) {
  const struct {
    Unary f;
    double x;
    double expected;
  } cases[] = {
      {fnACOSH, 1e300, 691.4686750787737},  // ln x + ln 2
      {fnACOT, 1e20, 1e-20},
      {fnACOT, -1e20, kPi},
      {fnACOT, -2, 2.677945044588987},
      {fnATANH, 1e-10, 1e-10},
      {fnATANH, 1e-20, 1e-20},
      {fnATANH, -1e-20, -1e-20},
      {fnACOTH, 1e10, 1e-10},
      {fnACOTH, -1e300, -1e-300},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(matches(c.f(&out, &values.number(c.x)), num(c.expected))) << c.x;
  // A text gives what its number gives.
  values.context.referenceNamer = std::make_unique<ReferenceNamer>(&values.context);
  EXPECT_TRUE(matches(fnACOT(&out, &values.text(L"1E+20")), num(1e-20)));
}

TEST_F(TrigFunctionsTest, AngleConversionsAndPi) {
  EXPECT_TRUE(holdsNumber(fnPI(&out, &values.context), kPi));
  Value pi(&values.context);
  pi.assign(*fnPI(&out, &values.context));
  EXPECT_TRUE(holdsNumber(fnDEGREES(&out, &pi), 180, test::kFewUlps));
  EXPECT_TRUE(holdsNumber(fnRADIANS(&out, &values.integer(180)), kPi, test::kFewUlps));
}

// Golden values: Gnumeric 1.12 (ssconvert), rounded to the nearest double.
TEST_F(TrigFunctionsTest, AngleOfAPoint) {
  const struct {
    double x, y;
    test::Outcome expected;
  } cases[] = {
      {1, 2, num(1.1071487177940904)},    // ATAN2(1,2)
      {-1, -1, num(-2.356194490192345)},  // ATAN2(-1,-1) = -3 pi / 4
      {-1, 0, num(3.141592653589793)},    // ATAN2(-1,0)
      {0, 1, num(1.5707963267948966)},    // ATAN2(0,1)
      {0, -1, num(-1.5707963267948966)},  // ATAN2(0,-1)
      {-3, 4, num(2.214297435588181)},    // ATAN2(-3,4)
      {2, -5, num(-1.1902899496825317)},  // ATAN2(2,-5)
      {0, 0, err(errorvalue::div0)},      // ATAN2(0,0)
  };
  for (const auto& c : cases)
    EXPECT_TRUE(matches(atan2(c.x, c.y), c.expected)) << c.x << ", " << c.y;
  EXPECT_TRUE(holdsNumber(atan2(values.boolean(false), values.integer(-2)), -kPi / 2));
}

TEST_F(TrigFunctionsTest, ErrorsPassThroughTheCompositesToo) {
  for (Unary f : {fnSEC, fnCOT, fnACOT, fnASINH, fnACOSH, fnATANH, fnACOTH, fnDEGREES, fnSIN,
                  fnSINH, fnASIN}) {
    EXPECT_TRUE(holdsError(f(&out, &values.error(errorvalue::na)), errorvalue::na));
    EXPECT_TRUE(holdsError(f(&out, &values.text(L"abc")), errorvalue::value));
    EXPECT_TRUE(holdsError(f(&out, &values.integerGrid(2, 2)), errorvalue::value));
  }
  EXPECT_EQ(values.firstError(), kNoError);
  // The quotient y / x meets the errors, y's first.
  EXPECT_TRUE(holdsError(atan2(values.error(errorvalue::na), values.error(errorvalue::ref)),
                         errorvalue::ref));
  EXPECT_TRUE(holdsError(atan2(values.error(errorvalue::na), values.number(1)), errorvalue::na));
  EXPECT_TRUE(holdsError(atan2(values.number(0), values.error(errorvalue::num)), errorvalue::num));
}

// The trial-vector kernels refuse a vector without elements (error 33),
// and the result is #VALUE!. Intervals have theirs.
TEST_F(TrigFunctionsTest, PayloadArgumentsReachTheirKernels) {
  for (Unary f : {fnSIN, fnCOSH, fnSEC, fnACOSH, fnASINH}) {
    values.context.clearError(-1);
    EXPECT_TRUE(holdsError(f(&out, &values.ofKind(kind::trialVector)), errorvalue::value));
    EXPECT_EQ(values.firstError(), kErrorInvalidOperation);
  }
  values.context.clearError(-1);
  Value& x = values.ofKind(kind::interval);
  static_cast<Interval&>(*x.payload).assign(Interval{-1, 2});
  const Value* c = fnCOSH(&out, &x);
  ASSERT_EQ(c->kind, kind::interval);
  EXPECT_EQ(static_cast<const Interval&>(*c->payload).lo, 1);
  EXPECT_GE(static_cast<const Interval&>(*c->payload).hi, std::cosh(2.0));
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(TrigFunctionsTest, TextsHoldingNumbersActAsTheNumbers) {
  // The reference namer reads the texts (a trailing "%" divides by 100).
  values.context.referenceNamer = std::make_unique<ReferenceNamer>(&values.context);
  for (Unary f : {fnSIN,   fnCOS,   fnTAN,   fnASIN,  fnACOS,    fnATAN,   fnSINH, fnCOSH,
                  fnTANH,  fnSEC,   fnCSC,   fnCOT,   fnSECH,    fnCSCH,   fnCOTH, fnACOT,
                  fnASINH, fnACOSH, fnATANH, fnACOTH, fnDEGREES, fnRADIANS}) {
    Value number(&values.context);
    number.assign(*f(&out, &values.number(0.5)));
    Value* fromText = f(&out, &values.text(L"0.5"));
    EXPECT_EQ(fromText->kind, number.kind);
    if (number.kind == kind::error)
      EXPECT_EQ(fromText->number, number.number);
    else
      EXPECT_DOUBLE_EQ(fromText->number, number.number);
  }
  EXPECT_TRUE(holdsNumber(atan2(values.text(L"-1"), values.text(L"0")), kPi));
}
