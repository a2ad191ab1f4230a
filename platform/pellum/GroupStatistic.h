#pragma once
// Means and covariances of a matrix's rows by group: the rows of one group
// share a group number, the groups are the distinct numbers in ascending
// order (their group index), and the pooled statistics take all rows.

#include "platform/pellum/Matrix.h"

#include <vector>

namespace Vexaro {

class GroupStatistic {
 public:
  // groups holds one number per row of x. With sampleCovariance a group's
  // covariance divides by its count - 1 and the pooled one by rows - groups,
  // else by the counts; without groupCovariances only the pooled covariance
  // (of the rows about their group means) is kept.
  GroupStatistic(const Matrix& x, const IntVector& groups, bool sampleCovariance,
                 bool groupCovariances);

  // The covariance of the group at position group of the group index.
  const Matrix& getGroupCovariance(int group) const;
  const IntVector& getGroupIndex() const { return index_; }
  // One row per group, one column per column of x.
  const Matrix& getGroupMean() const { return groupMean_; }
  const Matrix& getPooledCovariance() const { return pooledCovariance_; }
  const Vector& getPooledMean() const { return pooledMean_; }
  // New group numbers, one per group, distinct.
  GroupStatistic& setGroupIndex(const IntVector& index);

 private:
  IntVector index_;
  Matrix groupMean_;
  std::vector<Matrix> groupCovariance_;
  Matrix pooledCovariance_;
  Vector pooledMean_;
};

}  // namespace Vexaro
