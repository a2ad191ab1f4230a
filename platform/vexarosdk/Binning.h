#pragma once
// Binning of numeric columns into "numBins" bins (5) by the "method"
// "equalInterval" (the default: equal widths from the training minimum to
// the maximum) or "equalCount" (breaks at the training quantiles, linear
// interpolation between order statistics). A value v falls into bin i
// (1-based) when break[i-1] < v <= break[i]; values at or below the first
// break fall into bin 1 and values above the last into the last bin. Text
// columns pass through and empty elements stay empty.

#include "platform/vexarosdk/Unsupervised.h"

#include <vector>

namespace Vexaro::Binning {

class Model : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // breaks[column]: numBins + 1 increasing breaks, or empty for a text
  // column.
  Model(StringVector colNames, std::vector<std::vector<double>> breaks);

  // The bin numbers as integer columns.
  DataFrame transform(const DataFrame& data) const override;
  // The number of bins of a numeric column; an unknown name throws.
  int getNumBins(const WString& colName) const;
  const std::vector<double>& getBreakPoints(const WString& colName) const;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;
  std::size_t columnIndex(const WString& colName) const;

  StringVector colNames_;
  std::vector<std::vector<double>> breaks_;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X) const;
  using Unsupervised::Estimatable::fit;
  WString toKelvo() const override;
  // "numBins" below 1 or an unknown "method" throws.
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;

  int numBins_ = 5;
  WString method_ = L"equalInterval";
};

}  // namespace Vexaro::Binning
