/*
 * Computes the tables that describe a k-means fit, and checks the counts that steer one. The
 * tables are worked out on each call from the fitted points, their cluster numbers and the centres
 * derived from both, so nothing is cached. Cluster numbers start at 1 while centres are indexed
 * from 0, and the code shifts between the two.
 */
#include "platform/vexarosdk/Clustering/KMeans.h"

#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <cmath>

namespace Vexaro::Clustering::KMeans {
namespace {

// Columns named 1, 2, ... of each point's distance from each centre.
DataFrame distanceColumns(const Points& points, const Points& centres) {
  DataFrame frame;
  for (std::size_t c = 0; c < centres.size(); ++c) {
    std::vector<double> distances;
    for (const std::vector<double>& point : points)
      distances.push_back(std::sqrt(squaredDistance(point, centres[c])));
    frame.append(DataFrameColumn(std::to_wstring(c + 1), Vector(std::move(distances))));
  }
  return frame;
}

}  // namespace

Model::Model(StringVector colNames, Points points, std::vector<int> clusters, Search search)
    : FittedClusters(std::move(colNames), std::move(points), std::move(clusters)),
      search_(std::move(search)) {}

DataFrameVector Model::getRandomCentersSummary() const {
  DataFrameVector frames;
  for (const std::vector<int>& clusters : search_.startClusters) {
    // A temporary model with the clusters of one start lets the ordinary summary and centres be
    // reused. Its Search is empty because neither of them reads it.
    const Model start(getColNames(), fittedPoints(), clusters, {});
    DataFrame frame = start.getClustersSummary();
    const DataFrame centres = start.getClusterCenters();
    // Inserting at col + 1 keeps "cluster" first and pushes "size" and "withinSS" right: two
    // coordinates land at 1 and 2, and "size" moves to 3.
    for (std::size_t col = 0; col < centres.getNumCols(); ++col)
      frame.insert(col + 1, centres(Util::all, col));
    frames.push_back(std::move(frame));
  }
  return frames;
}

bool Model::getIsConverged() const {
  // One more assignment step, compared number by number; a single row that would move makes this
  // false.
  return nearestCentres(fittedPoints(), centres()) == fittedClusters();
}

DataFrame Model::getClustersSummary() const {
  const Points means = centres();
  std::vector<int> numbers;
  std::vector<int> sizes(means.size(), 0);
  std::vector<double> within(means.size(), 0.0);
  for (std::size_t row = 0; row < fittedPoints().size(); ++row) {
    const auto cluster = static_cast<std::size_t>(fittedClusters()[row] - 1);
    ++sizes[cluster];
    within[cluster] += squaredDistance(fittedPoints()[row], means[cluster]);
  }
  for (std::size_t c = 0; c < means.size(); ++c) numbers.push_back(static_cast<int>(c + 1));
  DataFrame frame;
  frame.append(DataFrameColumn(L"cluster", IntVector(std::move(numbers))));
  frame.append(DataFrameColumn(L"size", IntVector(std::move(sizes))));
  frame.append(DataFrameColumn(L"withinSS", Vector(std::move(within))));
  return frame;
}

DataFrame Model::getFittingMetrics() const {
  const Points& points = fittedPoints();
  // With every row in cluster 1, the within sum is the spread around the overall mean.
  const double total = totalWithinSS(points, std::vector<int>(points.size(), 1));
  const double within = totalWithinSS(points, fittedClusters());
  DataFrame frame;
  frame.append(DataFrameColumn(L"totalSS", Vector{total}));
  frame.append(DataFrameColumn(L"withinSS", Vector{within}));
  // Values 0, 2, 10, 12 in clusters 1, 1, 2, 2 give a total of 104 and a within sum of 4, which
  // leaves 100 between the clusters.
  frame.append(DataFrameColumn(L"betweenSS", Vector{total - within}));
  frame.append(DataFrameColumn(L"silhouette", Vector{meanSilhouette(points, fittedClusters())}));
  return frame;
}

DataFrame Model::getInterClusterDistances() const {
  const Points means = centres();
  std::vector<int> numbers;
  for (std::size_t c = 0; c < means.size(); ++c) numbers.push_back(static_cast<int>(c + 1));
  DataFrame frame;
  frame.append(DataFrameColumn(L"cluster", IntVector(std::move(numbers))));
  // Measuring the centres against themselves gives a symmetric table with a zero diagonal.
  const DataFrame distances = distanceColumns(means, means);
  for (std::size_t c = 0; c < distances.getNumCols(); ++c) frame.append(distances(Util::all, c));
  return frame;
}

DataFrame Model::getRecordToClusterDistance(const DataFrame& data) const {
  // The fitted column names are passed on because each coordinate of a row is compared with the
  // same coordinate of the centres.
  const NumericRows rows = numericRows(modelColumns(data, getColNames()), "data to cluster");
  return distanceColumns(pointsOfRows(rows), centres());
}

Estimator& Estimator::setMaxIterations(int count) {
  // Throws before storing, so a rejected count keeps the earlier setting.
  if (count < 1) throwBadModelInput("The maximum number of iterations must be at least 1.");
  maxIterations_ = count;
  return *this;
}

Estimator& Estimator::setNumStarts(int count) {
  if (count < 1) throwBadModelInput("The number of starts must be at least 1.");
  numStarts_ = count;
  return *this;
}

}  // namespace Vexaro::Clustering::KMeans
