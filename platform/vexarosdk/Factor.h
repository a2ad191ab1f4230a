#pragma once
// Factor coding: every text column becomes an integer column of level
// codes, 1 for the first of the column's training levels in sorted order,
// 2 for the next and so on; numeric columns pass through and empty
// elements stay empty. A level not seen in training throws.

#include "platform/vexarosdk/Unsupervised.h"

#include <vector>

namespace Vexaro::Factor {

class Model : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // levels[column]: sorted, empty for a numeric column.
  Model(StringVector colNames, std::vector<StringVector> levels);

  DataFrame transform(const DataFrame& data) const override;
  // The sorted levels of a text column; an unknown name throws.
  const StringVector& getLevels(const WString& colName) const;
  const StringVector& getColNames() const { return colNames_; }
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;

  StringVector colNames_;
  std::vector<StringVector> levels_;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X) const;
  using Unsupervised::Estimatable::fit;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;
};

}  // namespace Vexaro::Factor
