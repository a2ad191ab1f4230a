/*
 * Scores how strongly a feature relates to a target, each score being a statistic with a p-value
 * where the method has one. Scores of two categorical columns start from a table of counts, with
 * feature groups as rows and target classes as columns, and work from its row, column and grand
 * totals. Scores of numeric values take the rows directly, and their p-values come from the
 * incomplete beta function, the normal distribution or an exact count. Input for which a numeric
 * score is undefined, such as a constant column in a correlation, throws, while a degenerate count
 * table mostly gives a score of zero.
 */
#include "platform/vexarosdk/FeatureScores.h"

#include "kelvomod/numeric/special/IncompleteBeta.h"
#include "kelvomod/numeric/special/IncompleteGamma.h"
#include "kelvomod/numeric/special/NormalHelpers.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

namespace Vexaro::FeatureSelection {
namespace {

// Marks scores that have no significance test. NaN compares unequal even to itself, so test for it
// with std::isnan.
constexpr double kNoPValue = std::numeric_limits<double>::quiet_NaN();

struct Margins {
  std::vector<double> rows;
  std::vector<double> cols;
  double total = 0.0;
};

Margins marginsOf(const CountTable& cells) {
  Margins m;
  m.rows.assign(cells.size(), 0.0);
  // The width is taken from the first row, so all rows must be equally long, as countTable builds
  // them.
  m.cols.assign(cells.empty() ? 0 : cells[0].size(), 0.0);
  for (std::size_t r = 0; r < cells.size(); ++r) {
    for (std::size_t c = 0; c < cells[r].size(); ++c) {
      m.rows[r] += cells[r][c];
      m.cols[c] += cells[r][c];
      m.total += cells[r][c];
    }
  }
  return m;
}

// The entropy (nats) and the Gini impurity of counts summing to total.
double entropyOf(const std::vector<double>& counts, double total) {
  double entropy = 0.0;
  // A zero count adds nothing, and skipping it avoids 0 times log 0, which is NaN. Counts 2 and 2
  // of 4 give ln 2, about 0.693.
  for (double count : counts)
    if (count > 0.0) entropy -= count / total * std::log(count / total);
  return entropy;
}

double giniOf(const std::vector<double>& counts, double total) {
  double impurity = 1.0;
  // This is the chance that two draws with replacement differ in class: counts 3 and 1 of 4 give 1
  // - 9/16 - 1/16 = 0.375.
  for (double count : counts) impurity -= (count / total) * (count / total);
  return impurity;
}

// Two-sided p-value of Student's t with df degrees of freedom.
double studentTwoSided(double t, double df) {
  if (!std::isfinite(t)) return 0.0;
  // Both tails of t together equal the incomplete beta function at df / (df + t * t), so the sign
  // of t does not matter and t = 0 gives 1.
  return kelvo::incompleteBeta(df / 2.0, 0.5, df / (df + t * t), 0);
}

void requireSameLength(const std::vector<double>& values, const std::vector<double>& target) {
  // Two rows always lie on a line and leave n - 2 = 0 degrees of freedom, so three is the least
  // that can be tested.
  if (values.size() != target.size() || values.size() < 3)
    throwBadModelInput("A correlation needs at least three rows of feature and target.");
}

double correlation(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  const double mx = std::accumulate(x.begin(), x.end(), 0.0) / n;
  const double my = std::accumulate(y.begin(), y.end(), 0.0) / n;
  double sxy = 0.0, sxx = 0.0, syy = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  // A constant column has no spread, and the division below would be 0 by 0.
  if (sxx == 0.0 || syy == 0.0)
    throwBadModelInput("A correlation needs a feature and a target that are not constant.");
  return sxy / std::sqrt(sxx * syy);
}

// The correlation r of n rows with its two-sided p-value.
Score correlationScore(double r, double n) {
  const double df = n - 2.0;
  // With t * t = r * r * df / (1 - r * r), the argument df / (df + t * t) reduces to 1 - r * r, so
  // t is not needed. Rounding can push r slightly past 1, hence the floor at zero.
  const double remaining = std::max(0.0, 1.0 - r * r);
  return {r, remaining == 0.0 ? 0.0 : kelvo::incompleteBeta(df / 2.0, 0.5, remaining, 0)};
}

// The ranks of the values, ties sharing their average rank.
std::vector<double> ranksOf(const std::vector<double>& values) {
  // Sorts row indexes instead of values, so each rank can be written back to the row it belongs
  // to.
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (std::size_t start = 0; start < order.size();) {
    std::size_t end = start + 1;
    while (end < order.size() && values[order[end]] == values[order[start]]) ++end;
    // Sorted positions start to end - 1 hold ranks start + 1 to end, whose mean is this. For 10,
    // 20, 20, 30 the tie has start 1 and end 3, so both rows get 2.5.
    const double rank = (static_cast<double>(start + end) + 1.0) / 2.0;
    for (std::size_t i = start; i < end; ++i) ranks[order[i]] = rank;
    start = end;
  }
  return ranks;
}

// Sums over the groups of tied values of t(t - 1), t(t - 1)(t - 2) and
// t(t - 1)(2t + 5).
struct TieSums {
  double pairs = 0.0, triples = 0.0, weighted = 0.0;
};

TieSums tieSumsOf(const std::vector<double>& values) {
  std::map<double, double> counts;
  for (double value : values) counts[value] += 1.0;
  TieSums sums;
  for (const auto& [value, t] : counts) {
    // A value that occurs once adds zero to all three sums, so pairs == 0 means no ties. The sum
    // is twice the number of tied pairs: a group of three adds 6 here, 6 to triples and 66 to
    // weighted.
    sums.pairs += t * (t - 1.0);
    sums.triples += t * (t - 1.0) * (t - 2.0);
    sums.weighted += t * (t - 1.0) * (2.0 * t + 5.0);
  }
  return sums;
}

// Rows up to which Kendall's tau of untied values takes its exact p-value.
constexpr std::size_t kKendallExactRows = 33;

// The exact two-sided p-value of Kendall's tau for n untied rows, of which
// `fewer` pairs are the rarer kind (concordant or discordant): twice the
// chance that a random order of n has at most `fewer` inversions, the
// orders counted by inversions one row at a time (the count of orders of
// j rows with k inversions is the sum of those of j - 1 rows with k - j + 1
// to k inversions).
double kendallExactTwoSided(std::size_t n, long fewer) {
  // Here exactly half of the n(n - 1)/2 pairs are of each kind, as with 3 of 6 pairs for four
  // rows. Doubling the tail would count the middle twice, so the answer is given directly.
  if (4 * fewer == static_cast<long>(n * (n - 1))) return 1.0;
  const std::size_t last = static_cast<std::size_t>(fewer);
  // Only orders with at most `fewer` inversions matter, so higher counts are not kept. The table
  // starts at two rows, which have one order without an inversion and one with a single inversion.
  std::vector<double> orders(last + 1, 0.0);
  orders[0] = 1.0;
  if (last >= 1) orders[1] = 1.0;
  double factorial = 2.0;
  for (std::size_t rows = 3; rows <= n; ++rows) {
    // The first pass makes running sums in place and the second cuts each down to a window of
    // `rows` terms. The second must run downwards so that orders[k - rows] is still an uncut sum.
    // For four rows and fewer = 1 the table goes 1, 1 to 1, 2 to 1, 3, giving 2 * 4 / 24 = 1/3.
    for (std::size_t k = 1; k <= last; ++k) orders[k] += orders[k - 1];
    for (std::size_t k = last; k >= rows; --k) orders[k] -= orders[k - rows];
    factorial *= static_cast<double>(rows);
  }
  const double atMost = std::accumulate(orders.begin(), orders.end(), 0.0);
  return std::clamp(2.0 * atMost / factorial, 0.0, 1.0);
}

double logChoose(double n, double k) {
  // Logarithms keep the factorials of large counts from overflowing.
  return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0);
}

}  // namespace

