#pragma once
// Process-capability measures of a trial array (values[1..n], or
// values[0..n-1] when zeroBased is set) against specification limits. With
// sigma the sample standard deviation, mu the mean and Phi the standard
// normal distribution: a missing (non-finite) limit is completed from the
// sample's 5th and 95th percentiles (see completeLimits in the source), a
// non-finite target or shift counts as 0 and a non-finite multiple k as 6.
// Fewer than two values, no array or a failed Phi or quantile give NaN;
// sigma = 0 gives the infinite or NaN indices as they come.

#include <cstdint>

namespace kelvo {

class Context;

// (USL - LSL) / 6 / sigma.
double trialSigmaCP(Context* context, std::int32_t n, const double* values, double lsl, double usl,
                    bool zeroBased);
// min(USL - mu, mu - LSL) / 3 / sigma, and its two one-sided halves.
double trialSigmaCPK(Context* context, std::int32_t n, const double* values, double lsl, double usl,
                     bool zeroBased);
double trialSigmaCPKLower(Context* context, std::int32_t n, const double* values, double lsl,
                          bool zeroBased);
double trialSigmaCPKUpper(Context* context, std::int32_t n, const double* values, double usl,
                          bool zeroBased);
// CP / sqrt(1 + ((mu - T) / sigma)^2).
double trialSigmaCPM(Context* context, std::int32_t n, const double* values, double lsl, double usl,
                     double target, bool zeroBased);
// Defects per million outside the limits, without and with a mean shift s
// (in units of sigma), both sides or one.
double trialSigmaDefectPPM(Context* context, std::int32_t n, const double* values, double lsl,
                           double usl, bool zeroBased);
double trialSigmaDefectShiftPPM(Context* context, std::int32_t n, const double* values, double lsl,
                                double usl, double shift, bool zeroBased);
double trialSigmaDefectShiftPPMLower(Context* context, std::int32_t n, const double* values,
                                     double lsl, double shift, bool zeroBased);
double trialSigmaDefectShiftPPMUpper(Context* context, std::int32_t n, const double* values,
                                     double usl, double shift, bool zeroBased);
// 1 - 2 min(USL - mu, mu - LSL) / (USL - LSL).
double trialSigmaK(Context* context, std::int32_t n, const double* values, double lsl, double usl,
                   bool zeroBased);
// mu - k sigma and mu + k sigma.
double trialSigmaLowerBound(Context* context, std::int32_t n, const double* values, double k,
                            bool zeroBased);
double trialSigmaUpperBound(Context* context, std::int32_t n, const double* values, double k,
                            bool zeroBased);
// The defect probabilities with a mean shift: Phi((LSL - mu)/sigma - s)
// below, 1 - Phi((USL - mu)/sigma - s) above, and their sum.
double trialSigmaProbDefectShift(Context* context, std::int32_t n, const double* values, double lsl,
                                 double usl, double shift, bool zeroBased);
double trialSigmaProbDefectShiftLower(Context* context, std::int32_t n, const double* values,
                                      double lsl, double shift, bool zeroBased);
double trialSigmaProbDefectShiftUpper(Context* context, std::int32_t n, const double* values,
                                      double usl, double shift, bool zeroBased);
// -Phi^-1(p) of the shifted two-sided defect probability p; NaN when p is 0
// or 1.
double trialSigmaLevel(Context* context, std::int32_t n, const double* values, double lsl,
                       double usl, double shift, bool zeroBased);
// The share within the limits: Phi((USL - mu)/sigma - s) - Phi((LSL - mu)/sigma - s).
double trialSigmaYield(Context* context, std::int32_t n, const double* values, double lsl,
                       double usl, double shift, bool zeroBased);
// (mu - LSL) / sigma, min(mu - LSL, USL - mu) / sigma, (USL - mu) / sigma.
double trialSigmaZLower(Context* context, std::int32_t n, const double* values, double lsl,
                        bool zeroBased);
double trialSigmaZMin(Context* context, std::int32_t n, const double* values, double lsl,
                      double usl, bool zeroBased);
double trialSigmaZUpper(Context* context, std::int32_t n, const double* values, double usl,
                        bool zeroBased);

}  // namespace kelvo
