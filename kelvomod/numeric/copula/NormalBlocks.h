#pragma once
// The standard normal distribution function and quantile over a block of
// numbers, the numbers that normalCdf(x, 0, 1) and normalInvStd(p) give one
// at a time, in loops the compiler takes in vector registers: the ranges
// that most numbers fall in by their rational functions over the whole
// block, the rarer ones (and the exponentials, which the library takes one
// at a time) in passes of their own. out may be the input.

#include <cstddef>

namespace kelvo {

void normalCdfBlock(const double* x, double* out, std::size_t n);
void normalInvStdBlock(const double* p, double* out, std::size_t n);

}  // namespace kelvo
