/*
 * Assigns rows to fixed centres and can carry the scored rows along as its fitted points. A model
 * built from centres starts without points or clusters; scored returns a new model that has them
 * and leaves this one unchanged. predict and scored both go through rowsOf and nearestCentres, so
 * they number the clusters alike.
 */
#include "platform/vexarosdk/Clustering/CentroidModel.h"

#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

namespace Vexaro::Clustering {

CentroidModel::CentroidModel(WString algorithm, StringVector colNames, Points centres)
    : FittedClusters(std::move(colNames), {}, {}),
      algorithm_(std::move(algorithm)),
      centres_(std::move(centres)) {
  // Reads the members, since the parameters have been moved from by now.
  bool consistent = !centres_.empty() && !getColNames().empty();
  for (const std::vector<double>& centre : centres_)
    consistent = consistent && centre.size() == getColNames().size();
  if (!consistent) throwBadModelInput("The cluster centres do not match the model's columns.");
}

CentroidModel::CentroidModel(const CentroidModel& model, Points points, std::vector<int> clusters)
    : FittedClusters(model.getColNames(), std::move(points), std::move(clusters)),
      algorithm_(model.algorithm_),
      centres_(model.centres_) {
  // The base constructor takes no names, so both are carried over here.
  setName(model.getName());
  setModelName(model.getModelName());
}

Points CentroidModel::rowsOf(const DataFrame& data) const {
  return pointsOfRows(numericRows(modelColumns(data, getColNames()), "data to cluster"));
}

DataFrame CentroidModel::predict(const DataFrame& data) const {
  return integerColumnFrame(L"clusters", nearestCentres(rowsOf(data), centres_));
}

CentroidModel CentroidModel::scored(const DataFrame& data) const {
  Points points = rowsOf(data);
  // The clusters must be computed before points is moved into the new model.
  std::vector<int> clusters = nearestCentres(points, centres_);
  return CentroidModel(*this, std::move(points), std::move(clusters));
}

WString CentroidModel::modelJSON() const { return clustersJSON(algorithm_); }

WString CentroidModel::modelPMML() const {
  return clusteringPmml(getModelName(), getColNames(), centres_);
}

}  // namespace Vexaro::Clustering
