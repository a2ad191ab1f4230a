/*
 * Checks how the FEEL case table compares an outcome with its expected text, and how a whole table
 * read from a stream is run, reported and counted.
 */
#include "support/FeelCaseTable.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

using namespace kelvo;

namespace {

TEST(FeelCaseTableTest, NumbersMatchWithinARelativeTolerance) {
  EXPECT_TRUE(test::feelCaseMatches(L"0.3", L"0.300000000000000"));
  EXPECT_TRUE(test::feelCaseMatches(L"1e-300", L"1.0000000000001e-300"));
  EXPECT_TRUE(test::feelCaseMatches(L"-2.5", L"-2.50000000000000000001"));
  // The difference here is 1e-11 of the value, which is beyond the tolerance, while the 1e-13 in
  // the 1e-300 case above is within it.
  EXPECT_FALSE(test::feelCaseMatches(L"1", L"1.00000000001"));
  EXPECT_FALSE(test::feelCaseMatches(L"0", L"1e-300"));
  EXPECT_TRUE(test::feelCaseMatches(L"0", L"0"));
  // Texts, and a number against a text, match only as they stand.
  EXPECT_FALSE(test::feelCaseMatches(L"1", L"TRUE"));
  EXPECT_FALSE(test::feelCaseMatches(L"1", L"1 "));
  EXPECT_FALSE(test::feelCaseMatches(L"{1;2}", L"{1;2.0}"));
  EXPECT_TRUE(test::feelCaseMatches(L"P10M", L"P10M"));
  EXPECT_TRUE(test::feelCaseMatches(L"nan", L"nan"));  // no number: compared as text
}

TEST(FeelCaseTableTest, MismatchesAreReportedAndCounted) {
  std::istringstream table(
      "# a comment line\n"
      "\n"
      "1 + 2\t3\tfrom a note column\n"
      "2 * 3\t7\r\n"
      "   \t\n"
      "no tab here\n"
      "\"a\" + \"b\"\tab\n");
  std::ostringstream out;
  const test::FeelCaseCounts counts = test::runFeelCases(table, out);
  EXPECT_EQ(counts.passed, 2);
  EXPECT_EQ(counts.failed, 2);
  EXPECT_EQ(out.str(),
            "line 4: 2 * 3\n  expected: 7\n  got:      6\n"
            "line 6: no tab here\n  expected: (a tab and the expected outcome)\n"
            "  got:      (nothing)\n"
            "2 passed, 2 failed\n");
}

}  // namespace
