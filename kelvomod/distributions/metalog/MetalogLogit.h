#pragma once
// The logit L(y) = ln(y / (1 - y)) of the metalog basis, taken as the
// logarithm of the quotient.

#include <cmath>

namespace kelvo {

inline double metalogLogit(double y) { return std::log(y / (1.0 - y)); }

}  // namespace kelvo
