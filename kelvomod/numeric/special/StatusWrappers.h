#pragma once
// Status-returning wrappers of the standard normal and the chi-square, F and
// Student tails, as the distribution worksheet functions call them. Each
// takes an evaluator record (record[0] is its count, never read), writes its
// result to out and returns kEvalRejected when that is not finite, else
// kEvalOk.

#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

// record[1]: cumulative flag (non-zero: Phi(x), zero: the density).
EvalStatus normalStdCdfOrPdf(const double* record, double x, double* out);
// The standard normal quantile of p into z; kEvalOutOfRange, z untouched,
// when p is not strictly between 0 and 1 or the quantile is not finite.
EvalStatus normalStdInvClamped(double p, double* z);
// record[1]: degrees of freedom; the probability above x.
EvalStatus chiSquareTailStatus(const double* record, double x, double* out);
// record[1], record[2]: degrees of freedom; the probability above x.
EvalStatus fTailStatus(const double* record, double x, double* out);
// record[1]: degrees of freedom; record[2]: tails (2 doubles the tail).
EvalStatus studentTailStatus(const double* record, double x, double* out);

}  // namespace kelvo
