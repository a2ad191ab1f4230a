#pragma once
// One-hot encoding: every text column becomes one integer column per
// category seen in training (in order of first appearance), named
// "column_category", 1 where the row holds the category and 0 elsewhere.
// Numeric columns pass through, but for the categorical features named or
// given by position, which are encoded by their values' texts. A category
// not seen in training throws.

#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/FitSettings.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <vector>

namespace Vexaro::OneHotEncoder {

class Model : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // A model without columns, to be given its categories.
  Model() = default;
  // categories[column]: empty for a numeric column, passed through.
  Model(StringVector colNames, std::vector<StringVector> categories,
        CategoricalFeatures categorical = {});
  DataFrame getCategoricalFeaturesInfo() const { return categorical_.info(); }
  const StringVector& getCategoricalFeaturesNames() const { return categorical_.getNames(); }
  const IntVector& getCategoricalFeaturesOffsets() const { return categorical_.getOffsets(); }

  DataFrame transform(const DataFrame& data) const override;
  StringVector getColNames() const { return colNames_; }
  StringVector getIndexColNames() const { return {}; }
  // The categories of a column, in the order of its output columns; a
  // column not yet in the model is added. An empty list or a repeated
  // category throws.
  Model& setCategories(const WString& colName, const StringVector& categories);
  // Per encoded column, named after it: "category".
  DataFrameVector toDataFrameVector() const;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;

  StringVector colNames_;
  std::vector<StringVector> categories_;
  CategoricalFeatures categorical_;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X) const;
  using Unsupervised::Estimatable::fit;
  DataFrame getCategoricalFeaturesInfo() const { return categorical_.info(); }
  const StringVector& getCategoricalFeaturesNames() const { return categorical_.getNames(); }
  const IntVector& getCategoricalFeaturesOffsets() const { return categorical_.getOffsets(); }
  Estimator& setCategoricalFeaturesNames(const StringVector& names) {
    categorical_.setNames(names);
    return *this;
  }
  // A negative position throws.
  Estimator& setCategoricalFeaturesOffsets(const IntVector& offsets) {
    categorical_.setOffsets(offsets);
    return *this;
  }
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;

  CategoricalFeatures categorical_;
};

}  // namespace Vexaro::OneHotEncoder
