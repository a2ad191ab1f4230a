#pragma once
// Binary logistic regression, with an intercept unless "fitIntercept" is
// false, optionally weighted per row, fitted by Newton's method (LAPACK's
// Cholesky solve of each step). The event is the success class when one is
// set, else the second class in order of first appearance. Priors other
// than the training shares move the intercept by the log ratio of the
// prior odds to the training odds. Separated classes, which have no finite
// fit, throw.

#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/Vector.h"
#include "platform/vexarosdk/FitSettings.h"
#include "platform/vexarosdk/PriorProbabilities.h"
#include "platform/vexarosdk/Supervised.h"

#include <vector>

namespace Vexaro::Classification::LogisticModel {

class Model : public Supervised::Modelable, public DataFrameVectorExportable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // classes: the reference class, then the event. coefficients: the
  // intercept (when hasIntercept), then one per column.
  Model(StringVector colNames, StringVector classes, std::vector<double> coefficients,
        bool hasIntercept = true, WString targetName = L"", std::vector<double> priors = {});

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return true; }
  DataFrame posteriorProbabilities(const DataFrame& features) const override;
  DataFrame posteriorProbability(const DataFrame& features) const {
    return posteriorProbabilities(features);
  }
  // Columns "term" and "coefficient", the intercept first.
  DataFrame coefficients() const override;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}
  WString toString() const override { return FittedModel::toString(); }
  // The coefficients and their Wald table at the training columns' names.
  DataFrameVector toDataFrameVector() const override { return {coefficients()}; }
  // The model holds two classes and a coefficient per term.
  void validate() const;

  const StringVector& getColNames() const { return colNames_; }
  const StringVector& getIndexColNames() const { return indexColNames_; }
  const WString& getTargetColName() const { return targetName_; }
  // A row is the success class when its probability reaches the success
  // probability (0.5); the success class is the event unless set to the
  // other class.
  const WString& getSuccessClass() const { return successClass_; }
  double getSuccessProbability() const { return successProbability_; }
  // A class the model does not know throws.
  Model& setSuccessClass(const WString& className);
  // A probability outside (0, 1) throws.
  Model& setSuccessProbability(double probability);
  // "class" and "prior" of each class.
  DataFrame priorProbability() const;

  const IntVector& getCategoricalFeaturesOffsets() const { return categoricalOffsets_; }
  const StringVector& getCategoricalFeaturesNames() const { return categoricalNames_; }
  StringVector getCategoricalFeaturesNames(const DataFrame&) const { return {}; }
  DataFrame getCategoricalFeaturesInfo() const { return CategoricalFeatures().info(); }

  DataFrame getCoefficients() const { return coefficients(); }
  // "predictor" and "status": every column the fit kept ("included").
  DataFrame getPredictorScreeningInfo() const;
  // The pivot share below which the information matrix counts as singular.
  double getEntranceTolerance() const;
  // Wald statistics at the rows of X: "term", "coefficient",
  // "standardError", "z", "waldChiSquare", "pValue", "lower95", "upper95".
  DataFrame getDetailedCoefficients(const DataFrame& X) const;
  // "predictor", "tolerance", "VIF" of X's columns among the others.
  DataFrame getMulticollinearityDiagnostics(const DataFrame& X) const;
  // Over data (predictors and the target column by its training name):
  // "statistic" and "value" rows logLikelihood, deviance, nullDeviance,
  // AIC, pseudoR2 (McFadden), rows.
  DataFrame getRegressionSummary(const DataFrame& data) const;
  // The inverse of the information matrix at the rows of X: "term" and a
  // column per term.
  DataFrame getVarianceCovariance(const DataFrame& X) const;

 private:
  WString modelJSON() const override;
  // A RegressionModel with logit normalization: the event's table, then
  // the reference class's zero table.
  WString modelPMML() const override;
  std::vector<double> eventProbabilities(const DataFrame& features) const;
  StringVector terms() const;
  // Row-major inverse information matrix over the rows of X.
  std::vector<double> covariance(const DataFrame& X) const;

  StringVector colNames_;
  StringVector indexColNames_;
  StringVector classes_;
  std::vector<double> coefficients_;
  bool hasIntercept_;
  WString targetName_;
  std::vector<double> priors_;
  WString successClass_;
  double successProbability_ = 0.5;
  IntVector categoricalOffsets_;
  StringVector categoricalNames_;
};

class Estimator : public Supervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X, const DataFrameColumn& y) const;
  Model fit(const DataFrame& X, const DataFrame& Y) const;
  using Supervised::Estimatable::fit;
  WString toKelvo() const override;
  // Settings: "maxNumIterations" (100), "fitIntercept" (true),
  // "successClass", "weights", "priorProbMethod" and "priorProbs".
  void fromKelvoString(const WString& text) override;

  bool getFitIntercept() const { return fitIntercept_; }
  Estimator& setFitIntercept(bool fitIntercept) {
    fitIntercept_ = fitIntercept;
    return *this;
  }
  int getNumIterations() const { return maxIterations_; }
  // At least one.
  Estimator& setNumIterations(int iterations);
  const WString& getSuccessClass() const { return successClass_; }
  Estimator& setSuccessClass(const WString& className) {
    successClass_ = className;
    return *this;
  }
  const Vector& getWeights() const { return weights_.get(); }
  Estimator& setWeights(const Vector& weights) {
    weights_.set(weights);
    return *this;
  }
  VEXARO_PRIOR_PROBABILITIES_AS(Estimator)
  // Categorical columns by name or position; the fit refuses them (numeric
  // predictors only).
  const StringVector& getCategoricalFeaturesNames() const { return categorical_.getNames(); }
  const IntVector& getCategoricalFeaturesOffsets() const { return categorical_.getOffsets(); }
  Estimator& setCategoricalFeaturesNames(const StringVector& names) {
    categorical_.setNames(names);
    return *this;
  }
  Estimator& setCategoricalFeaturesOffsets(const IntVector& offsets) {
    categorical_.setOffsets(offsets);
    return *this;
  }
  DataFrame getCategoricalFeaturesInfo() const { return categorical_.info(); }

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X,
                                                      const DataFrameColumn& y) const override;

  int maxIterations_ = 100;
  bool fitIntercept_ = true;
  WString successClass_;
  RowWeights weights_;
  PriorProbabilities priors_;
  CategoricalFeatures categorical_;
};

}  // namespace Vexaro::Classification::LogisticModel
