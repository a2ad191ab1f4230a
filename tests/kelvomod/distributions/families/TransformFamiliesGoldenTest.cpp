/*
 * Compares densities, probabilities, quantiles and moments with stored expected values, to a
 * tolerance of 1e-12. Each test passes one table to a shared helper, which builds the distribution
 * of each row and evaluates the named operation.
 */
#include <gtest/gtest.h>

#include <span>

#include "tests/kelvomod/distributions/families/TransformFamilyFactory.h"
#include "tests/kelvomod/distributions/families/TransformFamilyGolden.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"

namespace kelvo {
namespace {

void expectGoldenTable(std::span<const golden::FamilyCase> cases) {
  for (const golden::FamilyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.family << " (" << c.params[0] << ", " << c.params[1]
                                    << ", " << c.params[2] << ", " << c.params[3] << ") "
                                    << c.function << " at " << c.x);
    const auto d = test::makeTransformFamily(c.family, c.params);
    // The factory result is used without a null check, so a table may hold only family names the
    // factory knows. A failure here leaves the helper and skips the table's remaining rows.
    ASSERT_TRUE(d->isValid());
    EXPECT_REL_NEAR(test::transformFamilyValue(*d, c.function, c.x), c.expected, 1e-12);
  }
}

TEST(TransformFamiliesGolden, LognormalAndErrorFunction) { expectGoldenTable(golden::kLogNormalErfCases); }
TEST(TransformFamiliesGolden, JohnsonInverseGaussianFatigueLevy) { expectGoldenTable(golden::kJohnsonLevyCases); }
TEST(TransformFamiliesGolden, LocationScaleAndExtremeValue) { expectGoldenTable(golden::kLocationScaleCases); }
TEST(TransformFamiliesGolden, PowerLawAndHeavyTailed) { expectGoldenTable(golden::kPowerLawCases); }

}  // namespace
}  // namespace kelvo
