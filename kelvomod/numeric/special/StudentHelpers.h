#pragma once
// Student t cumulative, quantile and density functions and the t-based
// confidence half-width. Parameters are validated by the callers.

namespace kelvo {

double studentCdf(double df, double t);       // 0.5 at t = 0
double studentCdfUpper(double df, double t);  // studentCdf(df, -t)
double studentInv(double df, double p);       // 0 at p = 0.5
double studentInvUpper(double df, double q);  // 0 at q = 0.5
double studentPdf(double df, double t);

// stdev / sqrt(size) times the upper alpha/2 quantile with size - 1 degrees of freedom.
double confidenceHalfWidthT(double alpha, double size, double stdev);

}  // namespace kelvo
