#pragma once
// Beta on an interval, F and Pearson type VI cumulative, quantile and density
// functions over the incomplete beta function. The largest double stands for
// +infinity in quantiles. Parameters are validated by the callers.

namespace kelvo {

double betaCdfScaled(double alpha, double beta, double x, double upper, double lower);
double betaInvScaled(double alpha, double beta, double p, double upper, double lower);
// The density at an end of the support is its limit there: infinite when
// that end's shape is below 1.
double betaPdfScaled(double alpha, double beta, double x, double upper, double lower);

double fDistCdf(double df1, double df2, double x);
double fDistCdfUpper(double df1, double df2, double x);
double fDistInv(double df1, double df2, double p);
double fDistInvUpper(double df1, double df2, double q);
double fDistPdf(double df1, double df2, double x);

// Pearson type VI with shapes alpha1, alpha2 and scale beta.
double fDistCdfScaled(double alpha1, double alpha2, double beta, double x);
double fDistInvScaled(double alpha1, double alpha2, double beta, double p);
double pearson6Pdf(double alpha1, double alpha2, double beta, double x);

}  // namespace kelvo
