// RAND and RANDBETWEEN take the uniform numbers that the simulation
// prepared for their entry.
#include "kelvomod/functions/random/RandomFunctions.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

using test::UncertaintyContext;

TEST(PreparedUniformDrawsTest, RandReturnsThePreparedNumbersOfItsEntry) {
  UncertaintyContext u(2);
  u.prepareUniforms(4);
  u.simulate(4, 0);
  const Value& pass = *fnRAND(nullptr, 2, &u.context);
  ASSERT_EQ(pass.kind, kind::trialVector);
  for (std::int32_t j = 1; j <= 4; ++j)
    EXPECT_EQ(UncertaintyContext::trials(pass).element(j),
              UncertaintyContext::preparedUniform(2, j, 4));

  u.singleTrial(3);
  EXPECT_EQ(fnRAND(nullptr, 1, &u.context)->number, UncertaintyContext::preparedUniform(1, 3, 4));
}

TEST(PreparedUniformDrawsTest, RandBetweenMapsThePreparedNumbers) {
  UncertaintyContext u(1);
  u.prepareUniforms(2);
  u.singleTrial(2);
  std::vector<Value>& args = u.arguments(2);
  args[0].setNumber(1);
  args[1].setNumber(4);
  // u = 0.25 (trial 2 of 2, turned by one): 1 + floor(4 x 0.25) = 2.
  EXPECT_EQ(fnRANDBETWEEN(nullptr, 1, &args[0], &args[1])->number, 2);
}

TEST(PreparedUniformDrawsTest, WithoutPreparedNumbersEveryDrawIsFresh) {
  UncertaintyContext u(1);
  u.simulate(50, 0);
  const Value& pass = *fnRAND(nullptr, 1, &u.context);
  ASSERT_EQ(pass.kind, kind::trialVector);
  EXPECT_NE(UncertaintyContext::trials(pass).element(1),
            UncertaintyContext::trials(pass).element(2));
}

// In the structure analysis of the registration pass the calls mark their
// entries instead of drawing, and answer an empty degree map.
TEST(PreparedUniformDrawsTest, TheStructureAnalysisMarksTheEntries) {
  UncertaintyContext u(2);
  u.registrationPass();
  u.context.evalMode = kind::degreeMap;
  EXPECT_EQ(fnRAND(nullptr, 1, &u.context)->kind, kind::degreeMap);
  std::vector<Value>& args = u.arguments(2);
  ASSERT_TRUE(args[0].setKindSized(kind::degreeMap, 1));
  args[1].setNumber(4);
  EXPECT_EQ(fnRANDBETWEEN(nullptr, 2, &args[0], &args[1])->kind, kind::degreeMap);
  u.context.evalMode = kind::empty;
  EXPECT_EQ(u.variable(1).distributionType, 51);
  EXPECT_EQ(u.variable(1).definingFamily, 1);
  EXPECT_EQ(u.variable(1).dependsOnDecisionVariables, 0);
  EXPECT_EQ(u.variable(2).distributionType, 24);
  EXPECT_EQ(u.variable(2).dependsOnDecisionVariables, 1);
}

}  // namespace
}  // namespace kelvo
