/*
 * Pins the membership of the BuiltinCodeClass predicates. The first test sweeps a span of codes
 * and compares each predicate with a list of inclusive ranges, so a code wrongly added fails just
 * as a code wrongly dropped does. The second covers the extra flag of isStructureDependent, which
 * the sweep holds at false.
 */
#include "kelvomod/formula/BuiltinCodeClass.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

using namespace kelvo;

namespace {

// The predicate is a std::function so that plain static functions and the lambda that fixes a
// second argument fit in the same table.
struct ClassCase {
  const char* test;
  std::function<bool(BuiltinCode)> inClass;
  std::vector<std::pair<int, int>> ranges;  // the codes of the class, as inclusive ranges
};

}  // namespace

// Every code from -40 to 9999 is in a class exactly when it lies in one of
// the class's listed codes or ranges.
TEST(BuiltinCodeClass, EachTestHoldsForExactlyItsCodes) {
  // Classes may overlap: 857 is listed under needsCallMarker, isParameterFunction and
  // linksCallDependency. Gaps count too: 54 lies between 53 and 55 but is outside needsCallMarker.
  const ClassCase cases[] = {
      {"needsCallMarker",
       BuiltinCodeClass::needsCallMarker,
       {{53, 53}, {55, 57}, {857, 857}, {1363, 1363}, {1408, 1408}, {1410, 1410}}},
      {"isBoxedDefinition",
       BuiltinCodeClass::isBoxedDefinition,
       {{852, 852}, {856, 856}, {858, 858}}},
      {"isCorrelationFunction",
       BuiltinCodeClass::isCorrelationFunction,
       {{1352, 1353}, {1355, 1355}, {9381, 9383}}},
      {"isFeelFunction", BuiltinCodeClass::isFeelFunction, {{1500, 1599}}},
      {"isRandomSource", BuiltinCodeClass::isRandomSource, {{38, 39}, {1395, 1398}}},
      {"isDistributionFunction",
       BuiltinCodeClass::isDistributionFunction,
       {{1101, 1113},
        {1201, 1250},
        {1301, 1338},
        {1380, 1394},
        {9321, 9346},
        {9390, 9392},
        {9401, 9417}}},
      {"isParameterFunction",
       BuiltinCodeClass::isParameterFunction,
       {{857, 857}, {1363, 1363}, {1408, 1408}, {1410, 1410}}},
      {"linksCallDependency",
       BuiltinCodeClass::linksCallDependency,
       {{33, 33},
        {38, 39},
        {156, 157},
        {160, 160},
        {311, 311},
        {315, 315},
        {857, 857},
        {1101, 1400},
        {1408, 1408},
        {1410, 1410},
        {1412, 1412},
        {9301, 9499}}},
      {"isTrialStatistic",
       BuiltinCodeClass::isTrialStatistic,
       {{1339, 1350}, {1369, 1379}, {9301, 9311}, {9351, 9370}}},
      {"isIndexFunction", BuiltinCodeClass::isIndexFunction, {{808, 808}}},
      {"isSourceFunction", BuiltinCodeClass::isSourceFunction, {{854, 855}}},
      {"isTimeSeriesFunction", BuiltinCodeClass::isTimeSeriesFunction, {{9470, 9483}}},
      {"takesLambdaArgument", BuiltinCodeClass::takesLambdaArgument, {{712, 717}, {843, 843}}},
      {"isVolatileReference", BuiltinCodeClass::isVolatileReference, {{809, 809}, {812, 812}}},
      {"isStructureDependent",
       [](BuiltinCode code) {
         // Negative codes are screened out here because isStructureDependent answers true for -1
         // with the flag false; without the guard the sweep from -40 would contradict the ranges
         // listed below.
         return code >= 0 && BuiltinCodeClass::isStructureDependent(code, false);
       },
       {{153, 153},
        {157, 157},
        {809, 809},
        {812, 812},
        {819, 819},
        {1005, 1005},
        {1008, 1008},
        {1014, 1014},
        {1017, 1017},
        {1020, 1020}}},
  };
  for (const ClassCase& c : cases) {
    for (int code = -40; code <= 9999; ++code) {
      bool expected = false;
      for (auto [first, last] : c.ranges) expected = expected || (code >= first && code <= last);
      EXPECT_EQ(c.inClass(BuiltinCode(code)), expected) << c.test << " " << code;
    }
  }
}

// The flag changes the answer for the negative code -1 but not for a listed built-in: 1020 stays
// dependent with the flag true. Code 0 counts as neither a user name nor a dependent built-in.
TEST(BuiltinCodeClass, UserNamesAreStructureDependentUnlessBoundToACallable) {
  EXPECT_TRUE(BuiltinCodeClass::isStructureDependent(-1, false));
  EXPECT_FALSE(BuiltinCodeClass::isStructureDependent(-1, true));
  EXPECT_TRUE(BuiltinCodeClass::isStructureDependent(-32768, false));
  EXPECT_TRUE(BuiltinCodeClass::isStructureDependent(1020, true));
  EXPECT_FALSE(BuiltinCodeClass::isStructureDependent(0, false));
}
