#include "platform/vexarosdk/Clustering/LloydIterations.h"

#include "platform/lapack/Lapack.h"
#include "platform/vexarosdk/FitSteps.h"

#include <algorithm>
#include <limits>

namespace Vexaro::Clustering {
namespace {

// Rows whose distances to every centre one product gives: a block of
// 2048 rows and 16 centres keeps its 256 KiB of distances in the cache.
constexpr std::size_t kBlockRows = 2048;

// The centres as one array, centre after centre (a column each of a
// column-major cols x numClusters matrix).
using Centres = std::vector<double>;

// The sum of the squared differences of row from the centre.
double rowDistance(const NumericRows& rows, std::size_t row, const double* centre) {
  double sum = 0.0;
  for (std::size_t col = 0; col < rows.cols; ++col) {
    const double d = rows.at(row, col) - centre[col];
    sum += d * d;
  }
  return sum;
}

// The means of the clusters' rows. A cluster without rows takes, from the
// largest cluster (the first of the largest), the row farthest from that
// cluster's mean (of those equally far, the last); so no cluster is empty
// where there are at least as many rows as clusters.
Centres meansOfClusters(const NumericRows& rows, std::vector<int>& labels, std::size_t clusters) {
  const std::size_t cols = rows.cols;
  Centres sums(clusters * cols, 0.0);
  std::vector<std::size_t> counts(clusters, 0);
  for (std::size_t row = 0; row < rows.rows; ++row) ++counts[static_cast<std::size_t>(labels[row])];
  for (std::size_t col = 0; col < cols; ++col) {
    const double* column = rows.values.data() + col * rows.rows;
    for (std::size_t row = 0; row < rows.rows; ++row)
      sums[static_cast<std::size_t>(labels[row]) * cols + col] += column[row];
  }
  for (std::size_t empty = 0; empty < clusters; ++empty) {
    if (counts[empty] != 0) continue;
    const auto largest =
        static_cast<std::size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    std::vector<double> mean(sums.begin() + static_cast<std::ptrdiff_t>(largest * cols),
                             sums.begin() + static_cast<std::ptrdiff_t>((largest + 1) * cols));
    for (double& value : mean) value /= static_cast<double>(counts[largest]);
    double farthestDistance = -1.0;
    std::size_t farthest = 0;
    for (std::size_t row = 0; row < rows.rows; ++row) {
      if (static_cast<std::size_t>(labels[row]) != largest) continue;
      const double distance = rowDistance(rows, row, mean.data());
      if (distance >= farthestDistance) {
        farthestDistance = distance;
        farthest = row;
      }
    }
    labels[farthest] = static_cast<int>(empty);
    --counts[largest];
    ++counts[empty];
    for (std::size_t col = 0; col < cols; ++col) {
      const double value = rows.at(farthest, col);
      sums[largest * cols + col] -= value;
      sums[empty * cols + col] += value;
    }
  }
  for (std::size_t c = 0; c < clusters; ++c) {
    for (std::size_t col = 0; col < cols; ++col)
      sums[c * cols + col] /= static_cast<double>(counts[c]);
  }
  return sums;
}

// Gives each row the nearest centre (of equally near ones, the first).
// The distances of a block of rows, less each row's own |x|^2, which does
// not change which centre is nearest, are |c|^2 - 2 x.c.
class NearestCentres {
 public:
  NearestCentres(const NumericRows& rows, std::size_t clusters)
      : rows_(rows),
        clusters_(clusters),
        distances_(std::min(kBlockRows, rows.rows) * clusters),
        norms_(clusters) {}

  void assign(const Centres& centres, std::vector<int>& labels) {
    const std::size_t cols = rows_.cols;
    for (std::size_t c = 0; c < clusters_; ++c) {
      double norm = 0.0;
      for (std::size_t col = 0; col < cols; ++col)
        norm += centres[c * cols + col] * centres[c * cols + col];
      norms_[c] = norm;
    }
    for (std::size_t first = 0; first < rows_.rows; first += kBlockRows) {
      const std::size_t count = std::min(kBlockRows, rows_.rows - first);
      for (std::size_t c = 0; c < clusters_; ++c)
        std::fill_n(distances_.begin() + static_cast<std::ptrdiff_t>(c * count), count, norms_[c]);
      cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, static_cast<int>(count),
                  static_cast<int>(clusters_), static_cast<int>(cols), -2.0,
                  rows_.values.data() + first, static_cast<int>(rows_.rows), centres.data(),
                  static_cast<int>(cols), 1.0, distances_.data(), static_cast<int>(count));
      for (std::size_t i = 0; i < count; ++i) {
        double least = distances_[i];
        int nearest = 0;
        for (std::size_t c = 1; c < clusters_; ++c) {
          const double distance = distances_[c * count + i];
          if (distance < least) {
            least = distance;
            nearest = static_cast<int>(c);
          }
        }
        labels[first + i] = nearest;
      }
    }
  }

 private:
  const NumericRows& rows_;
  std::size_t clusters_;
  std::vector<double> distances_;  // count x clusters, column-major
  std::vector<double> norms_;
};

double withinSumOfSquares(const NumericRows& rows, const std::vector<int>& labels,
                          const Centres& centres) {
  double sum = 0.0;
  for (std::size_t row = 0; row < rows.rows; ++row)
    sum +=
        rowDistance(rows, row, centres.data() + static_cast<std::size_t>(labels[row]) * rows.cols);
  return sum;
}

}  // namespace

LloydFit lloydIterations(const NumericRows& rows, std::vector<int> firstLabels, int numClusters,
                         int iterationLimit) {
  const auto clusters = static_cast<std::size_t>(numClusters);
  LloydFit fit;
  fit.labels = std::move(firstLabels);
  // A limit of m iterations ends with the labels of the (m - 1)-th
  // assignment and their means: the first assignment is the start's.
  Centres centres = meansOfClusters(rows, fit.labels, clusters);
  NearestCentres nearest(rows, clusters);
  std::vector<int> labels(rows.rows);
  for (int limit = 3; limit <= iterationLimit; ++limit) {
    stopFitIfRequested();
    nearest.assign(centres, labels);
    Centres moved = meansOfClusters(rows, labels, clusters);
    fit.labels.swap(labels);
    if (moved == centres) break;
    centres = std::move(moved);
    fit.iterations = limit;
  }
  fit.withinSS = withinSumOfSquares(rows, fit.labels, centres);
  return fit;
}

}  // namespace Vexaro::Clustering
