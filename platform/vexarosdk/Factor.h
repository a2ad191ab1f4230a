#pragma once
// Factor coding: every text column becomes an integer column of level
// codes, the column's base index (1 unless set) for the first of its
// training levels in sorted order, one more for the next and so on; numeric
// columns pass through and empty elements stay empty. A level not seen in
// training throws, as does a code without a level when reversing.

#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/IntVector.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <map>
#include <vector>

namespace Vexaro::Factor {

class Model : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // A model without columns, to be given its levels.
  Model() = default;
  // levels[column]: sorted, empty for a numeric column; bases: one per
  // column, or none for all 1.
  Model(StringVector colNames, std::vector<StringVector> levels, std::vector<int> bases = {});

  DataFrame transform(const DataFrame& data) const override;
  // The codes of a text column of the model (by its name); an empty
  // element throws.
  IntVector transform(const DataFrameColumn& column) const;
  // The levels of the codes of the model's text columns.
  DataFrame reverseTransform(const DataFrame& data) const;
  StringVector reverseTransform(const DataFrameColumn& column) const;
  // The sorted levels of a text column; an unknown name throws.
  const StringVector& getLevels(const WString& colName) const;
  int getNumLevels(const WString& colName) const {
    return static_cast<int>(getLevels(colName).size());
  }
  // The levels of a column (sorted here); a column not yet in the model is
  // added. An empty list or a repeated level throws.
  Model& setLevels(const WString& colName, const StringVector& levels);
  int getBaseIndex(const WString& colName) const;
  Model& setBaseIndex(const WString& colName, int base);
  // Per text column, named after it: "level", "count" of data.
  DataFrameVector count(const DataFrame& data) const;
  // The count of each level of the column's model column.
  IntVector count(const DataFrameColumn& column) const;
  // Per text column, named after it: "level", "code".
  DataFrameVector toDataFrameVector() const;
  const StringVector& getColNames() const { return colNames_; }
  StringVector getIndexColNames() const { return {}; }
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;

  // The position of a text column; an unknown name throws.
  std::size_t textColumn(const WString& colName) const;
  int codeOf(std::size_t col, const WString& level) const;
  const WString& levelOf(std::size_t col, int code) const;

  StringVector colNames_;
  std::vector<StringVector> levels_;
  std::vector<int> bases_;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X) const;
  Model fit(const DataFrameColumn& column) const;
  using Unsupervised::Estimatable::fit;
  // A column's base index ("baseIndexOf"), 1 unless set.
  int getBaseIndex(const WString& colName) const;
  Estimator& setBaseIndex(const WString& colName, int base);
  WString toKelvo() const override;
  // A base index that is no whole number throws.
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;

  std::map<WString, double> baseIndexOf_;
};

}  // namespace Vexaro::Factor
