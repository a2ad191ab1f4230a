#pragma once
// Rescaling of numeric columns: "method" "standardize" (the default;
// centred on the mean, divided by the standard deviation with n - 1),
// "normalize" (from the minimum, divided by the range, so that the fitted
// rows span 0 to 1), "unitNormalize" (divided by the column's length) or
// "adjustedNormalize" (from the middle
// of the range, divided by half of it, so that the fitted rows span -1 to
// 1). A model names them by "technique" ("standardization",
// "normalization", "unit_normalization", "adjusted_normalization"); the
// length of unit normalization is the "normType" norm ("l2", the default:
// the square root of the sum of squares; "l1": the sum of absolute values;
// or the largest absolute value, MaxNorm). A
// constant column cannot be rescaled and throws. The standard deviation
// divides by n - correction (1 by default); excluded columns are left out of
// the fit.

#include "platform/pellum/MatrixTypes.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <vector>

namespace Vexaro::Scaler {

enum Technique : int { Standardize = 0, Normalize = 1, UnitNormalize = 2, AdjustedNormalize = 3 };

class Model : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // Each column's value v becomes (v - center) / scale; throws on
  // mismatched sizes or a scale that is not positive.
  Model(StringVector colNames, WString method, std::vector<double> centers,
        std::vector<double> scales);

  // The model's columns, rescaled, in the model's order.
  DataFrame transform(const DataFrame& data) const override;
  WString toKelvo() const override;
  void fromKelvoString(const WString&) override {}
  // The rescaling of each column, as a model's PMML inputs take it.
  PmmlNormalization normalization() const { return {colNames_, centers_, scales_, method_}; }
  StringVector getColNames() const { return colNames_; }
  StringVector getIndexColNames() const { return {}; }
  // Columns "variable", "shift" (the centre) and "scale".
  DataFrame getStatistics() const;
  // The scale and shift of a model column; another name throws.
  double getScale(const WString& colName) const;
  double getShift(const WString& colName) const;
  bool isScaled(const WString& colName) const;
  // Each column's value v becomes v x scale + center: transform undone.
  DataFrame reverseTransform(const DataFrame& data) const;

 private:
  WString modelJSON() const override;
  // The rescalings alone (normalizationPmml).
  WString modelPMML() const override { return normalizationPmml(normalization()); }
  std::size_t position(const WString& colName) const;
  DataFrame rescaled(const DataFrame& data,
                     double (*step)(double value, double center, double scale)) const;

  StringVector colNames_;
  WString method_;
  std::vector<double> centers_;
  std::vector<double> scales_;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X) const;
  using Unsupervised::Estimatable::fit;
  WString toKelvo() const override;
  // An unknown "method" or "technique" throws.
  void fromKelvoString(const WString& text) override;

  Technique getTechnique() const;
  // A value other than the four techniques throws.
  Estimator& setTechnique(Technique technique);
  NormType getNormType() const { return normType_; }
  // A value other than the three norms throws.
  Estimator& setNormType(NormType normType);
  double getCorrection() const { return correction_; }
  // A correction outside 0 and 1 throws.
  Estimator& setCorrection(double correction);
  StringVector getExcludedColumns() const { return excluded_; }
  Estimator& setExcludedColumns(const StringVector& colNames);

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;

  WString method_ = L"standardize";
  NormType normType_ = L2Norm;
  double correction_ = 1.0;
  StringVector excluded_;
};

}  // namespace Vexaro::Scaler
