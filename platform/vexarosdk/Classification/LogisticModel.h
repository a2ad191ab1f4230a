#pragma once
// Binary logistic regression with an intercept, fitted by Newton's method
// (LAPACK's Cholesky solve of each step). The second class in order of
// first appearance is the modelled event. Separated classes, which have no
// finite fit, throw.

#include "platform/vexarosdk/Supervised.h"

#include <vector>

namespace Vexaro::Classification::LogisticModel {

class Model : public Supervised::Modelable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // coefficients: the intercept, then one per column.
  Model(StringVector colNames, StringVector classes, std::vector<double> coefficients);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return true; }
  DataFrame posteriorProbabilities(const DataFrame& features) const override;
  // Columns "term" and "coefficient", the intercept first.
  DataFrame coefficients() const override;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;
  // A RegressionModel with logit normalization: the event's table, then
  // the reference class's zero table.
  WString modelPMML() const override;
  std::vector<double> eventProbabilities(const DataFrame& features) const;

  StringVector colNames_;
  StringVector classes_;
  std::vector<double> coefficients_;
};

class Estimator : public Supervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X, const DataFrameColumn& y) const;
  using Supervised::Estimatable::fit;
  WString toKelvo() const override;
  // Settings: "maxNumIterations" (100).
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X, const DataFrameColumn& y) const override;

  int maxIterations_ = 100;
};

}  // namespace Vexaro::Classification::LogisticModel
