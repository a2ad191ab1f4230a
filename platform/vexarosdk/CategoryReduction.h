#pragma once
// Reduction of the categories of text columns: a column keeps its
// "numCategories" - 1 most frequent training categories (5 by default; ties
// in order of first appearance), coded 1, 2, ... by falling frequency, and
// every other training category joins the last code, shown as "Other".
// Numeric columns pass through and empty elements stay empty; a category
// not seen in training throws.

#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/IntVector.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <map>
#include <vector>

namespace Vexaro::CategoryReduction {

class Model : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  Model() = default;
  // mappings[column]: each training category's code, empty for a numeric
  // column; kept[column]: the kept categories by code.
  Model(StringVector colNames, std::vector<std::map<WString, int>> mappings,
        std::vector<StringVector> kept);

  DataFrame transform(const DataFrame& data) const override;
  // The codes of a text column of the model.
  IntVector transform(const DataFrameColumn& column) const;
  StringVector getColNames() const { return colNames_; }
  StringVector getIndexColNames() const { return {}; }
  // An unknown column or category throws.
  int getMapping(const WString& colName, const WString& category) const;
  // Codes from 1 to the column's "Other" code.
  Model& setMapping(const WString& colName, const WString& category, int code);
  // Per text column, named after it: "category", "code".
  DataFrameVector toDataFrameVector() const;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;
  std::size_t textColumn(const WString& colName) const;
  WString reduced(std::size_t col, int code) const;

  StringVector colNames_;
  std::vector<std::map<WString, int>> mappings_;
  std::vector<StringVector> kept_;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X) const;
  Model fit(const DataFrameColumn& column) const;
  using Unsupervised::Estimatable::fit;
  // A column's number of categories: its own where set, else the common one.
  int getNumCategories(const WString& colName) const;
  // Below 2 throws.
  Estimator& setNumCategories(const WString& colName, int numCategories);
  WString toKelvo() const override;
  // "numCategories" below 2 throws.
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;

  int numCategories_ = 5;
  std::map<WString, double> numCategoriesOf_;
};

}  // namespace Vexaro::CategoryReduction
