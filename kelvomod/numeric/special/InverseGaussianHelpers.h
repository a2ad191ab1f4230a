#pragma once
// Inverse Gaussian cumulative, quantile and density functions. Parameters
// are validated by the callers.

namespace kelvo {

double invGaussCdf(double mean, double lambda, double x);  // 0 for x <= 0
double invGaussPdf(double mean, double lambda, double x);  // 0 for x <= 0

// The quantile by safeguarded Halley steps: 0 at p = 0, the largest double
// at p = 1, NaN for p outside [0, 1].
double invGaussInv(double mean, double lambda, double p);

}  // namespace kelvo
