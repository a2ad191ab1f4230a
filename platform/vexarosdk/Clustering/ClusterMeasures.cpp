/*
 * Numbers clusters, averages them and measures how tight and how separate they are. Cluster
 * numbers start at 1 and are used minus 1 as indexes, and the largest number sets how many
 * clusters there are. Labels of other kinds can first go through numberedByFirstAppearance, which
 * leaves no gaps.
 */
#include "platform/vexarosdk/Clustering/ClusterMeasures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vexaro::Clustering {

std::vector<int> numberedByFirstAppearance(const std::vector<int>& labels) {
  std::vector<int> seen;
  std::vector<int> numbered;
  numbered.reserve(labels.size());
  for (int label : labels) {
    auto found = std::find(seen.begin(), seen.end(), label);
    // insert may move the vector's storage, so found takes the iterator it returns. Labels 7, 3,
    // 7, 5 become 1, 2, 1, 3.
    if (found == seen.end()) found = seen.insert(seen.end(), label);
    numbered.push_back(static_cast<int>(found - seen.begin()) + 1);
  }
  return numbered;
}

// The length of a sets the loop, so b must have at least as many values.
double squaredDistance(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return sum;
}

std::vector<int> nearestCentres(const Points& points, const Points& centres) {
  std::vector<int> clusters;
  for (const std::vector<double>& point : points) {
    std::size_t nearest = 0;
    for (std::size_t c = 1; c < centres.size(); ++c) {
      // Squared distances order the centres as the distances would, without a root. The strict
      // comparison keeps the earlier centre on a tie.
      if (squaredDistance(point, centres[c]) < squaredDistance(point, centres[nearest]))
        nearest = c;
    }
    clusters.push_back(static_cast<int>(nearest) + 1);
  }
  return clusters;
}

Points clusterMeans(const Points& points, const std::vector<int>& clusters) {
  const int count = clusters.empty() ? 0 : *std::max_element(clusters.begin(), clusters.end());
  const std::size_t dims = points.empty() ? 0 : points.front().size();
  Points means(static_cast<std::size_t>(count), std::vector<double>(dims, 0.0));
  std::vector<double> sizes(static_cast<std::size_t>(count), 0.0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::size_t c = static_cast<std::size_t>(clusters[i] - 1);
    for (std::size_t d = 0; d < dims; ++d) means[c][d] += points[i][d];
    sizes[c] += 1.0;
  }
  for (std::size_t c = 0; c < means.size(); ++c) {
    // Every number up to the largest needs at least one point, as the sum is divided by the
    // cluster's size.
    for (double& value : means[c]) value /= sizes[c];
  }
  return means;
}

double totalWithinSS(const Points& points, const std::vector<int>& clusters) {
  const Points means = clusterMeans(points, clusters);
  double sum = 0.0;
  // For the points 0, 2 and 10 in clusters 1, 1 and 2 the means are 1 and 10, so the sum is 1 + 1
  // + 0 = 2.
  for (std::size_t i = 0; i < points.size(); ++i)
    sum += squaredDistance(points[i], means[clusters[i] - 1]);
  return sum;
}

double meanSilhouette(const Points& points, const std::vector<int>& clusters) {
  const int count = clusters.empty() ? 0 : *std::max_element(clusters.begin(), clusters.end());
  // With fewer than two clusters there is no other cluster to compare with. This also returns
  // before the division by the number of points when there are none.
  if (count < 2) return 0.0;
  double total = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::vector<double> sums(static_cast<std::size_t>(count), 0.0);
    std::vector<double> sizes(static_cast<std::size_t>(count), 0.0);
    for (std::size_t j = 0; j < points.size(); ++j) {
      if (j == i) continue;
      sums[clusters[j] - 1] += std::sqrt(squaredDistance(points[i], points[j]));
      sizes[clusters[j] - 1] += 1.0;
    }
    const std::size_t own = static_cast<std::size_t>(clusters[i] - 1);
    // The point itself was left out of sizes, so 0 means it is alone; it adds nothing to the total
    // but still counts in the final division.
    if (sizes[own] == 0.0) continue;
    const double a = sums[own] / sizes[own];
    double b = std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < sums.size(); ++c) {
      if (c != own && sizes[c] > 0.0) b = std::min(b, sums[c] / sizes[c]);
    }
    // a is the mean distance to the rest of the own cluster, b the smallest mean distance to
    // another. For 0, 2 and 10 in clusters 1, 1 and 2 the widths are (10 - 2) / 10 = 0.8, (8 - 2)
    // / 8 = 0.75 and 0, with a mean of about 0.52.
    total += (b - a) / std::max(a, b);
  }
  return total / static_cast<double>(points.size());
}

}  // namespace Vexaro::Clustering
