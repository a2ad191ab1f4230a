#include "platform/vexarosdk/Clustering/FittedClusters.h"

#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelDocument.h"

#include <algorithm>

namespace Vexaro::Clustering {

FittedClusters::FittedClusters(StringVector colNames, Points points, std::vector<int> clusters)
    : colNames_(std::move(colNames)), points_(std::move(points)), clusters_(std::move(clusters)) {}

int FittedClusters::getNumClusters() const {
  return clusters_.empty() ? 0 : *std::max_element(clusters_.begin(), clusters_.end());
}

DataFrame FittedClusters::getClusterCenters() const {
  const Points means = clusterMeans(points_, clusters_);
  DataFrame frame;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    std::vector<double> column;
    for (const std::vector<double>& mean : means) column.push_back(mean[col]);
    frame.append(DataFrameColumn(colNames_[col], Vector(std::move(column))));
  }
  return frame;
}

WString FittedClusters::clustersJSON(const WString& algorithm) const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::CLUSTERING, algorithm, getName(), getModelName(), colNames_);
  const Points means = clusterMeans(points_, clusters_);
  web::json::value centers = web::json::value::array(means.size());
  for (std::size_t c = 0; c < means.size(); ++c) centers[c] = jsonNumbers(means[c]);
  document["centers"] = centers;
  document["clusters"] = jsonNumbers(std::vector<double>(clusters_.begin(), clusters_.end()));
  return serializedDocument(document);
}

}  // namespace Vexaro::Clustering
