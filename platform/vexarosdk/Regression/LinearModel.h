#pragma once
// Least-squares linear regression (LAPACK's QR), with an intercept
// unless "fitIntercept" is false. Collinear columns throw.

#include "platform/vexarosdk/Supervised.h"

#include <vector>

namespace Vexaro::Regression::LinearModel {

class Model : public Supervised::Modelable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  Model(StringVector colNames, bool hasIntercept, double intercept, std::vector<double> slopes);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return false; }
  // Columns "term" ("(Intercept)" when fitted, then the column names) and
  // "coefficient".
  DataFrame coefficients() const override;
  WString toKelvo() const override;
  void fromKelvoString(const WString&) override {}

  const StringVector& getColNames() const { return colNames_; }
  double getIntercept() const { return intercept_; }
  const std::vector<double>& getSlopes() const { return slopes_; }

 private:
  WString modelPMML() const override;
  WString modelJSON() const override;
  StringVector colNames_;
  bool hasIntercept_;
  double intercept_;
  std::vector<double> slopes_;
};

class Estimator : public Supervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X, const DataFrameColumn& y) const;
  Model fit(const DataFrame& X, const DataFrame& Y) const;
  using Supervised::Estimatable::fit;

  bool getFitIntercept() const { return fitIntercept_; }
  Estimator& setFitIntercept(bool fitIntercept) {
    fitIntercept_ = fitIntercept;
    return *this;
  }
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X, const DataFrameColumn& y) const override;

  bool fitIntercept_ = true;
};

}  // namespace Vexaro::Regression::LinearModel
