#pragma once
// Cumulative, quantile and density functions of the normal and lognormal
// families. They compute only; parameters are validated by the callers.

namespace kelvo {

double normalCdf(double x, double mean, double stdev);
double normalInv(double p, double mean, double stdev);
double normalInvUpper(double q, double mean, double stdev);
double normalPdf(double x, double mean, double stdev);
double lognormalCdf(double x, double mu, double sigma);  // 0 for x <= 0
double lognormalPdf(double x, double mu, double sigma);  // 0 for x <= 0

}  // namespace kelvo
