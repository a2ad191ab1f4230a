/*
 * Pins down the two gates around the alternate-parameter solvers. A table of up to four
 * probability/value pairs goes through checkPercentilePairs, which must accept or reject each row
 * as a whole. Lists of solved parameters then go through solutionIsUsable and statusOfSolution,
 * which judge the numbers alone and know nothing about the family.
 */
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelvo {
namespace {

// As a probability this marks a pair as not given, and the 0 beside it is then ignored: "two
// rising" passes although two trailing zeros lie below 30. Infinity is not a second way to say
// absent and gets the row rejected.
constexpr double kCheckNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kCheckInf = std::numeric_limits<double>::infinity();

TEST(AltSolverChecksTest, PercentilePairsMustRiseTogetherWithinTheProbabilityRange) {
  struct Case {
    const char* what;
    double p1, x1, p2, x2, p3, x3, p4, x4;
    bool accepted;
  };
  // Order is judged by probability, not by position. In "fourth below the first" the pair (0.1, 4)
  // belongs before (0.2, 1), so the values would fall from 4 to 1. Ties fail in either column, and
  // a gap is skipped, leaving 1, 3, 5 to compare.
  const Case cases[] = {
      {"two rising", 0.1, 10, 0.9, 30, kCheckNaN, 0, kCheckNaN, 0, true},
      {"given in falling order", 0.9, 30, 0.1, 10, kCheckNaN, 0, kCheckNaN, 0, true},
      {"value falls", 0.1, 30, 0.9, 10, kCheckNaN, 0, kCheckNaN, 0, false},
      {"equal probabilities", 0.5, 10, 0.5, 12, kCheckNaN, 0, kCheckNaN, 0, false},
      {"equal values", 0.2, 10, 0.6, 10, kCheckNaN, 0, kCheckNaN, 0, false},
      {"range ends accepted", 0.01, 1, 0.99, 2, kCheckNaN, 0, kCheckNaN, 0, true},
      {"below the range", 0.005, 1, 0.9, 2, kCheckNaN, 0, kCheckNaN, 0, false},
      {"above the range", 0.1, 1, 0.995, 2, kCheckNaN, 0, kCheckNaN, 0, false},
      {"infinite probability", kCheckInf, 1, kCheckNaN, 0, kCheckNaN, 0, kCheckNaN, 0, false},
      {"one pair", 0.3, -4, kCheckNaN, 0, kCheckNaN, 0, kCheckNaN, 0, true},
      {"none", kCheckNaN, 0, kCheckNaN, 0, kCheckNaN, 0, kCheckNaN, 0, true},
      {"absent value passes", 0.1, kCheckNaN, 0.9, 3, kCheckNaN, 0, kCheckNaN, 0, true},
      {"four rising", 0.1, 1, 0.3, 2, 0.6, 3, 0.9, 4, true},
      {"fourth below the first", 0.2, 1, 0.3, 2, 0.6, 3, 0.1, 4, false},
      {"third equals the second", 0.2, 1, 0.3, 2, 0.6, 2, kCheckNaN, 0, false},
      {"gap in the middle", 0.2, 1, kCheckNaN, 0, 0.6, 3, 0.8, 5, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(checkPercentilePairs(c.p1, c.x1, c.p2, c.x2, c.p3, c.x3, c.p4, c.x4), c.accepted)
        << c.what;
}

TEST(AltSolverChecksTest, OnlyFiniteSolvedParametersOtherThanTheFailureValueAreUsable) {
  EXPECT_TRUE(solutionIsUsable({20, 7.8}));
  EXPECT_TRUE(solutionIsUsable({-3}));  // left to the distribution's own check
  EXPECT_TRUE(solutionIsUsable({1e308, -1e308}));
  // One bad entry spoils the list wherever it stands, so the failure value, NaN and infinity are
  // tried in different positions.
  EXPECT_FALSE(solutionIsUsable({1, kAltUnsolved}));
  EXPECT_FALSE(solutionIsUsable({kCheckNaN, 1}));
  EXPECT_FALSE(solutionIsUsable({1, kCheckInf}));
  EXPECT_FALSE(solutionIsUsable({-kCheckInf}));
  EXPECT_EQ(statusOfSolution({1, 2}), AltSolverStatus::solved);
  EXPECT_EQ(statusOfSolution({1, kCheckNaN}), AltSolverStatus::unusableSolution);
}

}  // namespace
}  // namespace kelvo
