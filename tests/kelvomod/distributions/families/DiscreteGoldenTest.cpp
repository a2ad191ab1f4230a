/*
 * Compares the count families with a table of reference values. Each row names a family, its
 * parameters, a function and an argument; the factory builds the object and a small dispatcher
 * calls the matching method.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/kelvomod/distributions/families/DiscreteCountFactory.h"
#include "tests/kelvomod/distributions/families/DiscreteGolden.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"

namespace kelvo {
namespace {

// The argument x is ignored by the moments, and any name not matched here falls through to the
// kurtosis, so a misspelt table entry would be compared with that.
double countOperation(const CDist& d, const std::string& function, double x) {
  if (function == "pdf") return d.pdf(x);
  if (function == "cdf") return d.cdf(x);
  if (function == "inverseCdf") return d.inverseCdf(x);
  if (function == "mean") return d.mean();
  if (function == "variance") return d.variance();
  if (function == "skewness") return d.skewness();
  return d.kurtosis();
}

TEST(DiscreteCountGolden, AgreeWithReferenceValues) {
  for (const golden::CountCase& c : golden::kCountCases) {
    SCOPED_TRACE(testing::Message() << c.family << " (" << c.params[0] << ", " << c.params[1]
                                    << ", " << c.params[2] << ") " << c.function << " at "
                                    << c.x);
    const auto d = test::makeCountFamily(c.family, c.params);
    // Stops at the first invalid parameter set, since its values would mean nothing.
    ASSERT_TRUE(d->isValid());
    const double actual = countOperation(*d, c.function, c.x);
    // A symmetric family's skewness is 0 up to rounding: compared on the
    // scale of 1.
    if (std::string(c.function) == "skewness") EXPECT_NEAR(actual, c.expected, 1e-12);
    else EXPECT_REL_NEAR(actual, c.expected, 1e-12);
  }
}

}  // namespace
}  // namespace kelvo
