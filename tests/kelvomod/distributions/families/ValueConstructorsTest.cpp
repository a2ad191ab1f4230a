// Distributions built from the parameters of their Qor function, as the
// distribution functions keep them on their variables.
#include "kelvomod/distributions/families/CHyperGeoDist.h"
#include "kelvomod/distributions/families/CLogNormalDist.h"
#include "kelvomod/distributions/families/CParetoDist.h"
#include "kelvomod/distributions/families/CStudentDist.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

TEST(ValueConstructorsTest, SupportFollowsTheParameters) {
  const CHyperGeoDist hyperGeo(10, 4, 12);
  EXPECT_EQ(hyperGeo.supportLower, 2);
  EXPECT_EQ(hyperGeo.supportUpper, 4);
  EXPECT_FALSE(hyperGeo.isContinuous);
  const CParetoDist pareto(3, 2);
  EXPECT_EQ(pareto.supportLower, 2);
  EXPECT_EQ(pareto.supportUpper, INFINITY);
}

TEST(ValueConstructorsTest, StoredParameters) {
  const CStudentDist student(5);
  EXPECT_EQ(student.paramCount, 1);
  EXPECT_EQ(student.df, 5);
  EXPECT_EQ(student.location, 0);
  EXPECT_EQ(student.scale, 1);

  // The log-space parameters from the closed form sigma^2 = ln(1 + (s/m)^2),
  // mu = ln(m) - sigma^2 / 2.
  const CLogNormalDist logNormal(10, 2);
  EXPECT_EQ(logNormal.kind, 30);
  EXPECT_EQ(logNormal.paramCount, 2);
  EXPECT_NEAR(logNormal.mu, 2.282974736417405, 1e-15);
  EXPECT_EQ(logNormal.meanParam, 10);
  EXPECT_NEAR(logNormal.sigma, 0.1980422004353651, 1e-15);
  EXPECT_EQ(logNormal.stdev, 2);
  EXPECT_EQ(logNormal.supportLower, 0);
}

}  // namespace
}  // namespace kelvo
