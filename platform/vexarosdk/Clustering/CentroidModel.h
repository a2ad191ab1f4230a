#pragma once
// Clusters known by their centres alone, as a cluster model's document
// gives them back: rows join the nearest centre.

#include "platform/vexarosdk/Clustering/FittedClusters.h"

namespace Vexaro::Clustering {

class CentroidModel : public FittedClusters {
 public:
  VEXARO_MODEL_NAMED_AS(CentroidModel)
  // At least one centre, each over the columns.
  CentroidModel(WString algorithm, StringVector colNames, Points centres);

  // The number of the nearest centre for each row.
  DataFrame predict(const DataFrame& data) const;
  // The same centres with the rows of data as the fitted points, each in
  // the cluster of its nearest centre.
  CentroidModel scored(const DataFrame& data) const;
  const WString& getAlgorithm() const { return algorithm_; }

 protected:
  Points centres() const override { return centres_; }

 private:
  CentroidModel(const CentroidModel& model, Points points, std::vector<int> clusters);
  WString modelJSON() const override;
  WString modelPMML() const override;
  Points rowsOf(const DataFrame& data) const;

  WString algorithm_;
  Points centres_;
};

}  // namespace Vexaro::Clustering
