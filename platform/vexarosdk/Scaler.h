#pragma once
// Rescaling of numeric columns: "method" "standardize" (the default;
// centred on the mean, divided by the standard deviation with n - 1) or
// "normalize" (from the minimum, divided by the range, so that the fitted
// rows span 0 to 1). A constant column cannot be rescaled and throws.

#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <vector>

namespace Vexaro::Scaler {

class Model : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // Each column's value v becomes (v - center) / scale; throws on
  // mismatched sizes or a scale that is not positive.
  Model(StringVector colNames, WString method, std::vector<double> centers, std::vector<double> scales);

  // The model's columns, rescaled, in the model's order.
  DataFrame transform(const DataFrame& data) const override;
  WString toKelvo() const override;
  void fromKelvoString(const WString&) override {}
  // The rescaling of each column, as a model's PMML inputs take it.
  PmmlNormalization normalization() const { return {colNames_, centers_, scales_}; }

 private:
  WString modelJSON() const override;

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
  // An unknown "method" throws.
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;

  WString method_ = L"standardize";
};

}  // namespace Vexaro::Scaler
