#include "kelvomod/numeric/statistics/TrialCorrelation.h"

#include "kelvomod/distributions/special/IncompleteBetaFraction.h"
#include "kelvomod/numeric/linalg/IndexSort.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"
#include "kelvomod/numeric/statistics/TrialArray.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"
#include "kelvomod/runtime/NonFinite.h"

#include <cmath>

namespace kelvo {

namespace {

constexpr double kRootTwo = 1.4142135623730951;

// The two-sided normal tail of a score.
double twoSidedNormalTail(double score) { return erfcRational(std::fabs(score) / kRootTwo); }

void writeIfAsked(double* out, double value) {
  if (out) *out = value;
}

}  // namespace

double trialCorrelation(Context* context, std::int32_t n, const double* x, const double* y,
                        bool zeroBased) {
  if (n <= 1 || !x || !y) return kNaN;
  const double mx = trialMean(context, n, x, zeroBased);
  const double my = trialMean(context, n, y, zeroBased);
  const double* a = trialFirst(x, zeroBased);
  const double* b = trialFirst(y, zeroBased);
  double sxy = 0.0;
  double sxx = 0.0;
  double syy = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    sxy += (a[i] - mx) * (b[i] - my);
    sxx += (a[i] - mx) * (a[i] - mx);
    syy += (b[i] - my) * (b[i] - my);
  }
  return (sxy / std::sqrt(sxx)) / std::sqrt(syy);
}

double trialKendallTau(Context*, std::int32_t n, const double* x, const double* y, double* z,
                       double* p, bool zeroBased) {
  if (n <= 1 || !x || !y) return kNaN;
  const double* a = trialFirst(x, zeroBased);
  const double* b = trialFirst(y, zeroBased);
  double s = 0.0;
  double nx = 0.0;
  double ny = 0.0;
  for (std::int32_t j = 0; j + 1 < n; ++j)
    for (std::int32_t k = j + 1; k < n; ++k) {
      const double a1 = a[j] - a[k];
      const double a2 = b[j] - b[k];
      const double product = a1 * a2;
      if (product != 0.0) {
        nx += 1.0;
        ny += 1.0;
        s += product > 0.0 ? 1.0 : -1.0;
      } else {
        if (a1 != 0.0) nx += 1.0;
        if (a2 != 0.0) ny += 1.0;
      }
    }
  const double tau = s / (std::sqrt(nx) * std::sqrt(ny));
  const double variance = (4.0 * n + 10.0) / (9.0 * n * (n - 1.0));
  const double score = tau / std::sqrt(variance);
  writeIfAsked(z, score);
  writeIfAsked(p, twoSidedNormalTail(score));
  return tau;
}

void rankWithTies(std::int32_t n, double* values, double& tieSum) {
  tieSum = 0.0;
  std::int32_t j = 1;
  while (j < n) {
    if (!(values[j + 1] == values[j])) {
      values[j] = j;
      ++j;
      continue;
    }
    std::int32_t jt = j + 1;
    while (jt <= n && values[jt] == values[j]) ++jt;
    const double rank = (j + jt - 1) * 0.5;
    for (std::int32_t k = j; k < jt; ++k) values[k] = rank;
    const double t = jt - j;
    tieSum += t * t * t - t;
    j = jt;
  }
  if (j == n) values[n] = n;
}

double trialSpearmanRho(Context*, std::int32_t n, const double* x, const double* y, double* d,
                        double* zD, double* pD, double* pRs, bool zeroBased) {
  if (n <= 1 || !x || !y) return kNaN;
  auto rx = oneBasedTrialCopy(n, x, zeroBased);
  auto ry = oneBasedTrialCopy(n, y, zeroBased);
  if (!rx || !ry || !quickSortPaired(n, rx.get(), ry.get())) return kNaN;
  double sf = 0.0;
  rankWithTies(n, rx.get(), sf);
  if (!quickSortPaired(n, ry.get(), rx.get())) return kNaN;
  double sg = 0.0;
  rankWithTies(n, ry.get(), sg);
  double sum = 0.0;
  for (std::int32_t i = 1; i <= n; ++i) sum += (rx[i] - ry[i]) * (rx[i] - ry[i]);

  const double count = n;
  const double n3 = count * count * count - count;
  const double fac = (1.0 - sf / n3) * (1.0 - sg / n3);
  const double varD = (count - 1.0) * count * count * (count + 1.0) * (count + 1.0) / 36.0 * fac;
  const double score = (sum - (n3 / 6.0 - (sf + sg) / 12.0)) / std::sqrt(varD);
  const double rs = (1.0 - (6.0 / n3) * (sum + (sf + sg) / 12.0)) / std::sqrt(fac);
  const double f = (1.0 + rs) * (1.0 - rs);
  double significance = 0.0;
  if (f > 0.0) {
    const double df = count - 2.0;
    const double t = rs * std::sqrt(df / f);
    if (!incompleteBeta(df / 2.0, 0.5, df / (df + t * t), significance)) significance = kNaN;
  }
  writeIfAsked(d, sum);
  writeIfAsked(zD, score);
  writeIfAsked(pD, twoSidedNormalTail(score));
  writeIfAsked(pRs, significance);
  return rs;
}

}  // namespace kelvo
