#pragma once
// Risk, gain and process-capability measures of a sample. With mu the mean,
// sigma the sample standard deviation and Phi the standard normal
// distribution: a missing (non-finite) lower limit becomes the 5th
// percentile and a missing upper one the 95th (both limits when the upper
// one is missing and the lower one missing or 0), a non-finite target or
// shift counts as 0 and a non-finite multiple k as 6. Fewer than two values
// give NaN.

#include "platform/pellum/Vector.h"

namespace Vexaro::Util {

// -percentile(1 - c), and the mean of the values at or below that
// percentile; c = 0.95 when it is not finite.
double valueAtRisk(const Vector& values, double confidence);
double conditionalValueAtRisk(const Vector& values, double confidence);
// G and L are the means of the positive and of the other values; P0 the
// share of values at or below 0. The gain is G when no value is negative, 0
// when none is positive, else (1 - P0) G; the loss likewise P0 L.
double expectedGain(const Vector& values);
double expectedLoss(const Vector& values);
// G / (G + |L|), |L| / (G + |L|) and (G - |L|) / (G + |L|) of those two.
double expectedGainRatio(const Vector& values);
double expectedLossRatio(const Vector& values);
double expectedValueMargin(const Vector& values);
// sum max(0, target - v)^2 / n and its square root.
double semiVariance(const Vector& values, double target);
double semiDeviation(const Vector& values, double target);

// The normal quantile of (1 + confidence) / 2.
double deviateFactor(double confidence);
// (USL - LSL) / 6 sigma; min(USL - mu, mu - LSL) / 3 sigma and its halves.
double sigmaCP(const Vector& values, double lsl, double usl);
double sigmaCPK(const Vector& values, double lsl, double usl);
double sigmaCPKLower(const Vector& values, double lsl);
double sigmaCPKUpper(const Vector& values, double usl);
// CP / sqrt(1 + ((mu - T) / sigma)^2).
double sigmaCPM(const Vector& values, double lsl, double usl, double target);
// Defect probabilities below Phi((LSL - mu)/sigma - s), above
// 1 - Phi((USL - mu)/sigma - s), their sum, and the same per million.
double sigmaProbDefectShift(const Vector& values, double lsl, double usl, double shift);
double sigmaProbDefectShiftLower(const Vector& values, double lsl, double shift);
double sigmaProbDefectShiftUpper(const Vector& values, double usl, double shift);
double sigmaDefectPPM(const Vector& values, double lsl, double usl);
double sigmaDefectShiftPPM(const Vector& values, double lsl, double usl, double shift);
double sigmaDefectShiftPPMLower(const Vector& values, double lsl, double shift);
double sigmaDefectShiftPPMUpper(const Vector& values, double usl, double shift);
// 1 - 2 min(USL - mu, mu - LSL) / (USL - LSL).
double sigmaK(const Vector& values, double lsl, double usl);
// mu - k sigma and mu + k sigma.
double sigmaLowerBound(const Vector& values, double k);
double sigmaUpperBound(const Vector& values, double k);
// -q(p) of the shifted two-sided defect probability p, q the normal quantile
// clamped to -5e6 at or below 1e-7 and to 5e6 at or above 1 - 1e-7; NaN
// when p is 0 or 1.
double sigmaSigmaLevel(const Vector& values, double lsl, double usl, double shift);
// Phi((USL - mu)/sigma - s) - Phi((LSL - mu)/sigma - s).
double sigmaYield(const Vector& values, double lsl, double usl, double shift);
// (mu - LSL) / sigma, min(mu - LSL, USL - mu) / sigma, (USL - mu) / sigma.
double sigmaZLower(const Vector& values, double lsl);
double sigmaZMin(const Vector& values, double lsl, double usl);
double sigmaZUpper(const Vector& values, double usl);

}  // namespace Vexaro::Util
