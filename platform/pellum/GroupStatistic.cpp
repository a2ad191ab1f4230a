/*
 * Splits a matrix's rows by group number and computes group means, the overall mean, the pooled
 * covariance and, on request, one covariance per group. The constructor does all the work in
 * order: index, row lists, means, then scatter about those means. Index, mean rows and covariances
 * share one position per group, so position k refers to the same group in each.
 */
#include "platform/pellum/GroupStatistic.h"

#include "platform/pellum/Exception.h"

#include <algorithm>
#include <set>

namespace Vexaro {
namespace {

[[noreturn]] void throwGroups(const std::string& message) { throw Exception(message, InvalidData); }

// The sums of products of the deviations of x's rows in rows from mean.
Matrix scatter(const Matrix& x, const std::vector<int>& rows, const Matrix& means, int group) {
  // Only the lower triangle is summed, as the matrix is symmetric; the second pair of loops
  // mirrors it. The result is not yet divided by any count.
  const int p = x.getNumCols();
  Matrix sums(p, p);
  for (int row : rows) {
    for (int i = 0; i < p; ++i) {
      for (int j = 0; j <= i; ++j)
        sums(i, j) += (x(row, i) - means(group, i)) * (x(row, j) - means(group, j));
    }
  }
  for (int i = 0; i < p; ++i) {
    for (int j = 0; j < i; ++j) sums(j, i) = sums(i, j);
  }
  return sums;
}

}  // namespace

GroupStatistic::GroupStatistic(const Matrix& x, const IntVector& groups, bool sampleCovariance,
                               bool groupCovariances) {
  const int n = x.getNumRows();
  const int p = x.getNumCols();
  if (groups.size() != static_cast<std::size_t>(n)) throwListLengthMismatch(n, groups.size());
  if (n == 0) throwGroups("Group statistics need at least one row.");
  // The set sorts the numbers and drops duplicates: groups 7, 3, 7 give the index 3, 7.
  const std::set<int> distinct(groups.begin(), groups.end());
  index_ = IntVector(std::vector<std::int32_t>(distinct.begin(), distinct.end()));
  const int g = static_cast<int>(distinct.size());
  std::vector<std::vector<int>> members(static_cast<std::size_t>(g));
  for (int row = 0; row < n; ++row) {
    // The binary search needs the ascending index and finds an exact match, since every number
    // came from groups. For 7, 3, 7 the row lists become {1} and {0, 2}.
    const auto at = std::lower_bound(index_.begin(), index_.end(),
                                     groups.items()[static_cast<std::size_t>(row)]);
    members[static_cast<std::size_t>(at - index_.begin())].push_back(row);
  }
  groupMean_ = Matrix(g, p);
  pooledMean_ = Vector(static_cast<std::size_t>(p));
  for (int k = 0; k < g; ++k) {
    for (int row : members[static_cast<std::size_t>(k)]) {
      for (int c = 0; c < p; ++c) groupMean_(k, c) += x(row, c);
    }
    for (int c = 0; c < p; ++c) {
      // Must come before the division below, while groupMean_ still holds sums. Group sums 6 and 4
      // over 5 rows give a pooled mean of 2.
      pooledMean_.items()[static_cast<std::size_t>(c)] += groupMean_(k, c) / n;
      groupMean_(k, c) /= static_cast<double>(members[static_cast<std::size_t>(k)].size());
    }
  }
  // Five rows in two groups divide by 3 for a sample covariance, else by 5. With one row per group
  // the sample divisor is 0, which is refused.
  const int pooledDivisor = sampleCovariance ? n - g : n;
  if (pooledDivisor <= 0) throwGroups("Too few rows for the pooled covariance.");
  pooledCovariance_ = Matrix(p, p);
  for (int k = 0; k < g; ++k) {
    const Matrix sums = scatter(x, members[static_cast<std::size_t>(k)], groupMean_, k);
    pooledCovariance_ = pooledCovariance_.add(sums);
    if (groupCovariances) {
      const int count = static_cast<int>(members[static_cast<std::size_t>(k)].size());
      const int divisor = sampleCovariance ? count - 1 : count;
      // A single-row group has sample divisor 0 and gets a zero matrix, which keeps the positions
      // aligned with the index.
      groupCovariance_.push_back(divisor > 0 ? sums.divide(divisor) : Matrix(p, p, 0.0));
    }
  }
  pooledCovariance_ = pooledCovariance_.divide(pooledDivisor);
}

// The position is checked against the covariances kept, of which there are none when the
// constructor was told to skip them.
const Matrix& GroupStatistic::getGroupCovariance(int group) const {
  requireMatrixPosition(group, static_cast<int>(groupCovariance_.size()));
  return groupCovariance_[static_cast<std::size_t>(group)];
}

// Only the labels change; statistics keep their positions, and the new index need not be
// ascending. Duplicates show as a set smaller than the list.
GroupStatistic& GroupStatistic::setGroupIndex(const IntVector& index) {
  if (index.size() != index_.size()) throwListLengthMismatch(index_.size(), index.size());
  if (std::set<int>(index.begin(), index.end()).size() != index.size())
    throwGroups("Group numbers must be distinct.");
  index_ = index;
  return *this;
}

GroupStatistic Matrix::groupStatistic(const IntVector& groups, bool sampleCovariance,
                                      bool groupCovariances) const {
  return GroupStatistic(*this, groups, sampleCovariance, groupCovariances);
}

}  // namespace Vexaro
