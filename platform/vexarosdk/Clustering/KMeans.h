#pragma once
// k-means clustering with several starts, seeded: each start (OpenCV's
// k-means++ seeds) runs Lloyd's iterations on its own (LloydIterations.h)
// and the one of least within-cluster sum of squares is kept.

#include "platform/vexarosdk/Clustering/FittedClusters.h"

namespace Vexaro::Clustering::KMeans {

// How the fit was reached: the clusters of every start, numbered by first
// appearance, and the iterations of the kept one.
struct Search {
  std::vector<std::vector<int>> startClusters;
  int iterations = 0;
};

class Model : public FittedClusters {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  Model(StringVector colNames, Points points, std::vector<int> clusters, Search search);
  // The number of the nearest centre for each row.
  DataFrame predict(const DataFrame& data) const;
  // Columns "cluster", "size" and "withinSS" (squared distances from the
  // centre), one row per cluster.
  DataFrame getClustersSummary() const;
  // One row: "totalSS", "withinSS", "betweenSS" and "silhouette".
  DataFrame getFittingMetrics() const;
  // The Euclidean distances between the centres: column "cluster", then
  // one column per cluster named by its number.
  DataFrame getInterClusterDistances() const;
  // The Euclidean distance of each row of data from each centre, one
  // column per cluster named by its number.
  DataFrame getRecordToClusterDistance(const DataFrame& data) const;
  // One frame per start, in order: "cluster", the centre's coordinates,
  // "size" and "withinSS" of the clusters that start reached.
  DataFrameVector getRandomCentersSummary() const;
  // True when the fit is a fixed point of the k-means step: every fitted
  // row is nearest to the mean of its own cluster.
  bool getIsConverged() const;
  // The fewest iterations that reach the kept start's clusters.
  int getNumUsedIterations() const { return search_.iterations; }

 private:
  Search search_;

  WString modelJSON() const override;
  // A center-based ClusteringModel of the cluster means.
  WString modelPMML() const override;
};

class Estimator : public Unsupervised::Clustering::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  // By value; the shared form is the const fit of the interface.
  Model fit(const DataFrame& data);
  std::shared_ptr<Unsupervised::Clustering::Clusterable> fit(const DataFrame& data) const override;

  int getNumClusters() const { return numClusters_; }
  Estimator& setNumClusters(int count) {
    numClusters_ = count;
    return *this;
  }
  int getMaxIterations() const { return maxIterations_; }
  int getNumStarts() const { return numStarts_; }
  int getRandomSeed() const { return seed_; }
  // Counts below 1 throw.
  Estimator& setMaxIterations(int count);
  Estimator& setNumStarts(int count);
  Estimator& setRandomSeed(int seed) {
    seed_ = seed;
    return *this;
  }
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  Model fitted(const DataFrame& data) const;

  int numClusters_ = 2;
  int maxIterations_ = 100;
  int numStarts_ = 5;
  int seed_ = 12345;
};

}  // namespace Vexaro::Clustering::KMeans
