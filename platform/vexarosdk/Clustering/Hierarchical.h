#pragma once
// Agglomerative clustering over the dissimilarities of the rows (Euclidean
// distances, or the Jaccard or matching dissimilarities of rows of 0 and
// non-0 values) or over a given dissimilarity matrix (the frame's n rows of
// n values), with single, complete, group-average, Ward, centroid, median or
// McQuitty (weighted average) linkage, each by its Lance-Williams update;
// Ward, centroid and median treat the dissimilarities as Euclidean
// distances. The reducible linkages merge along the nearest-neighbour chain;
// centroid and median, whose heights may fall, merge the closest pair of
// all at each step. The model keeps the whole merging history and cuts it at
// any number of clusters.

#include "platform/pellum/UtilAlgebra.h"
#include "platform/vexarosdk/Clustering/Dendrogram.h"
#include "platform/vexarosdk/Clustering/FittedClusters.h"

namespace Vexaro::Clustering::Hierarchical {

enum class LinkageType { Single, Complete, Average, Ward, Centroid, Median, McQuitty };
// What the rows of the fitted frame are: points, or the rows of a symmetric
// dissimilarity matrix with a zero diagonal.
enum InputType : int { RawData = 0, DistanceMatrix = 1 };
// The dissimilarity of two points: the Euclidean distance; the Jaccard
// dissimilarity (of the columns where either is not 0, the share where only
// one is); the matching dissimilarity (the share of columns where one is 0
// and the other is not).
enum class Measure { Euclidean = 0, Jaccard = 1, Matching = 2 };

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
  // A value outside the seven linkages throws.
  Estimator& setLinkage(LinkageType linkage);
  // Of the library's distance types the clustering measures Euclidean
  // distances only; another value throws.
  DissimilarityType getDissimilarity() const { return Euclidean; }
  Estimator& setDissimilarity(DissimilarityType dissimilarity);
  Measure getMeasure() const { return measure_; }
  // A value outside the three measures throws.
  Estimator& setMeasure(Measure measure);
  InputType getInputType() const { return inputType_; }
  // A value outside the two input types throws.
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
  Measure measure_ = Measure::Euclidean;
  InputType inputType_ = RawData;
  int numClusters_ = 2;
};

}  // namespace Vexaro::Clustering::Hierarchical
