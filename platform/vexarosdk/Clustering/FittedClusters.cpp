/*
 * Holds what fitted cluster models share: the column names, the points and one cluster number per
 * point. The centres come from centres(), which a derived class can override, so the centre frame
 * and the JSON document follow whatever it supplies.
 */
#include "platform/vexarosdk/Clustering/FittedClusters.h"

#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelDocument.h"

#include <algorithm>

namespace Vexaro::Clustering {

Points pointsOfRows(const NumericRows& rows) {
  Points points(rows.rows, std::vector<double>(rows.cols));
  for (std::size_t row = 0; row < rows.rows; ++row) {
    for (std::size_t col = 0; col < rows.cols; ++col) points[row][col] = rows.at(row, col);
  }
  return points;
}

FittedClusters::FittedClusters(StringVector colNames, Points points, std::vector<int> clusters)
    : colNames_(std::move(colNames)), points_(std::move(points)), clusters_(std::move(clusters)) {}

int FittedClusters::getNumClusters() const {
  // The largest number equals the count only while the clusters are numbered from 1 without gaps.
  // The empty case is split off because max_element would then give an end iterator.
  return clusters_.empty() ? 0 : *std::max_element(clusters_.begin(), clusters_.end());
}

const StringVector& FittedClusters::getIndexColNames() const {
  // Static, so that the returned reference outlives the call.
  static const StringVector none;
  return none;
}

DataFrame FittedClusters::getClusterCenters() const {
  const Points means = centres();
  DataFrame frame;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    std::vector<double> column;
    // Turns the centres round: each becomes a row of the frame, so every centre needs a value for
    // each column name.
    for (const std::vector<double>& mean : means) column.push_back(mean[col]);
    frame.append(DataFrameColumn(colNames_[col], Vector(std::move(column))));
  }
  return frame;
}

WString FittedClusters::clustersJSON(const WString& algorithm) const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::CLUSTERING, algorithm, getName(), getModelName(), colNames_);
  const Points means = centres();
  document["centers"] = jsonNumberLists(means);
  // The cluster numbers are copied into doubles for jsonNumbers, in the order of the points.
  document["clusters"] = jsonNumbers(std::vector<double>(clusters_.begin(), clusters_.end()));
  return serializedDocument(document);
}

}  // namespace Vexaro::Clustering
