#pragma once
// How the class operations read an evaluator record: a nonzero status gives
// NaN, and outside the support the density is 0 and the cumulative
// probability 0 below and 1 above, without asking the record.

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

// record.cdf at x (density or cumulative probability by its flag); NaN on a
// nonzero status.
template <typename Record>
double recordCdfValue(const Record& record, double x) {
  double v = kNaN;
  return record.cdf(x, &v) == kEvalOk ? v : kNaN;
}

// record.quantile at p; NaN on a nonzero status.
template <typename Record>
double recordQuantileValue(const Record& record, double p) {
  double v = kNaN;
  return record.quantile(p, &v) == kEvalOk ? v : kNaN;
}

// The record's value at x inside the support (lo, hi); at or below lo 0,
// at or above hi 0 for the density and 1 for the cumulative probability.
template <typename Record>
double recordOnSupport(const Record& record, double lo, double hi, double x) {
  if (x <= lo) return 0.0;
  if (x >= hi) return record.cumulative != 0.0 ? 1.0 : 0.0;
  return recordCdfValue(record, x);
}

}  // namespace kelvo