CountTable countTable(const std::vector<int>& first, const std::vector<int>& second) {
  std::map<int, std::map<int, double>> counts;
  std::map<int, bool> seconds;
  for (std::size_t row = 0; row < first.size(); ++row) {
    counts[first[row]][second[row]] += 1.0;
    seconds[second[row]] = true;
  }
  CountTable cells;
  for (const auto& [a, row] : counts) {
    std::vector<double> line;
    // Each line covers every class seen anywhere, with 0 where the group lacks it, so the table is
    // rectangular and no row or column sums to zero.
    for (const auto& [b, seen] : seconds) line.push_back(row.count(b) ? row.at(b) : 0.0);
    cells.push_back(std::move(line));
  }
  return cells;
}

Score chiSquareScore(const CountTable& cells) {
  const Margins m = marginsOf(cells);
  // With a single group or class there are no degrees of freedom and nothing to compare, so the
  // result is no association.
  if (m.rows.size() < 2 || m.cols.size() < 2) return {0.0, 1.0};
  double statistic = 0.0;
  for (std::size_t r = 0; r < m.rows.size(); ++r) {
    for (std::size_t c = 0; c < m.cols.size(); ++c) {
      // The count expected if feature and target were independent. For the table 10, 0 / 0, 10
      // each cell expects 5, and four terms of 25 / 5 give 20 with one degree of freedom.
      const double expected = m.rows[r] * m.cols[c] / m.total;
      statistic += (cells[r][c] - expected) * (cells[r][c] - expected) / expected;
    }
  }
  const double df = static_cast<double>((m.rows.size() - 1) * (m.cols.size() - 1));
  return {statistic, kelvo::gammaQ(df / 2.0, statistic / 2.0)};
}

