#pragma once
// The part that every fitted cluster model shares: the fitted points, their
// cluster numbers from 1 and the column names.

#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/Clustering/ClusterMeasures.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/Unsupervised.h"

namespace Vexaro::Clustering {

// The rows of a numeric frame as points.
Points pointsOfRows(const NumericRows& rows);

class FittedClusters : public Unsupervised::Clustering::Clusterable {
 public:
  FittedClusters(StringVector colNames, Points points, std::vector<int> clusters);

  const std::vector<int>& fittedClusters() const override { return clusters_; }
  const Points& fittedPoints() const override { return points_; }
  DataFrame getClusterCenters() const override;
  // The cluster centres.
  DataFrameVector toDataFrameVector() const { return {getClusterCenters()}; }
  int getNumClusters() const;
  const StringVector& getColNames() const { return colNames_; }
  // A cluster model has no index columns.
  const StringVector& getIndexColNames() const;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 protected:
  void assignClusters(std::vector<int> clusters) { clusters_ = std::move(clusters); }
  // The centre of each cluster: the mean of its fitted points.
  virtual Points centres() const { return clusterMeans(points_, clusters_); }
  // The document of toJSON with "centers" and "clusters".
  WString clustersJSON(const WString& algorithm) const;

 private:
  StringVector colNames_;
  Points points_;
  std::vector<int> clusters_;
};

}  // namespace Vexaro::Clustering
