#pragma once
// Measures of a partition of points into clusters numbered from 1.

#include <vector>

namespace Vexaro::Clustering {

using Points = std::vector<std::vector<double>>;

// Labels renumbered 1, 2, ... in order of first appearance.
std::vector<int> numberedByFirstAppearance(const std::vector<int>& labels);
// The mean of each cluster's points, cluster 1 first.
Points clusterMeans(const Points& points, const std::vector<int>& clusters);
// The sum of squared distances of the points from their cluster's mean.
double totalWithinSS(const Points& points, const std::vector<int>& clusters);
// The mean silhouette width over the points (0 for a point alone in its
// cluster), with Euclidean distances.
double meanSilhouette(const Points& points, const std::vector<int>& clusters);
// The number (from 1) of each point's nearest centre, the first on ties.
std::vector<int> nearestCentres(const Points& points, const Points& centres);
double squaredDistance(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace Vexaro::Clustering
