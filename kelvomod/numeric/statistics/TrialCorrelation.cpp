/*
 * Correlates two equally long samples by products of deviations, by counting concordant and
 * discordant pairs, and by differences of midranks. The pair count rests on order: a sort by x
 * brings ties in x together, then a merge sort by y counts inversions and brings ties in y
 * together. The rank method sorts copies of both samples jointly, once by each, and ranks the one
 * just sorted, so an observation's two ranks stay at one index. The three coefficients only read
 * the caller's samples.
 */
#include "kelvomod/numeric/statistics/TrialCorrelation.h"

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/linalg/IndexSort.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"
#include "kelvomod/numeric/special/IncompleteBetaFraction.h"
#include "kelvomod/numeric/statistics/TrialArray.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace kelvo {

namespace {

constexpr double kRootTwo = 1.4142135623730951;

// The two-sided normal tail of a score.
double twoSidedNormalTail(double score) { return erfcRational(std::fabs(score) / kRootTwo); }

void writeIfAsked(double* out, double value) {
  if (out) *out = value;
}

// One observation of Kendall's count, neither value NaN.
struct KendallPair {
  double x;
  double y;
};

// 64-bit arithmetic is needed: for m near 2^31 the product is about 4.6e18, which still fits.
std::int64_t pairCount(std::int64_t m) { return m * (m - 1) / 2; }

// The pairs within runs of neighbours that `same` calls equal.
template <class Same>
std::int64_t tiedPairCount(const KendallPair* pairs, std::int64_t m, Same same) {
  std::int64_t tied = 0;
  std::int64_t run = 1;
  // Running on to i == m closes the last run; a run of one adds 0 pairs.
  for (std::int64_t i = 1; i <= m; ++i) {
    if (i < m && same(pairs[i - 1], pairs[i])) {
      ++run;
      continue;
    }
    tied += pairCount(run);
    run = 1;
  }
  return tied;
}

// Sorts the pairs by y with a stable bottom-up merge sort and counts the
// pairs that it puts the other way round (y strictly decreasing in the
// given order): the discordant pairs of an x-sorted list.
std::int64_t sortByYCountingInversions(KendallPair* pairs, KendallPair* buffer, std::int64_t m) {
  std::int64_t inversions = 0;
  KendallPair* from = pairs;
  KendallPair* to = buffer;
  for (std::int64_t width = 1; width < m; width *= 2) {
    for (std::int64_t lo = 0; lo < m; lo += 2 * width) {
      const std::int64_t mid = std::min(lo + width, m);
      const std::int64_t hi = std::min(lo + 2 * width, m);
      std::int64_t i = lo;
      std::int64_t j = mid;
      std::int64_t k = lo;
      while (i < mid && j < hi) {
        // Strictly less, so equal y values keep their order and are not counted as inversions.
        if (from[j].y < from[i].y) {
          // The left half is sorted, so from[i..mid-1] all exceed from[j]. For y = 3, 1, 2 the
          // first pass counts 1 and the second 1 more, 2 in all.
          inversions += mid - i;
          to[k++] = from[j++];
        } else {
          to[k++] = from[i++];
        }
      }
      while (i < mid) to[k++] = from[i++];
      while (j < hi) to[k++] = from[j++];
    }
    std::swap(from, to);
  }
  // After an odd number of passes the sorted list lies in the buffer; the caller counts ties in y
  // from pairs, so it is copied back.
  if (from != pairs) std::copy(from, from + m, pairs);
  return inversions;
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
  // Dividing by one root at a time avoids forming sxx * syy, which could overflow or underflow
  // where r itself is ordinary.
  return (sxy / std::sqrt(sxx)) / std::sqrt(syy);
}

double trialKendallTau(Context*, std::int32_t n, const double* x, const double* y, double* z,
                       double* p, bool zeroBased) {
  if (n <= 1 || !x || !y) return kNaN;
  const double* a = trialFirst(x, zeroBased);
  const double* b = trialFirst(y, zeroBased);
  auto pairs = tryAllocateArray<KendallPair>(static_cast<std::size_t>(n));
  auto buffer = tryAllocateArray<KendallPair>(static_cast<std::size_t>(n));
  if (!pairs || !buffer) return kNaN;
  std::int64_t m = 0;
  for (std::int32_t i = 0; i < n; ++i)
    if (!std::isnan(a[i]) && !std::isnan(b[i])) pairs[m++] = {a[i], b[i]};
  // A pair with a NaN counts as differing in x and in y, and as discordant.
  const std::int64_t withNaN = pairCount(n) - pairCount(m);
  // Equal x values are ordered by y, so pairs tied in x add no inversions later and full
  // duplicates become neighbours. NaN values were left out above because they would break the
  // ordering std::sort requires.
  std::sort(pairs.get(), pairs.get() + m, [](const KendallPair& u, const KendallPair& v) {
    return u.x < v.x || (u.x == v.x && u.y < v.y);
  });
  const std::int64_t tiedInX = tiedPairCount(
      pairs.get(), m, [](const KendallPair& u, const KendallPair& v) { return u.x == v.x; });
  const std::int64_t tiedInBoth = tiedPairCount(
      pairs.get(), m,
      [](const KendallPair& u, const KendallPair& v) { return u.x == v.x && u.y == v.y; });
  // This reorders pairs by y, so both tie counts that rely on x order must come before it and the
  // count of ties in y after it.
  const std::int64_t discordant = sortByYCountingInversions(pairs.get(), buffer.get(), m);
  const std::int64_t tiedInY = tiedPairCount(
      pairs.get(), m, [](const KendallPair& u, const KendallPair& v) { return u.y == v.y; });
  const std::int64_t all = pairCount(m);
  // Pairs tied in both were subtracted twice, so they are added back once; each discordant pair
  // leaves the concordant side and counts against it, hence the 2. For (1,1), (2,2), (2,3), s = 3
  // - 1 = 2, nx = 2, ny = 3 and tau is about 0.816.
  const double s =
      static_cast<double>(all - tiedInX - tiedInY + tiedInBoth - 2 * discordant - withNaN);
  const double nx = static_cast<double>(all - tiedInX + withNaN);
  const double ny = static_cast<double>(all - tiedInY + withNaN);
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
    // Compares ahead of the positions already overwritten with ranks. The negated equality also
    // sends a NaN here, to a rank of its own.
    if (!(values[j + 1] == values[j])) {
      values[j] = j;
      ++j;
      continue;
    }
    std::int32_t jt = j + 1;
    while (jt <= n && values[jt] == values[j]) ++jt;
    // jt is one past the run: equal values at 2..4 give j = 2 and jt = 5, so each gets rank 3, and
    // t = 3 adds 24 to tieSum.
    const double rank = (j + jt - 1) * 0.5;
    for (std::int32_t k = j; k < jt; ++k) values[k] = rank;
    const double t = jt - j;
    tieSum += t * t * t - t;
    j = jt;
  }
  // The last value still needs its rank unless a run reached the end, which leaves j at n + 1.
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
  // The ranks of x travel along with the y keys, so rx[i] and ry[i] still belong to one
  // observation.
  if (!quickSortPaired(n, ry.get(), rx.get())) return kNaN;
  double sg = 0.0;
  rankWithTies(n, ry.get(), sg);
  double sum = 0.0;
  for (std::int32_t i = 1; i <= n; ++i) sum += (rx[i] - ry[i]) * (rx[i] - ry[i]);

