#pragma once
// k-nearest-neighbour regression (OpenCV's brute-force search): the mean
// target of the k nearest training rows.

#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/Supervised.h"

namespace Vexaro::Regression::KNearestNeighbors {

class Model : public Supervised::Modelable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  Model(StringVector colNames, NumericRows training, std::vector<double> targets, int k);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return false; }
  WString toKelvo() const override;
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;
  // A NearestNeighborModel averaging the k nearest targets.
  WString modelPMML() const override;

  StringVector colNames_;
  NumericRows training_;
  std::vector<double> targets_;
  int k_;
};

class Estimator : public Supervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X, const DataFrameColumn& y) const;
  using Supervised::Estimatable::fit;

  int getNumNeighbors() const { return k_; }
  Estimator& setNumNeighbors(int k) {
    k_ = k;
    return *this;
  }
  WString toKelvo() const override;
  // Settings: "numNeighbors" (5).
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X, const DataFrameColumn& y) const override;

  int k_ = 5;
};

}  // namespace Vexaro::Regression::KNearestNeighbors
