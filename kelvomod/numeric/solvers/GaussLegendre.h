#pragma once
// Gauss-Legendre nodes and weights, and the fixed 200-point rule.

#include <vector>

namespace kelvo {

// Nodes x[1..n] and weights w[1..n] of the n-point rule on [a, b].
void gaussLegendreNodes(double a, double b, double* x, double* w, int n);

// An integrand of x and a parameter vector; every call gets its own copy.
using VectorIntegrand = double (*)(double x, std::vector<double> parameters);

// The integral of f over [a, b] by the 200-point rule, as a sum over pairs of
// nodes placed symmetrically about the midpoint.
double integrateGaussLegendre200(std::vector<double> parameters, VectorIntegrand f, double a,
                                 double b);

}  // namespace kelvo
