#pragma once
// Small numeric helpers of the worksheet functions and the interval and
// affine value kinds.

namespace kelvo {

double signum(double x);  // -1, 0 or 1; 0 for NaN
double sqrtOfInt(int n);
double powOfInt(int n, double x);  // n^x
double absOfInt(int n);
double logit(double x);                                  // ln(x/(1 - x))
double expAffine(double a, double b, double c, double d);  // (exp(a b) + c) d
double cubicValue(double x, double c0, double c1, double c2, double c3);

}  // namespace kelvo
