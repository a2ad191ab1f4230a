#pragma once
// k-nearest-neighbour classification (OpenCV's brute-force search, majority
// of the k nearest training rows).

#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/Supervised.h"

namespace Vexaro::Classification::KNearestNeighbors {

class Model : public Supervised::Modelable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  Model(StringVector colNames, NumericRows training, ClassLabels labels, int k);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return true; }
  // The share of the k neighbours in each class, one column per class.
  DataFrame posteriorProbabilities(const DataFrame& features) const override;
  WString toKelvo() const override;
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;
  // Per row of features, the neighbours' class indices.
  std::vector<std::vector<int>> neighbourClasses(const DataFrame& features) const;

  StringVector colNames_;
  NumericRows training_;
  ClassLabels labels_;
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
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X, const DataFrameColumn& y) const override;

  int k_ = 5;
};

}  // namespace Vexaro::Classification::KNearestNeighbors
