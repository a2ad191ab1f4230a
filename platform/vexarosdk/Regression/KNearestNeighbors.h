#pragma once
// k-nearest-neighbour regression: the prediction is the mean of the k
// nearest training rows' targets, each weighted by its row weight and, under
// inverse-distance weighting, by the inverse of its distance (rows at
// distance 0 then take all the weight). kSearch picks the k with the
// smallest mean squared error, by leave-one-out on the training rows or on
// given data.

#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/DataFrameVectorExportable.h"
#include "platform/pellum/Vector.h"
#include "platform/vexarosdk/FitSettings.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/NeighbourSearch.h"
#include "platform/vexarosdk/Supervised.h"

namespace Vexaro::Regression::KNearestNeighbors {

using ::Vexaro::KNearestNeighbors::SearchSettings;
using ::Vexaro::KNearestNeighbors::WeightingScheme;

class Model : public Supervised::Modelable, public DataFrameVectorExportable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // rowWeights: one per training row (all 1 when empty).
  Model(StringVector colNames, NumericRows training, std::vector<double> targets,
        std::vector<double> rowWeights, SearchSettings settings);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return false; }
  const StringVector& getColNames() const { return colNames_; }
  const StringVector& getIndexColNames() const { return indexColNames_; }
  WString toString() const override { return FittedModel::toString(); }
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
  // "k" and "meanSquaredError" of the last search (empty before one).
  DataFrame getSearchLog() const { return searchLog_; }
  // Tries k = 1 .. the current k and keeps the one with the smallest mean
  // squared error (on equal errors the smaller k): by leave-one-out over
  // the training rows, or on the rows of X with the targets of y.
  Model& kSearch();
  Model& kSearch(const DataFrame& X, const DataFrameColumn& y);
  Model& kSearch(const DataFrame& X, const DataFrame& Y);

  // The search settings.
  WString toKelvo() const override;
  // Reads the search settings as the setters check them.
  void fromKelvoString(const WString& text) override;

 private:
  WString modelJSON() const override;
  // A NearestNeighborModel; a model with row weights or ties included
  // throws Unsupported.
  WString modelPMML() const override;
  double prediction(const std::vector<Neighbour>& neighbours, std::size_t k) const;
  // Mean squared error of each k = 1 .. current k over neighbour lists and
  // the true targets; the best k becomes the model's.
  void chooseK(const std::vector<std::vector<Neighbour>>& neighbours,
               const std::vector<double>& truth);

  StringVector colNames_;
  StringVector indexColNames_;
  NumericRows training_;
  std::vector<double> targets_;
  std::vector<double> rowWeights_;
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
  WString toKelvo() const override;
  // Settings: "numNeighbors" (5), "includeTies" (false), "stable" (true),
  // "weightingScheme" (0) and "weights".
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X,
                                                      const DataFrameColumn& y) const override;

  SearchSettings settings_;
  RowWeights weights_;
};

}  // namespace Vexaro::Regression::KNearestNeighbors
