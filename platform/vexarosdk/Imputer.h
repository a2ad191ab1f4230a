#pragma once
// Imputation of missing values: an empty or non-finite element of a
// numeric column becomes the column's training "strategy" value, "mean"
// (the default) or "median" of its present values; an empty element of a
// text column becomes the column's most frequent training text (the first
// seen on equal counts). Numeric columns come out as numbers. A column
// without a present value cannot be imputed and throws.

#include "platform/vexarosdk/Unsupervised.h"

#include <vector>

namespace Vexaro::Imputer {

class Model : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // Per column: a finite number fill for a numeric column, else (NaN) the
  // text fill.
  Model(StringVector colNames, std::vector<double> numberFills, StringVector textFills);

  DataFrame transform(const DataFrame& data) const override;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;

  StringVector colNames_;
  std::vector<double> numberFills_;
  StringVector textFills_;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X) const;
  using Unsupervised::Estimatable::fit;
  WString toKelvo() const override;
  // An unknown "strategy" throws.
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;

  WString strategy_ = L"mean";
};

}  // namespace Vexaro::Imputer
