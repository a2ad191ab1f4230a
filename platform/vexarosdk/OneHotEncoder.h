#pragma once
// One-hot encoding: every text column becomes one integer column per
// category seen in training (in order of first appearance), named
// "column_category", 1 where the row holds the category and 0 elsewhere.
// Numeric columns pass through. A category not seen in training throws.

#include "platform/vexarosdk/Unsupervised.h"

#include <vector>

namespace Vexaro::OneHotEncoder {

class Model : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // categories[column]: empty for a numeric column, passed through.
  Model(StringVector colNames, std::vector<StringVector> categories);

  DataFrame transform(const DataFrame& data) const override;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;

  StringVector colNames_;
  std::vector<StringVector> categories_;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X) const;
  using Unsupervised::Estimatable::fit;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;
};

}  // namespace Vexaro::OneHotEncoder
