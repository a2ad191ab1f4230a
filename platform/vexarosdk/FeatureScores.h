#pragma once
// The scores of one feature against a target that univariate feature
// selection ranks by, each with its p-value where it has one (NaN where
// not). The table scores take the count table of the feature's groups
// (rows) by the target's groups (columns); the value scores take the
// feature's values with the target's values or groups.

#include <vector>

namespace Vexaro::FeatureSelection {

struct Score {
  double statistic;
  double pValue;
};

using CountTable = std::vector<std::vector<double>>;

// counts[a][b] of the rows in group a of the first and b of the second,
// without the groups that no row fills.
CountTable countTable(const std::vector<int>& first, const std::vector<int>& second);

// Pearson's chi-square of the table, (rows - 1)(columns - 1) degrees of
// freedom, upper-tail p-value.
Score chiSquareScore(const CountTable& cells);
// Mutual information (nats); no p-value.
Score mutualInformationScore(const CountTable& cells);
// Cramér's V, the square root of chi-square / (n (min(rows, columns) - 1));
// no p-value.
Score cramersVScore(const CountTable& cells);
// The information gain of the target by the feature over the feature's own
// entropy; no p-value.
Score gainRatioScore(const CountTable& cells);
// The fall of the target's Gini impurity from the whole to the feature's
// groups (weighted by their sizes); no p-value.
Score giniScore(const CountTable& cells);
// Fisher's exact test of a 2 x 2 table: the odds ratio, and the two-sided
// p-value (the tables of the same margins no likelier than this one);
// another shape throws.
Score fisherScore(const CountTable& cells);

// The one-way analysis of variance of the values grouped by the target.
Score fStatisticScore(const std::vector<double>& values, const std::vector<int>& groups);
// The F test of the regression of the target on the feature (1 and n - 2
// degrees of freedom).
Score fRegressionScore(const std::vector<double>& values, const std::vector<double>& target);
// Pearson's and Spearman's correlations with their two-sided p-values (t
// with n - 2 degrees of freedom); Kendall's tau-b with its two-sided
// p-value: exact when neither side has ties and there are at most 33 rows
// (or at most one pair of the rarer kind), else the normal approximation
// with the variance corrected for ties.
Score pearsonScore(const std::vector<double>& values, const std::vector<double>& target);
Score spearmanScore(const std::vector<double>& values, const std::vector<double>& target);
Score kendallScore(const std::vector<double>& values, const std::vector<double>& target);
// Welch's t of the values of the target's two groups (0 and 1) and its
// two-sided p-value.
Score welchScore(const std::vector<double>& values, const std::vector<int>& groups);

}  // namespace Vexaro::FeatureSelection
