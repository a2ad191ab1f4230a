#pragma once
// Imputation of missing values: an empty or non-finite element of a
// numeric column becomes the column's training "strategy" value, "mean"
// (the default) or "median" of its present values; an empty element of a
// text column becomes the column's most frequent training text (the first
// seen on equal counts). A column's own strategy may instead be the most
// frequent value, a constant placeholder, or the deletion of the rows that
// miss it; a model sets them by "imputationStrategy", rows of [column,
// word] with the words "mean", "median", "mode", "value" (the column's
// constant from "placeHolder", rows of [column, number or text]) and
// "delete_record". A column's own mean or median needs numbers, and a
// strategy for a column that the data do not hold throws. Numeric columns
// come out as numbers. A column without a present value cannot be imputed
// and throws.

#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/IntVector.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <map>
#include <vector>

namespace Vexaro::Imputer {

enum Strategy : int {
  MeanStrategy = 0,
  MedianStrategy = 1,
  MostFrequentStrategy = 2,
  ConstantStrategy = 3,
  DeleteRowStrategy = 4
};

class Model : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // Per column: a finite number fill for a numeric column, else (NaN) the
  // text fill; deleteRows: per column whether rows missing it are dropped
  // (none: no column).
  Model(StringVector colNames, std::vector<double> numberFills, StringVector textFills,
        std::vector<bool> deleteRows = {});

  DataFrame transform(const DataFrame& data) const override;
  StringVector getColNames() const { return colNames_; }
  StringVector getIndexColNames() const { return {}; }
  // The rows (from 0) that miss a value of a column whose rows are dropped.
  IntVector getRowIndexesToDelete(const DataFrame& data) const;
  // The rows that miss a value: of the column, or of any model column.
  IntVector getRowIndicesWithMissingValues(const DataFrameColumn& column) const;
  IntVector getRowIndicesWithMissingValues(const DataFrame& data) const;
  // A column's fill from now on (its rows no longer dropped): a number for
  // a numeric column, a text for a text column; an unknown column or the
  // other kind throws.
  Model& setImputation(const WString& colName, int value) {
    return setImputation(colName, static_cast<double>(value));
  }
  Model& setImputation(const WString& colName, double value);
  Model& setImputation(const WString& colName, const WString& value);
  // Back to the fills of the fit.
  void reset();
  // Throws unless every numeric column has a finite fill or drops rows.
  void validate() const;
  // Throws unless data holds the model's columns, numeric where the model
  // fills numbers.
  void validate(const DataFrame& data) const;
  // "column", "fill" (the number or text, or "deleteRow").
  DataFrame toDataFrame() const;
  DataFrameVector toDataFrameVector() const;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;

  std::size_t columnIndex(const WString& colName) const;
  // Rows of the model's columns that miss a value, over the columns chosen.
  IntVector missingRows(const DataFrame& data, bool deletingOnly) const;

  struct Fills {
    std::vector<double> numbers;
    StringVector texts;
    std::vector<bool> deleteRows;
  };
  StringVector colNames_;
  Fills fills_;
  Fills fitted_;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X) const;
  using Unsupervised::Estimatable::fit;
  // A column's own strategy, else the common one (mean or median).
  Strategy getImputationStrategy(const WString& colName) const;
  // A value outside the enumeration throws.
  Estimator& setImputationStrategy(const WString& colName, Strategy strategy);
  // The column's constant, its strategy then the constant.
  Estimator& setPlaceholder(const WString& colName, int value) {
    return setPlaceholder(colName, static_cast<double>(value));
  }
  Estimator& setPlaceholder(const WString& colName, double value);
  Estimator& setPlaceholder(const WString& colName, const WString& value);
  // "mean", "median", "mostFrequent", "constant", "deleteRow"; another
  // value throws.
  static WString getStrategyString(Strategy strategy);
  // "strategy", with "imputationStrategy" and "placeHolder" when set.
  WString toKelvo() const override;
  // An unknown "strategy" or strategy word throws, as do a "value" column
  // without its constant and a constant of a column of another strategy.
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;

  WString strategy_ = L"mean";
  std::map<WString, Strategy> strategies_;
  std::map<WString, double> numberPlaceholders_;
  std::map<WString, WString> textPlaceholders_;
};

}  // namespace Vexaro::Imputer
