#pragma once
// Gaussian discriminant analysis (LAPACK's Cholesky factor): each class a
// normal distribution with its own mean and, for linear analysis, the
// covariance pooled over the classes (divided by n - classes) or, for
// quadratic analysis ("quadratic"), its own covariance (divided by its
// n - 1). Priors are the classes' shares of the training rows. A singular
// covariance throws.

#include "platform/vexarosdk/Supervised.h"

#include <vector>

namespace Vexaro::Classification::DiscriminantAnalysis {

class Model : public Supervised::Modelable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // means[class] over the columns; covariances: one pooled matrix, or one
  // per class, each columns x columns. Throws on mismatched sizes and on
  // a covariance that is not positive definite.
  Model(StringVector colNames, StringVector classes, std::vector<double> priors,
        std::vector<std::vector<double>> means, std::vector<std::vector<double>> covariances);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return true; }
  DataFrame posteriorProbabilities(const DataFrame& features) const override;
  WString toKelvo() const override;
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;
  std::vector<std::vector<double>> posteriors(const DataFrame& features) const;

  StringVector colNames_;
  StringVector classes_;
  std::vector<double> priors_;
  std::vector<std::vector<double>> means_;
  std::vector<std::vector<double>> covariances_;
  std::vector<std::vector<double>> factors_;  // lower Cholesky factors of the covariances
  std::vector<double> logDeterminants_;
};

class Estimator : public Supervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X, const DataFrameColumn& y) const;
  using Supervised::Estimatable::fit;

  bool getQuadratic() const { return quadratic_; }
  Estimator& setQuadratic(bool quadratic) {
    quadratic_ = quadratic;
    return *this;
  }
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X, const DataFrameColumn& y) const override;

  bool quadratic_ = false;
};

}  // namespace Vexaro::Classification::DiscriminantAnalysis
