/*
 * Feeds short lists of numbers to a ReductionAccumulator and checks the reduced value against
 * results worked out by hand. Each pass keeps one order: start with a kind, take the values one by
 * one, then finish into a result Value. A helper runs that sequence where a number is expected;
 * the cases that end in an error value or a refusal drive the accumulator directly.
 */
#include "kelvomod/model/dimensions/ReductionAccumulator.h"

#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace kelvo;

namespace {

// The result of one reduction kind over the numbers.
double reducedNumber(test::RuntimeValues& v, ReductionKind kind, const std::vector<double>& xs) {
  ReductionAccumulator acc(&v.context);
  acc.start(kind);
  for (double x : xs) EXPECT_TRUE(acc.take(v.number(x)));
  Value& result = v.make();
  acc.finish(result);
  // Both numeric kinds are accepted because the result is read from the same number field in
  // either case.
  EXPECT_TRUE(result.kind == kind::number || result.kind == kind::integer) << result.kind;
  return result.number;
}

}  // namespace

TEST(ReductionAccumulator, VarianceSumsSquaredDeviationsFromTheMean) {
  test::RuntimeValues v;
  // Three equal values: the one-pass formula gives about -1.7e-18 and a NaN
  // standard deviation.
  const double tiny = reducedNumber(v, reductionkind::variance, {0.1, 0.1, 0.1});
  // A sum of squares cannot fall below zero, so rounding leaves at worst a tiny positive variance
  // and its square root stays finite.
  EXPECT_GE(tiny, 0.0);
  EXPECT_LT(tiny, 1e-30);
  EXPECT_TRUE(std::isfinite(reducedNumber(v, reductionkind::standardDeviation, {0.1, 0.1, 0.1})));
  // Deviations -1, 0, 1 from the mean 1e9 + 2: (1 + 0 + 1) / 2 (the
  // one-pass formula gives 0).
  EXPECT_EQ(reducedNumber(v, reductionkind::variance, {1e9 + 1, 1e9 + 2, 1e9 + 3}), 1.0);
  EXPECT_EQ(reducedNumber(v, reductionkind::standardDeviation, {1e9 + 1, 1e9 + 2, 1e9 + 3}), 1.0);
}

TEST(ReductionAccumulator, EachKindFromItsStartValue) {
  test::RuntimeValues v;
  const std::vector<double> xs = {-3, -1, -2};
  // With only negative inputs, a maximum that began at 0 would answer 0 instead of -1.
  EXPECT_EQ(reducedNumber(v, reductionkind::maximum, xs), -1);
  EXPECT_EQ(reducedNumber(v, reductionkind::minimum, xs), -3);
  EXPECT_EQ(reducedNumber(v, reductionkind::sum, xs), -6);
  EXPECT_EQ(reducedNumber(v, reductionkind::average, xs), -2);
  // The mean is -2, so the deviations are -1, 1 and 0, and (1 + 1 + 0) / (3 - 1) = 1.
  EXPECT_EQ(reducedNumber(v, reductionkind::variance, xs), 1);
}

TEST(ReductionAccumulator, TooFewValuesDivideByZero) {
  test::RuntimeValues v;
  for (ReductionKind kind :
       {reductionkind::average, reductionkind::variance, reductionkind::standardDeviation}) {
    // No value is taken at all, so even the average has a count of zero to divide by.
    ReductionAccumulator acc(&v.context);
    acc.start(kind);
    Value& result = v.make();
    acc.finish(result);
    EXPECT_TRUE(test::holdsError(&result, errorvalue::div0)) << kind;
  }
  // One value gives a divisor of 1 - 1 = 0 for these two kinds. The average is left out because 5
  // / 1 is a valid result.
  for (ReductionKind kind : {reductionkind::variance, reductionkind::standardDeviation}) {
    ReductionAccumulator acc(&v.context);
    acc.start(kind);
    acc.take(v.number(5));
    Value& result = v.make();
    acc.finish(result);
    EXPECT_TRUE(test::holdsError(&result, errorvalue::div0)) << kind;
  }
}

TEST(ReductionAccumulator, ErrorsPassAndUnknownKindsRefuse) {
  test::RuntimeValues v;
  ReductionAccumulator acc(&v.context);
  acc.start(reductionkind::variance);
  acc.take(v.number(1));
  // The error comes after a valid number, and finish must hand on this same error, not the
  // division error that a single number would give.
  acc.take(v.error(errorvalue::na));
  Value& result = v.make();
  acc.finish(result);
  EXPECT_TRUE(test::holdsError(&result, errorvalue::na));

  acc.start(reductionkind::pick);
  EXPECT_FALSE(acc.take(v.number(1)));
  // Zero shows that the restart dropped the count of the earlier run and that the refused value
  // was not counted.
  EXPECT_EQ(acc.count(), 0);
}
