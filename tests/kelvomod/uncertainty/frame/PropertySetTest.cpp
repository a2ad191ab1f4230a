/*
 * Parses property arguments into a PropertySet and checks the fields that result. A property is a
 * one-row array with its code in the first cell and its elements after it; parsePropertyArguments
 * takes the first argument index to look at and the argument count. Bounds that a call leaves out
 * come from the registry's defaults, and values that vary by trial are put in place by selectAt
 * after parsing.
 */
#include "kelvomod/uncertainty/frame/PropertySet.h"

#include "kelvomod/uncertainty/frame/PropertyCode.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

using test::UncertaintyContext;

TEST(PropertySetTest, BoundKindsFromTheTypeElement) {
  UncertaintyContext u;
  struct Case {
    double type;
    BoundKind truncation;
    BoundKind censor;
  };
  // Types 1 to 3 mean the same for both properties. Types -1 to -3 give truncation kinds 4 to 6,
  // but for a censor they fall back to 1, as 0 and NaN do for both.
  for (const Case& c : {Case{1, 1, 1}, Case{2, 2, 2}, Case{3, 3, 3}, Case{-1, 4, 1}, Case{-2, 5, 1},
                        Case{-3, 6, 1}, Case{0, 1, 1}, Case{NAN, 1, 1}}) {
    std::vector<Value>& args = u.arguments(4);
    UncertaintyContext::property(args[2], property_code::truncate, {1, 2, c.type});
    UncertaintyContext::property(args[3], property_code::censor, {1, 2, c.type});
    PropertySet set;
    ASSERT_TRUE(parsePropertyArguments(u.context, 2, 4, args.data(), set));
    EXPECT_EQ(set.truncKind, c.truncation) << c.type;
    EXPECT_EQ(set.censorKind, c.censor) << c.type;
    EXPECT_EQ(set.truncLower, 1);
    EXPECT_EQ(set.censorUpper, 2);
  }
}

TEST(PropertySetTest, ModelDefaultsApplyWhereTheCallGivesNone) {
  UncertaintyContext u;
  u.registry().defaultBounds[0] = {-5, 5, 1};
  // Entry 0 holds the default truncation and entry 1 the default censor.
  u.registry().defaultBounds[1] = {0.1, 0.9, 3};
  std::vector<Value>& args = u.arguments(3);
  UncertaintyContext::property(args[2], property_code::truncate, {1, 2, 1});
  PropertySet set;
  ASSERT_TRUE(parsePropertyArguments(u.context, 2, 3, args.data(), set));
  EXPECT_EQ(set.truncLower, 1);  // the call's own
  EXPECT_EQ(set.censorKind, 3);  // the model's
  EXPECT_EQ(set.censorLower, 0.1);
  args[2].setNumber(7);  // a plain argument is passed over
  ASSERT_TRUE(parsePropertyArguments(u.context, 2, 3, args.data(), set));
  // The same set is parsed into again, so this also shows that the lower bound of 1 from the first
  // call does not linger.
  EXPECT_EQ(set.truncLower, -5);
}

TEST(PropertySetTest, PerTrialPropertiesArePickedByTrial) {
  UncertaintyContext u;
  std::vector<Value>& args = u.arguments(2);
  ASSERT_TRUE(args[0].makeArray(1, 2));
  args[0].array->at(0, 0).setInteger(property_code::shift);
  UncertaintyContext::trialVector(args[0].array->at(0, 1), 3,
                                  [](std::int32_t j) { return 10.0 * j; });
  ASSERT_TRUE(args[1].makeArray(1, 4));
  args[1].array->at(0, 0).setInteger(property_code::compound);
  // The counts are 0.5, 1.5 and 2.5 for trials 1 to 3. Below, the last one is used as 2.
  UncertaintyContext::trialVector(args[1].array->at(0, 1), 3,
                                  [](std::int32_t j) { return j - 0.5; });
  PropertySet set;
  ASSERT_TRUE(parsePropertyArguments(u.context, 0, 2, args.data(), set));
  EXPECT_FALSE(set.isConstant());
  EXPECT_TRUE(set.perTrialLengthsFit(3));
  // A vector of three must match the number of trials exactly: both a longer and a shorter
  // simulation are refused.
  EXPECT_FALSE(set.perTrialLengthsFit(4));
  EXPECT_FALSE(set.perTrialLengthsFit(2));
  set.selectAt(1);
  EXPECT_EQ(set.shift, 10);
  EXPECT_EQ(set.compoundCount, 0);  // 0.5: below 1
  set.selectAt(3);
  EXPECT_EQ(set.shift, 30);
  EXPECT_EQ(set.compoundCount, 2);
}

TEST(PropertySetTest, MalformedPropertiesAreRefused) {
  UncertaintyContext u;
  std::vector<Value>& args = u.arguments(1);
  // A lock with no, two or four elements is refused.
  for (const std::vector<double>& elements :
       {std::vector<double>{}, std::vector<double>{1, 2}, std::vector<double>{1, 2, 3, 4}}) {
    UncertaintyContext::property(args[0], property_code::lock, elements);
    PropertySet set;
    EXPECT_FALSE(parsePropertyArguments(u.context, 0, 1, args.data(), set)) << elements.size();
  }
  ASSERT_TRUE(args[0].makeArray(2, 2));  // two rows
  args[0].array->at(0, 0).setInteger(property_code::lock);
  PropertySet set;
  EXPECT_FALSE(parsePropertyArguments(u.context, 0, 1, args.data(), set));
  // Rebuilt as a valid shift, so that the text put in next is the only thing wrong with it.
  UncertaintyContext::property(args[0], property_code::shift, {1});
  args[0].array->at(0, 1).setString(L"a");
  EXPECT_FALSE(parsePropertyArguments(u.context, 0, 1, args.data(), set));
  UncertaintyContext::property(args[0], property_code::lock, {1});
  args[0].array->at(0, 1).setError(errorvalue::na);
  EXPECT_FALSE(parsePropertyArguments(u.context, 0, 1, args.data(), set));
}

}  // namespace
}  // namespace kelvo
