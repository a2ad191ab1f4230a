#pragma once
// Gaussian discriminant analysis (LAPACK's Cholesky factor): each class a
// normal distribution with its own mean and, for linear analysis, the
// covariance pooled over the classes (divided by n - classes) or, for
// quadratic analysis ("quadratic"), its own covariance (divided by its
// n - 1). Priors are the classes' training shares unless the estimator's
// prior method says otherwise. A singular covariance throws.

#include "platform/vexarosdk/Classification/ClassifierModel.h"
#include "platform/vexarosdk/PriorProbabilities.h"

#include <vector>

namespace Vexaro::Classification::DiscriminantAnalysis {

class Model : public ClassifierModel {
 public:
  VEXARO_CLASSIFIER_AS(Model)
  // means[class] over the columns; covariances: one pooled matrix, or one
  // per class, each columns x columns. Throws on mismatched sizes and on
  // a covariance that is not positive definite.
  Model(ClassifierFacts facts, std::vector<std::vector<double>> means,
        std::vector<std::vector<double>> covariances);

  // The linear functions of a linear model; empty for a quadratic one.
  DataFrame coefficients() const override;
  // The linear functions of a linear model, or the quadratic ones.
  DataFrameVector toDataFrameVector() const override;
  // Column "term" ("constant", then the columns) and one column per class:
  // the constant log(prior) - m'S^-1 m / 2 and the coefficients S^-1 m of
  // the class's linear score. A quadratic model has none and throws.
  DataFrame getLinearDiscriminantFunctions() const;
  // One frame per class, named by it: column "term" ("constant", then the
  // columns), "linear" (the constant log(prior) - log|S| / 2 - m'S^-1 m / 2,
  // then S^-1 m) and one column per column of the data holding -S^-1 / 2
  // (0 in the constant row): score = constant + linear'x + x'Qx.
  DataFrameVector getQuadraticDiscriminantFunctions() const;

 private:
  WString modelJSON() const override;
  // A RegressionModel with one table per class (its linear function, and a
  // quadratic model's products of columns) and softmax normalization,
  // which gives the posteriors.
  WString modelPMML() const override;
  // "quadratic": what the model is (not read back).
  void writeSettings(web::json::value& document) const override;
  std::vector<std::vector<double>> classProbabilities(const DataFrame& features) const override;
  // S^-1 of the covariance in use for the class, row-major.
  std::vector<double> inverseCovariance(std::size_t whichCovariance) const;
  // S^-1 m of the class.
  std::vector<double> weightedMean(std::size_t classIndex) const;

  std::vector<std::vector<double>> means_;
  std::vector<std::vector<double>> covariances_;
  std::vector<std::vector<double>> factors_;  // lower Cholesky factors of the covariances
  std::vector<double> logDeterminants_;
};

class Estimator : public Supervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X, const DataFrameColumn& y) const;
  // The target is Y's first column.
  Model fit(const DataFrame& X, const DataFrame& Y) const;
  using Supervised::Estimatable::fit;

  bool getQuadratic() const { return quadratic_; }
  Estimator& setQuadratic(bool quadratic) {
    quadratic_ = quadratic;
    return *this;
  }
  VEXARO_PRIOR_PROBABILITIES_AS(Estimator)
  WString toKelvo() const override;
  // Settings: "quadratic" (false), "priorProbMethod" and "priorProbs".
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X,
                                                      const DataFrameColumn& y) const override;

  bool quadratic_ = false;
  PriorProbabilities priors_;
};

}  // namespace Vexaro::Classification::DiscriminantAnalysis