Score mutualInformationScore(const CountTable& cells) {
  const Margins m = marginsOf(cells);
  double information = 0.0;
  for (std::size_t r = 0; r < cells.size(); ++r) {
    for (std::size_t c = 0; c < cells[r].size(); ++c) {
      // Empty cells contribute nothing in the limit and would otherwise take the logarithm of
      // zero. The result is in nats: the table 10, 0 / 0, 10 gives ln 2.
      if (cells[r][c] > 0.0)
        information +=
            cells[r][c] / m.total * std::log(cells[r][c] * m.total / (m.rows[r] * m.cols[c]));
    }
  }
  return {information, kNoPValue};
}

Score cramersVScore(const CountTable& cells) {
  const Margins m = marginsOf(cells);
  const double smaller = static_cast<double>(std::min(m.rows.size(), m.cols.size()));
  if (smaller < 2.0) return {0.0, kNoPValue};
  // Dividing by the largest chi-square possible for this table size scales the score to 0 to 1; a
  // statistic of 20 from 20 rows in a 2 by 2 table gives 1.
  return {std::sqrt(chiSquareScore(cells).statistic / (m.total * (smaller - 1.0))), kNoPValue};
}

Score gainRatioScore(const CountTable& cells) {
  const Margins m = marginsOf(cells);
  double conditional = 0.0;
  for (std::size_t r = 0; r < cells.size(); ++r)
    conditional += m.rows[r] / m.total * entropyOf(cells[r], m.rows[r]);
  const double split = entropyOf(m.rows, m.total);
  // A feature with a single group has no entropy of its own, and the ratio would divide by zero.
  if (split == 0.0) return {0.0, kNoPValue};
  return {(entropyOf(m.cols, m.total) - conditional) / split, kNoPValue};
}

Score giniScore(const CountTable& cells) {
  const Margins m = marginsOf(cells);
  double within = 0.0;
  for (std::size_t r = 0; r < cells.size(); ++r)
    within += m.rows[r] / m.total * giniOf(cells[r], m.rows[r]);
  // The drop in impurity from splitting by the feature: two equal classes separated perfectly go
  // from 0.5 to 0.
  return {giniOf(m.cols, m.total) - within, kNoPValue};
}

