#pragma once
// k-nearest-neighbour classification: each of the k nearest training rows
// votes for its class with its weight (1, or the inverse of its distance:
// rows at distance 0 then take all the vote), times its row weight, times
// the ratio of its class's prior to its training share. A class's
// probability is its share of the votes. kSearch picks the k with the
// fewest errors, by leave-one-out on the training rows or on given data.

#include "platform/pellum/Vector.h"
#include "platform/vexarosdk/Classification/ClassifierModel.h"
#include "platform/vexarosdk/FitSettings.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/NeighbourSearch.h"
#include "platform/vexarosdk/PriorProbabilities.h"

namespace Vexaro {
class KelvoSettings;
}

namespace Vexaro::Classification::KNearestNeighbors {

using ::Vexaro::KNearestNeighbors::SearchSettings;
using ::Vexaro::KNearestNeighbors::WeightingScheme;

class Model : public ClassifierModel {
 public:
  VEXARO_CLASSIFIER_AS(Model)
  // rowWeights: one per training row (all 1 when empty).
  Model(ClassifierFacts facts, NumericRows training, std::vector<int> labels,
        std::vector<double> rowWeights, SearchSettings settings);

  // The search log.
  DataFrameVector toDataFrameVector() const override { return {getSearchLog()}; }

  bool getIncludeTies() const { return settings_.includeTies; }
  Model& setIncludeTies(bool includeTies) {
    settings_.includeTies = includeTies;
    return *this;
  }
  int getNumNeighbors() const { return settings_.numNeighbors; }
  // k in [1, training rows].
  Model& setNumNeighbors(int k);
  bool getStable() const { return settings_.stable; }
  Model& setStable(bool stable) {
    settings_.stable = stable;
    return *this;
  }
  WeightingScheme getWeightingScheme() const { return settings_.weighting; }
  Model& setWeightingScheme(WeightingScheme scheme) {
    settings_.setWeighting(scheme);
    return *this;
  }
  // "k" and "errorRate" of the last search (empty before one).
  DataFrame getSearchLog() const { return searchLog_; }
  // Tries k = 1 .. the current k and keeps the one with the lowest error
  // rate (on equal rates the smaller): by leave-one-out over the training
  // rows, or on the rows of X with the classes of y.
  Model& kSearch();
  Model& kSearch(const DataFrame& X, const DataFrameColumn& y);
  Model& kSearch(const DataFrame& X, const DataFrame& Y);

 private:
  WString modelJSON() const override;
  // A NearestNeighborModel; a model with row weights, priors other than
  // the training shares, or ties included throws Unsupported.
  WString modelPMML() const override;
  // The search settings, read back as the setters check them.
  void writeSettings(web::json::value& document) const override { settings_.write(document); }
  void readSettings(const KelvoSettings& settings) override;
  std::vector<std::vector<double>> classProbabilities(const DataFrame& features) const override;
  // The class probabilities of one row from its nearest neighbours, the
  // first k of them and their ties when ties are included.
  std::vector<double> neighbourShares(const std::vector<Neighbour>& neighbours,
                                      std::size_t k) const;
  // Error rate of each k = 1 .. current k over neighbour lists and the
  // true classes; the best k becomes the model's.
  void chooseK(const std::vector<std::vector<Neighbour>>& neighbours,
               const std::vector<int>& truth);

  NumericRows training_;
  std::vector<int> labels_;  // per training row, into the classes
  std::vector<double> rowWeights_;
  std::vector<double> classFactors_;  // prior over training share, per class
  SearchSettings settings_;
  DataFrame searchLog_;
};

class Estimator : public Supervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X, const DataFrameColumn& y) const;
  // The target is Y's first column.
  Model fit(const DataFrame& X, const DataFrame& Y) const;
  using Supervised::Estimatable::fit;

  int getNumNeighbors() const { return settings_.numNeighbors; }
  // At least one.
  Estimator& setNumNeighbors(int k) {
    settings_.setNumNeighbors(k);
    return *this;
  }
  bool getIncludeTies() const { return settings_.includeTies; }
  Estimator& setIncludeTies(bool includeTies) {
    settings_.includeTies = includeTies;
    return *this;
  }
  bool getStable() const { return settings_.stable; }
  Estimator& setStable(bool stable) {
    settings_.stable = stable;
    return *this;
  }
  WeightingScheme getWeightingScheme() const { return settings_.weighting; }
  Estimator& setWeightingScheme(WeightingScheme scheme) {
    settings_.setWeighting(scheme);
    return *this;
  }
  const Vector& getWeights() const { return weights_.get(); }
  Estimator& setWeights(const Vector& weights) {
    weights_.set(weights);
    return *this;
  }
  VEXARO_PRIOR_PROBABILITIES_AS(Estimator)
  WString toKelvo() const override;
  // Settings: "numNeighbors" (5), "includeTies" (false), "stable" (true),
  // "weightingScheme" (0), "weights", "priorProbMethod" and "priorProbs".
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X,
                                                      const DataFrameColumn& y) const override;

  SearchSettings settings_;
  RowWeights weights_;
  PriorProbabilities priors_;
};

}  // namespace Vexaro::Classification::KNearestNeighbors