  // As a double, count keeps the cubes and higher products below from overflowing an integer.
  const double count = n;
  const double n3 = count * count * count - count;
  const double fac = (1.0 - sf / n3) * (1.0 - sg / n3);
  const double varD = (count - 1.0) * count * count * (count + 1.0) * (count + 1.0) / 36.0 * fac;
  const double score = (sum - (n3 / 6.0 - (sf + sg) / 12.0)) / std::sqrt(varD);
  // Without ties this is 1 - 6 sum / n3: ranks 1, 2, 3 against 1, 3, 2 give sum = 2, n3 = 24 and
  // rs = 0.5.
  const double rs = (1.0 - (6.0 / n3) * (sum + (sf + sg) / 12.0)) / std::sqrt(fac);
  const double f = (1.0 + rs) * (1.0 - rs);
  double significance = 0.0;
  // At rs = 1 or -1, f is 0 and t would be infinite, so the significance stays 0 without a
  // division.
  if (f > 0.0) {
    const double df = count - 2.0;
    const double t = rs * std::sqrt(df / f);
    // A failed evaluation turns only this significance into NaN; the other results are still
    // delivered.
    if (!incompleteBeta(df / 2.0, 0.5, df / (df + t * t), significance)) significance = kNaN;
  }
  writeIfAsked(d, sum);
  writeIfAsked(zD, score);
  writeIfAsked(pD, twoSidedNormalTail(score));
  writeIfAsked(pRs, significance);
  return rs;
}

}  // namespace kelvo
