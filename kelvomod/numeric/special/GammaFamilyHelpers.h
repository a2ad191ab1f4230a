#pragma once
// Chi-square, gamma, Erlang and Pearson type V cumulative, quantile and
// density functions over the incomplete gamma function. The largest double
// stands for +infinity in quantiles. Parameters are validated by the callers.

namespace kelvo {

double chiSquareCdf(double df, double x);
double chiSquareCdfUpper(double df, double x);
double chiSquareInv(double df, double p);
double chiSquareInvUpper(double df, double q);
double chiSquarePdf(double df, double x);

double gammaCdfScaled(double shape, double scale, double x);
double gammaInvScaled(double shape, double scale, double p);
double gammaPdfScaled(double shape, double scale, double x);
double erlangCdf(double shape, double scale, double x);  // shape rounded
double erlangPdf(double shape, double scale, double x);  // shape rounded

double pearson5Cdf(double alpha, double beta, double x);
double gammaInvRate(double alpha, double beta, double p);  // the Pearson V quantile
double pearson5Pdf(double alpha, double beta, double x);

}  // namespace kelvo
