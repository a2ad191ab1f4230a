#pragma once
// Binning of numeric columns into "numBins" bins (5) by the "method"
// "equalInterval" (the default: equal widths from the training minimum to
// the maximum) or "equalCount" (breaks at the training quantiles, linear
// interpolation between order statistics). With left-open intervals (the
// default) a value v falls into bin i (1-based) when break[i-1] < v <=
// break[i], with right-open ones when break[i-1] <= v < break[i]; values
// before the first bin fall into bin 1 and values after the last into the
// last bin. Text columns pass through and empty elements stay empty. A
// column's numBins, method and interval may be set by its name
// ("numBinsOf", "methodOf", "intervalOf": objects of names and values).

#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/RankParam.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <map>
#include <vector>

namespace Vexaro::Binning {

enum MethodType : int { EqualIntervalMethod = 0, EqualCountMethod = 1 };
enum IntervalType : int { LeftOpenInterval = 0, RightOpenInterval = 1 };
// What transform writes for a bin: its number, the middle of its breaks, or
// its rank value start + (number - 1) x step.
enum BinValueType : int { BinNumberValue = 0, BinMidValue = 1, BinRankValue = 2 };

class Model : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // breaks[column]: numBins + 1 increasing breaks, or empty for a text
  // column; intervals: one per column, or none for left-open ones.
  Model(StringVector colNames, std::vector<std::vector<double>> breaks,
        std::vector<IntervalType> intervals = {});

  // The bin values as columns: integers for bin numbers, else numbers.
  DataFrame transform(const DataFrame& data) const override;
  StringVector getColNames() const { return colNames_; }
  StringVector getIndexColNames() const { return {}; }
  // Columns "column" and "numBins", one row per numeric column.
  DataFrame getNumBins() const;
  // The number of bins of a numeric column; an unknown name throws.
  int getNumBins(const WString& colName) const;
  const std::vector<double>& getBreakPoints(const WString& colName) const;
  // One frame per numeric column, named after it, with its column
  // "breakPoints".
  DataFrameVector getBreakPoints() const;
  // One frame per numeric column: "bin", "lower", "upper", "count" of data.
  DataFrameVector getFrequencyTable(const DataFrame& data) const;
  BinValueType getBinValueOption(const WString& colName) const;
  // A value outside the enumeration throws.
  Model& setBinValueOption(const WString& colName, BinValueType option);
  RankParam getRank(const WString& colName) const;
  Model& setRank(const WString& colName, RankParam rank);
  DataFrameVector toDataFrameVector() const { return getBreakPoints(); }
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;
  // The bins as a PMML TransformationDictionary (discretizationPmml).
  WString modelPMML() const override;
  std::size_t columnIndex(const WString& colName) const;
  int binOf(std::size_t col, double value) const;

  StringVector colNames_;
  std::vector<std::vector<double>> breaks_;
  std::vector<IntervalType> intervals_;
  std::vector<BinValueType> binValues_;
  std::vector<RankParam> ranks_;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X) const;
  using Unsupervised::Estimatable::fit;
  // A column's settings: its own where set by name, else the common ones.
  int getNumBins(const WString& colName) const;
  // numBins below 1 throws.
  Estimator& setNumBins(const WString& colName, int numBins);
  MethodType getMethod(const WString& colName) const;
  // A value outside the enumeration throws.
  Estimator& setMethod(const WString& colName, MethodType method);
  IntervalType getInterval(const WString& colName) const;
  Estimator& setInterval(const WString& colName, IntervalType interval);
  WString toKelvo() const override;
  // "numBins" below 1 or an unknown "method" throws.
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;

  int numBins_ = 5;
  WString method_ = L"equalInterval";
  std::map<WString, double> numBinsOf_;
  std::map<WString, double> methodOf_;
  std::map<WString, double> intervalOf_;
};

}  // namespace Vexaro::Binning
