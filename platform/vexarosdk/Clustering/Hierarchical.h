#pragma once
// Agglomerative clustering by the nearest-neighbour chain over Euclidean
// distances, with single, complete, group-average or Ward linkage. The
// model keeps the whole merging history and cuts it at any number of
// clusters.

#include "platform/pellum/UtilAlgebra.h"
#include "platform/vexarosdk/Clustering/Dendrogram.h"
#include "platform/vexarosdk/Clustering/FittedClusters.h"

namespace Vexaro::Clustering::Hierarchical {

enum class LinkageType { Single, Complete, Average, Ward };
// What the rows of the fitted frame are; the library clusters raw data only.
enum InputType : int { RawData = 0 };

// One merge: the two clusters (numbered as in the merging history: points
// 0..n-1, then n + merge index) and the height at which they join.
struct Merge {
  int first;
  int second;
  double height;
};

class Model : public FittedClusters {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // merges in increasing height; numClusters at least 1.
  Model(StringVector colNames, Points points, std::vector<Merge> merges, int numClusters);

  // The cluster numbers of the fitted rows.
  DataFrame predict() const;
  Model& setNumClusters(int count);
  int getNumClusters() const { return numClusters_; }
  // Columns "first", "second" (1-based, as above) and "height".
  DataFrame getMergingHistory() const;
  // The leaves the dendrogram shows: 0 (the default) for every point.
  Model& setNumDendrogramLeaves(int count);
  int getNumDendrogramLeaves() const { return numLeaves_; }
  Dendrogram dendrogram() const;

 private:
  WString modelJSON() const override;
  // A center-based ClusteringModel of the clusters' centres, as the JSON
  // document holds them for scoring.
  WString modelPMML() const override;
  std::vector<Merge> merges_;
  int numClusters_;
  int numLeaves_ = 0;
};

class Estimator : public Unsupervised::Clustering::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& data);
  std::shared_ptr<Unsupervised::Clustering::Clusterable> fit(const DataFrame& data) const override;

  LinkageType getLinkage() const { return linkage_; }
  // A value outside the four linkages throws.
  Estimator& setLinkage(LinkageType linkage);
  // The clustering measures Euclidean distances only; another value throws.
  DissimilarityType getDissimilarity() const { return Euclidean; }
  Estimator& setDissimilarity(DissimilarityType dissimilarity);
  InputType getInputType() const { return RawData; }
  // A value other than raw data throws.
  Estimator& setInputType(InputType inputType);
  static WString getDissimilarityString(DissimilarityType dissimilarity);
  Estimator& setNumClusters(int count) {
    numClusters_ = count;
    return *this;
  }
  static WString getLinkageString(LinkageType linkage);
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  Model fitted(const DataFrame& data) const;

  LinkageType linkage_ = LinkageType::Ward;
  int numClusters_ = 2;
};

}  // namespace Vexaro::Clustering::Hierarchical