Score fisherScore(const CountTable& cells) {
  if (cells.size() != 2 || cells[0].size() != 2) {
    throwBadModelInput(
        "Fisher's exact test takes a feature of two groups and a target of two classes.");
  }
  const double a = cells[0][0], b = cells[0][1], c = cells[1][0], d = cells[1][1];
  const double row = a + b, col = a + c, n = a + b + c + d;
  // The hypergeometric probability of a table with x in its first cell when the margins are held
  // fixed; the other three cells then follow from x.
  const auto logProbability = [&](double x) {
    return logChoose(row, x) + logChoose(n - row, col - x) - logChoose(n, col);
  };
  const double observed = logProbability(a);
  double p = 0.0;
  // The bounds keep all four cells from going negative. For 3, 0 / 0, 3, x runs from 0 to 3, and
  // its two ends, at 1/20 each, give p = 0.1.
  for (double x = std::max(0.0, col - (n - row)); x <= std::min(row, col); x += 1.0) {
    const double logP = logProbability(x);
    // Sums every table no likelier than the observed one. The small tolerance keeps equally likely
    // tables in the sum when their logarithms differ by rounding.
    if (logP <= observed + 1e-7) p += std::exp(logP);
  }
  const double odds = b * c == 0.0 ? std::numeric_limits<double>::infinity() : a * d / (b * c);
  return {odds, std::min(1.0, p)};
}

Score fStatisticScore(const std::vector<double>& values, const std::vector<int>& groups) {
  std::map<int, std::pair<double, double>> sums;  // group: count, sum
  double total = 0.0;
  for (std::size_t row = 0; row < values.size(); ++row) {
    sums[groups[row]].first += 1.0;
    sums[groups[row]].second += values[row];
    total += values[row];
  }
  const double n = static_cast<double>(values.size()), k = static_cast<double>(sums.size());
  // Keeps both degrees of freedom, k - 1 and n - k, above zero, since each is a divisor below.
  if (k < 2 || n <= k)
    throwBadModelInput("The F statistic needs at least two groups and more rows than groups.");
  const double mean = total / n;
  double between = 0.0, within = 0.0;
  for (const auto& [group, countSum] : sums) {
    const double groupMean = countSum.second / countSum.first;
    between += countSum.first * (groupMean - mean) * (groupMean - mean);
  }
  // A second pass is needed because a group's mean is known only after all of its rows have been
  // summed. Groups 1, 2 and 3, 4 give between = 4 and within = 1, so F = 4 / (1 / 2) = 8.
  for (std::size_t row = 0; row < values.size(); ++row) {
    const auto& [count, sum] = sums[groups[row]];
    within += (values[row] - sum / count) * (values[row] - sum / count);
  }
  const double d1 = k - 1.0, d2 = n - k;
  if (within == 0.0) return {std::numeric_limits<double>::infinity(), 0.0};
  const double f = (between / d1) / (within / d2);
  return {f, kelvo::incompleteBeta(d2 / 2.0, d1 / 2.0, d2 / (d2 + d1 * f), 0)};
}

Score fRegressionScore(const std::vector<double>& values, const std::vector<double>& target) {
  requireSameLength(values, target);
  const double r = correlation(values, target);
  const double df = static_cast<double>(values.size()) - 2.0;
  // For one feature F equals the square of the correlation's t, so the sign of r is lost and the
  // p-value agrees with pearsonScore. A perfect fit, or rounding past it, would divide by zero or
  // less.
  const double remaining = 1.0 - r * r;
  if (remaining <= 0.0) return {std::numeric_limits<double>::infinity(), 0.0};
  const double f = r * r / remaining * df;
  return {f, kelvo::incompleteBeta(df / 2.0, 0.5, df / (df + f), 0)};
}

Score pearsonScore(const std::vector<double>& values, const std::vector<double>& target) {
  requireSameLength(values, target);
  return correlationScore(correlation(values, target), static_cast<double>(values.size()));
}

Score spearmanScore(const std::vector<double>& values, const std::vector<double>& target) {
  requireSameLength(values, target);
  // Correlating ranks makes the score depend only on order, so any strictly increasing relation
  // without ties scores 1, up to rounding.
  return correlationScore(correlation(ranksOf(values), ranksOf(target)),
                          static_cast<double>(values.size()));
}

