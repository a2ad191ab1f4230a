/*
 * Checks capability indices, defect rates and sigma levels against figures worked out by hand from
 * one small sample. The tests share kProcess and its deviation kSigma, and normalTail supplies
 * expected probabilities through std::erfc, independently of the functions under test. Absent
 * limits, an absent shift and degenerate samples get their own cases, where the result is either a
 * default or NaN. The normal quantile is tested apart, since it reports failure through a status
 * code and not through its value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/StatusWrappers.h"
#include "kelvomod/numeric/statistics/SixSigmaMeasures.h"

namespace kelvo {
namespace {

// mu = 10, sigma = sqrt(2.5); P5 = 8.2, P95 = 11.8.
const double kProcess[] = {8.0, 9.0, 10.0, 11.0, 12.0};
// The squared deviations sum to 10 and are divided by n - 1 = 4, so this is the sample deviation,
// not the population one.
const double kSigma = std::sqrt(2.5);

// Gives the lower tail Phi(x); an upper tail is taken as 1 - normalTail(x).
double normalTail(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

TEST(SixSigmaMeasures, CapabilityIndicesWithGivenLimits) {
  EXPECT_DOUBLE_EQ(trialSigmaCP(nullptr, 5, kProcess, 4.0, 16.0, true), 1.2649110640673518);
  EXPECT_DOUBLE_EQ(trialSigmaCPK(nullptr, 5, kProcess, 4.0, 16.0, true), 1.2649110640673518);
  EXPECT_DOUBLE_EQ(trialSigmaCPKLower(nullptr, 5, kProcess, 7.0, true), 3.0 / 3.0 / kSigma);
  EXPECT_DOUBLE_EQ(trialSigmaCPKUpper(nullptr, 5, kProcess, 11.0, true), 1.0 / 3.0 / kSigma);
  EXPECT_DOUBLE_EQ(trialSigmaZMin(nullptr, 5, kProcess, 4.0, 16.0, true), 6.0 / kSigma);
  EXPECT_DOUBLE_EQ(trialSigmaZLower(nullptr, 5, kProcess, 4.0, true), 6.0 / kSigma);
  EXPECT_DOUBLE_EQ(trialSigmaZUpper(nullptr, 5, kProcess, 13.0, true), 3.0 / kSigma);
  // The limits 4 and 16 have their midpoint at the mean, 10, so the off-centre measure is exactly
  // 0.
  EXPECT_EQ(trialSigmaK(nullptr, 5, kProcess, 4.0, 16.0, true), 0.0);
  EXPECT_DOUBLE_EQ(trialSigmaCPM(nullptr, 5, kProcess, 4.0, 16.0, 10.0, true),
                   trialSigmaCP(nullptr, 5, kProcess, 4.0, 16.0, true));
  // A target one sigma off the mean doubles the mean square about the target to 2 sigma^2, which
  // divides CP by sqrt(2).
  EXPECT_DOUBLE_EQ(trialSigmaCPM(nullptr, 5, kProcess, 4.0, 16.0, 10.0 + kSigma, true),
                   1.2649110640673518 / std::sqrt(2.0));
}

TEST(SixSigmaMeasures, MissingLimitsBecomeTheFifthAndNinetyFifthPercentiles) {
  // With no USL, an LSL of 0 counts as missing, just like NaN or -infinity. The width becomes 11.8
  // - 8.2 = 3.6, and 3.6 / (6 sigma) = 0.3795.
  for (double lsl : {kNaN, -kInf, 0.0}) {
    EXPECT_DOUBLE_EQ(trialSigmaCP(nullptr, 5, kProcess, lsl, kNaN, true), 0.3794733192202056)
        << lsl;
    EXPECT_NEAR(trialSigmaK(nullptr, 5, kProcess, lsl, kInf, true), 0.0, 1e-15);
  }
  EXPECT_DOUBLE_EQ(trialSigmaZLower(nullptr, 5, kProcess, kNaN, true), 1.8 / kSigma);
  EXPECT_DOUBLE_EQ(trialSigmaZUpper(nullptr, 5, kProcess, kInf, true), 1.8 / kSigma);
  // A finite non-zero LSL with no USL stays as given.
  EXPECT_EQ(trialSigmaCP(nullptr, 5, kProcess, 4.0, kInf, true), kInf);
}

TEST(SixSigmaMeasures, DefectRatesAgreeWithTheNormalTails) {
  const double lower = normalTail((7.0 - 10.0) / kSigma - 0.5);
  // The shift is subtracted from both z values, as if the mean had moved up by half a sigma: the
  // lower z goes from -1.90 to -2.40 and the upper from 2.53 to 2.03.
  const double upper = 1.0 - normalTail((14.0 - 10.0) / kSigma - 0.5);
  EXPECT_NEAR(trialSigmaProbDefectShift(nullptr, 5, kProcess, 7.0, 14.0, 0.5, true), lower + upper,
              1e-15);
  EXPECT_NEAR(trialSigmaProbDefectShiftLower(nullptr, 5, kProcess, 7.0, 0.5, true), lower, 1e-15);
  EXPECT_NEAR(trialSigmaProbDefectShiftUpper(nullptr, 5, kProcess, 14.0, 0.5, true), upper, 1e-15);
  EXPECT_NEAR(trialSigmaDefectShiftPPM(nullptr, 5, kProcess, 7.0, 14.0, 0.5, true),
              (lower + upper) * 1e6, 1e-9);
  EXPECT_NEAR(trialSigmaDefectShiftPPMLower(nullptr, 5, kProcess, 7.0, 0.5, true), lower * 1e6,
              1e-9);
  EXPECT_NEAR(trialSigmaDefectShiftPPMUpper(nullptr, 5, kProcess, 14.0, 0.5, true), upper * 1e6,
              1e-9);
  EXPECT_EQ(trialSigmaDefectShiftPPM(nullptr, 5, kProcess, 7.0, 14.0, 0.0, true),
            trialSigmaDefectPPM(nullptr, 5, kProcess, 7.0, 14.0, true));
  // A NaN shift must act exactly as a shift of 0.
  EXPECT_EQ(trialSigmaDefectShiftPPM(nullptr, 5, kProcess, 7.0, 14.0, kNaN, true),
            trialSigmaDefectPPM(nullptr, 5, kProcess, 7.0, 14.0, true));
  EXPECT_NEAR(trialSigmaYield(nullptr, 5, kProcess, 7.0, 14.0, 0.5, true) +
                  trialSigmaProbDefectShift(nullptr, 5, kProcess, 7.0, 14.0, 0.5, true),
              1.0, 1e-15);
}

TEST(SixSigmaMeasures, SigmaLevelIsTheTrueNormalQuantile) {
  // Upper tail only, far out; the lower limit at mu + sigma * qnorm(1e-8).
  const double lsl = 10.0 + kSigma * -5.61200124417479;
  // The USL at 1e6 adds no defects, so p = 1e-8 and the level is the quantile with its sign
  // reversed.
  EXPECT_NEAR(trialSigmaLevel(nullptr, 5, kProcess, lsl, 1e6, 0.0, true), 5.61200124417479, 1e-8);
  // p = 0.5 exactly: level 0.
  EXPECT_NEAR(trialSigmaLevel(nullptr, 5, kProcess, 10.0, 1e6, 0.0, true), 0.0, 1e-15);
  // Phi underflows on both sides: p = 0 has no quantile.
  EXPECT_TRUE(std::isnan(trialSigmaLevel(nullptr, 5, kProcess, -1e6, 1e6, 0.0, true)));
}

TEST(SixSigmaMeasures, BoundsAndFailures) {
  // A NaN multiplier falls back to 6 sigma.
  EXPECT_DOUBLE_EQ(trialSigmaLowerBound(nullptr, 5, kProcess, kNaN, true), 10.0 - 6.0 * kSigma);
  EXPECT_DOUBLE_EQ(trialSigmaUpperBound(nullptr, 5, kProcess, 2.0, true), 10.0 + 2.0 * kSigma);
  EXPECT_TRUE(std::isnan(trialSigmaCP(nullptr, 1, kProcess, 4.0, 16.0, true)));
  EXPECT_TRUE(std::isnan(trialSigmaK(nullptr, 1, kProcess, 4.0, 16.0, true)));
  EXPECT_TRUE(std::isnan(trialSigmaZMin(nullptr, 5, nullptr, 4.0, 16.0, true)));
  const double flat[] = {3.0, 3.0, 3.0};
  // All values lie within the limits, yet a zero deviation must give NaN, not a defect rate of 0.
  EXPECT_TRUE(std::isnan(trialSigmaProbDefectShift(nullptr, 3, flat, 1.0, 5.0, 0.0, true)));
}

TEST(NormalStdInvClamped, TrueQuantileInsideTheOpenInterval) {
  struct Case {
    double p, z;  // R's qnorm
  };
  for (Case c : {Case{1e-8, -5.61200124417479}, Case{1e-12, -7.0344838253011321},
                 Case{0.9999999, 5.1993375822906618}, Case{0.975, 1.9599639845400536}}) {
    double z = 0.0;
    ASSERT_EQ(normalStdInvClamped(c.p, &z), kEvalOk);
    EXPECT_NEAR(z, c.z, 1e-9 * std::fabs(c.z)) << c.p;
  }
  for (double bad : {0.0, 1.0, -0.5, kNaN}) {
    // The sentinel shows that a rejected p leaves the output untouched.
    double z = 42.0;
    EXPECT_EQ(normalStdInvClamped(bad, &z), kEvalOutOfRange);
    EXPECT_EQ(z, 42.0);
  }
}

}  // namespace
}  // namespace kelvo
