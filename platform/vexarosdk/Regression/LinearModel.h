#pragma once
// Least-squares linear regression (LAPACK's QR), with an intercept
// unless "fitIntercept" is false, optionally weighted per row. Collinear
// columns throw. The model keeps what its reports need: the unscaled
// covariance (X'WX)^-1, the sums of squares and the degrees of freedom.

#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/Vector.h"
#include "platform/vexarosdk/FitSettings.h"
#include "platform/vexarosdk/Supervised.h"

#include <vector>

namespace Vexaro::Regression::LinearModel {

// What a least-squares fit leaves beside its coefficients.
struct LinearFit {
  StringVector colNames;
  WString targetName;
  bool hasIntercept = true;
  // The intercept (when fitted) first, then one per column.
  std::vector<double> coefficients;
  // (X'WX)^-1, row-major, one row per coefficient.
  std::vector<double> unscaledCovariance;
  double sse = 0.0;  // residual sum of squares
  double sst = 0.0;  // total sum of squares (about the mean with an intercept)
  std::size_t rows = 0;
};

// "predictor", "tolerance" and "VIF" of each named column of X among the
// others (each regressed on the rest with an intercept).
DataFrame varianceInflation(const DataFrame& X, const StringVector& colNames);

class Model : public Supervised::Modelable, public DataFrameVectorExportable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  explicit Model(LinearFit fit);
  // A model read from a document: coefficients without fit statistics, so
  // its statistical reports throw.
  Model(StringVector colNames, bool hasIntercept, double intercept,
        const std::vector<double>& slopes);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return false; }
  // Columns "term" ("(Intercept)" when fitted, then the column names) and
  // "coefficient".
  DataFrame coefficients() const override;
  WString toKelvo() const override;
  void fromKelvoString(const WString&) override {}
  WString toString() const override { return FittedModel::toString(); }
  // The coefficients, their detail, the analysis of variance and the
  // covariance, in that order.
  DataFrameVector toDataFrameVector() const override;

  const StringVector& getColNames() const { return fit_.colNames; }
  const StringVector& getIndexColNames() const { return indexColNames_; }
  const IntVector& getCategoricalFeaturesOffsets() const { return categoricalOffsets_; }
  const StringVector& getCategoricalFeaturesNames() const { return categoricalNames_; }
  // The frame's columns that the model takes as categorical (none: the
  // model is fitted on numeric columns only).
  StringVector getCategoricalFeaturesNames(const DataFrame& X) const;
  DataFrame getCategoricalFeaturesInfo() const;
  double getIntercept() const { return fit_.hasIntercept ? fit_.coefficients[0] : 0.0; }
  std::vector<double> getSlopes() const;

  DataFrame getCoefficients() const { return coefficients(); }
  // "term", "coefficient", "standardError", "tStatistic", "pValue",
  // "lower95", "upper95".
  DataFrame getDetailedCoefficients() const;
  // Rows "Regression", "Residual", "Total"; "df", "sumOfSquares",
  // "meanSquare", "F", "pValue" (NaN where a row has none).
  DataFrame getANOVA() const;
  // "term" and one column per term: s^2 (X'WX)^-1.
  DataFrame getVarianceCovariance() const;
  // "predictor" and "status": every column the fit kept ("included").
  DataFrame getPredictorScreeningInfo() const;
  // The fit over data (the predictors and the target column by its
  // training name): "statistic" and "value" rows r2, adjustedR2,
  // standardError, F, pValue, rows.
  DataFrame getRegressionSummary(const DataFrame& data) const;
  // Per row of data (predictors and target): "leverage", "residual",
  // "studentizedResidual", "deletedStudentizedResidual", "cooksDistance".
  DataFrame getInfluenceDiagnostics(const DataFrame& data) const;
  // "predictor", "tolerance" and "VIF" of each column among the others of X.
  DataFrame getMulticollinearityDiagnostics(const DataFrame& X) const;
  // Per row: "actual", "predicted", "residual", "standardizedResidual".
  DataFrame getDetailedResiduals(const DataFrame& X, const DataFrame& Y) const;
  // Per row of X: "predicted", "standardError" of the mean, the 95%
  // confidence bounds "confidenceLower"/"confidenceUpper" and prediction
  // bounds "predictionLower"/"predictionUpper".
  DataFrame getTrainingIntervals(const DataFrame& X);
  // The same for new rows, with "actual" from Y's first column.
  DataFrame getNewIntervals(const DataFrame& X, const DataFrame& Y);
  // The share of the largest QR diagonal below which a column counts as
  // dependent on the others.
  double getEntranceTolerance() const;

 private:
  WString modelPMML() const override;
  WString modelJSON() const override;
  // Rows of X in the model's column order, with the intercept's 1 first.
  std::vector<std::vector<double>> designRows(const DataFrame& X) const;
  // "(Intercept)" when fitted, then the column names.
  StringVector terms() const;
  double residualVariance() const;
  std::size_t residualDegrees() const;
  // x' (X'WX)^-1 x.
  double leverage(const std::vector<double>& row) const;

  LinearFit fit_;
  StringVector indexColNames_;
  IntVector categoricalOffsets_;
  StringVector categoricalNames_;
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
  // Row weights of the fit (empty: all 1); each must be positive and
  // finite, one per training row.
  const Vector& getWeights() const { return weights_.get(); }
  Estimator& setWeights(const Vector& weights) {
    weights_.set(weights);
    return *this;
  }
  // Categorical columns by name or by position; the fit refuses them
  // (numeric predictors only).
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

  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X,
                                                      const DataFrameColumn& y) const override;

  bool fitIntercept_ = true;
  RowWeights weights_;
  CategoricalFeatures categorical_;
};

}  // namespace Vexaro::Regression::LinearModel
