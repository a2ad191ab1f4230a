/*
 * Scales D and A^2 by formulas in the sample size, so that a fixed row of critical values can
 * serve many sizes, and looks up that row at the wanted confidence. Statistic and critical value
 * branch on the same family groups, so both must be asked for with the same kind to be comparable.
 */
#include "kelvomod/distributions/fit/ModifiedStatistics.h"

#include <cmath>
#include <cstddef>

namespace kelvo {
namespace {

bool isNormalGroup(DistKind kind) {
  return kind == dist_kind::normal || kind == dist_kind::logNormal;
}

// The Weibull Kolmogorov-Smirnov row for n, interpolated between the
// tabulated sample sizes.
CriticalRow weibullKsRowFor(std::int32_t n) {
  if (n <= 10) return kKsWeibullRow10;
  if (n >= 50) return kKsWeibullRow50;
  CriticalRow row{};
  for (std::size_t j = 0; j < row.size(); ++j) {
    if (n < 20) {
      // The weights add up to 1: n = 15 takes half of each row, so the 0.90 column is 0.7695.
      row[j] = (n / 10.0 - 1.0) * kKsWeibullRow20[j] + (2.0 - n / 10.0) * kKsWeibullRow10[j];
    } else {
      row[j] = ((n - 20) / 30.0) * kKsWeibullRow50[j] + ((50 - n) / 30.0) * kKsWeibullRow20[j];
    }
  }
  return row;
}

}  // namespace

double criticalValueAt(const CriticalRow& row, double c) {
  if (!(c > kCriticalLevels.front())) return row.front();  // NaN included
  if (c >= kCriticalLevels.back()) return row.back();
  // For c = 0.96 the loop stops at j = 1, between 0.95 and 0.975, and the share is 0.4;
  // kKsDefaultRow then gives 1.358 + 0.4 * 0.122 = 1.4068. The early returns above guarantee that
  // it stops inside the table.
  std::size_t j = 0;
  while (!(c <= kCriticalLevels[j + 1])) ++j;
  const double share = (c - kCriticalLevels[j]) / (kCriticalLevels[j + 1] - kCriticalLevels[j]);
  return row[j] + share * (row[j + 1] - row[j]);
}

double ksModifiedStatistic(DistKind kind, double d, std::int32_t n) {
  const double root = std::sqrt(static_cast<double>(n));
  if (isNormalGroup(kind)) return d * (root - 0.01 + 0.85 / root);
  if (kind == dist_kind::expo) return (d - 0.2 / n) * (root + 0.26 + 0.5 / root);
  // Only the root is applied here because the Weibull rows themselves depend on n.
  if (kind == dist_kind::weibull) return d * root;
  return d * (root + 0.12 + 0.11 / root);
}

double ksCriticalValue(DistKind kind, std::int32_t n, double c) {
  if (isNormalGroup(kind)) return criticalValueAt(kKsNormalRow, c);
  if (kind == dist_kind::expo) return criticalValueAt(kKsExponentialRow, c);
  if (kind == dist_kind::weibull) return criticalValueAt(weibullKsRowFor(n), c);
  return criticalValueAt(kKsDefaultRow, c);
}

double adModifiedStatistic(DistKind kind, double a2, std::int32_t n) {
  // The cast comes before the product, since n * n would overflow 32 bits above n = 46340.
  if (isNormalGroup(kind)) return a2 * (1.0 + 4.0 / n - 25.0 / (static_cast<double>(n) * n));
  if (kind == dist_kind::expo) return a2 * (1.0 + 0.6 / n);
  if (kind == dist_kind::weibull) return a2 * (1.0 + 0.2 / std::sqrt(static_cast<double>(n)));
  return a2;
}

double adCriticalValue(DistKind kind, double c) {
  if (isNormalGroup(kind)) return criticalValueAt(kAdNormalRow, c);
  if (kind == dist_kind::expo) return criticalValueAt(kAdExponentialRow, c);
  if (kind == dist_kind::weibull) return criticalValueAt(kAdWeibullRow, c);
  return criticalValueAt(kAdDefaultRow, c);
}

}  // namespace kelvo