Score kendallScore(const std::vector<double>& values, const std::vector<double>& target) {
  requireSameLength(values, target);
  long concordant = 0, discordant = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (std::size_t j = i + 1; j < values.size(); ++j) {
      // The sign tells whether both columns order the pair the same way. A pair tied in either
      // column gives 0 and counts as neither kind. Every pair is visited, so the time grows with
      // the square of the rows.
      const double product = (values[i] - values[j]) * (target[i] - target[j]);
      if (product > 0.0) ++concordant;
      if (product < 0.0) ++discordant;
    }
  }
  const double concordantMinusDiscordant = static_cast<double>(concordant - discordant);
  const double n = static_cast<double>(values.size());
  const TieSums x = tieSumsOf(values), y = tieSumsOf(target);
  const double pairs = n * (n - 1.0) / 2.0;
  // Each column's tied pairs are taken off its own factor; TieSums holds them doubled, hence the
  // halving. Values 1, 1, 2 against 1, 2, 3 give 2 / sqrt(2 * 3), about 0.816.
  const double denominator = std::sqrt((pairs - x.pairs / 2.0) * (pairs - y.pairs / 2.0));
  if (denominator == 0.0)
    throwBadModelInput("A correlation needs a feature and a target that are not constant.");
  const double tau = std::clamp(concordantMinusDiscordant / denominator, -1.0, 1.0);
  const long fewer = std::min(concordant, discordant);
  // The exact count assumes no ties. It is also used for more rows when `fewer` is at most 1,
  // where its table has no more than two entries.
  if (x.pairs == 0.0 && y.pairs == 0.0 && (values.size() <= kKendallExactRows || fewer <= 1))
    return {tau, kendallExactTwoSided(values.size(), fewer)};
  const double m = n * (n - 1.0);
  // The variance of the pair difference under independence, corrected for ties in both columns;
  // without ties only the first term remains. The three-row minimum keeps n - 2 above zero.
  const double variance = (m * (2.0 * n + 5.0) - x.weighted - y.weighted) / 18.0 +
                          x.pairs * y.pairs / (2.0 * m) +
                          x.triples * y.triples / (9.0 * m * (n - 2.0));
  const double z = concordantMinusDiscordant / std::sqrt(variance);
  return {tau, 2.0 * kelvo::normalCdf(-std::fabs(z), 0.0, 1.0)};
}

Score welchScore(const std::vector<double>& values, const std::vector<int>& groups) {
  double count[2] = {0.0, 0.0}, sum[2] = {0.0, 0.0}, squares[2] = {0.0, 0.0};
  for (std::size_t row = 0; row < values.size(); ++row) {
    // The class is used directly as an index into arrays of two, so it is checked before the first
    // access.
    if (groups[row] < 0 || groups[row] > 1)
      throwBadModelInput("Welch's t test takes a target of two classes.");
    count[groups[row]] += 1.0;
    sum[groups[row]] += values[row];
  }
  // Each class's variance divides by its count less one.
  if (count[0] < 2.0 || count[1] < 2.0)
    throwBadModelInput("Welch's t test needs two rows or more of each class.");
  const double mean[2] = {sum[0] / count[0], sum[1] / count[1]};
  for (std::size_t row = 0; row < values.size(); ++row) {
    const int g = groups[row];
    squares[g] += (values[row] - mean[g]) * (values[row] - mean[g]);
  }
  // The squared standard error of each class mean, kept separate because the test does not assume
  // equal variances.
  const double v0 = squares[0] / (count[0] - 1.0) / count[0];
  const double v1 = squares[1] / (count[1] - 1.0) / count[1];
  if (v0 + v1 == 0.0) throwBadModelInput("Welch's t test needs values that vary.");
  const double t = (mean[0] - mean[1]) / std::sqrt(v0 + v1);
  // The approximate degrees of freedom need not be whole. Two classes of five rows with equal
  // variances give 4 / (1/4 + 1/4) = 8, the same as the pooled test; unequal variances give fewer.
  const double df =
      (v0 + v1) * (v0 + v1) / (v0 * v0 / (count[0] - 1.0) + v1 * v1 / (count[1] - 1.0));
  return {t, studentTwoSided(t, df)};
}

}  // namespace Vexaro::FeatureSelection
