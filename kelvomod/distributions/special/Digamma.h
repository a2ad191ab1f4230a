#pragma once
// The digamma function psi(x) = d/dx ln Gamma(x).

namespace kelvo {

// NaN for x <= 0; the asymptotic series after shifting x up to 6 or more.
double digamma(double x);

}  // namespace kelvo
