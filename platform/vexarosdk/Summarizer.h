#pragma once
// Summaries of the columns of a frame, one row per column: "variable",
// "count" (present values), "missing", then for numeric columns "mean",
// "sd" (n - 1), "min", "q1", "median", "q3", "max" (quartiles interpolated
// between order statistics); these stay empty for text columns and for a
// numeric column without present values ("sd" also with one value). The
// summarizer needs no fitting. Histograms split the range of a numeric
// column's present values into equal bins (10 unless set per column),
// each bin holding its lower bound, the last also its upper bound:
// columns "lower", "upper", "count".

#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <map>

namespace Vexaro {

class Summarizer : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Summarizer)
  DataFrame transform(const DataFrame& data) const override;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString& text) override;

  int getNumBins(const WString& colName) const;
  // A count below 1 throws.
  Summarizer& setNumBins(const WString& colName, int count);
  // A text column or one without present values throws.
  DataFrame histogram(const DataFrameColumn& column) const;
  // One histogram per numeric column; a frame without one throws.
  DataFrameVector histogram(const DataFrame& frame) const;

  // The summary table of transform; the percentiles, advanced summary and
  // six-sigma tables of the data library's utilities.
  static DataFrame summary(const DataFrameColumn& column);
  static DataFrame summary(const DataFrame& frame);
  static DataFrame percentiles(const DataFrameColumn& column);
  static DataFrame percentiles(const DataFrame& frame);
  static DataFrame advancedSummary(const DataFrameColumn& column, double lowerMultiple,
                                   double upperMultiple, double meanConfidence,
                                   double stdDeviationConfidence, double riskConfidence);
  static DataFrame advancedSummary(const DataFrame& frame, double lowerMultiple,
                                   double upperMultiple, double meanConfidence,
                                   double stdDeviationConfidence, double riskConfidence);
  static DataFrame sixSigma(const DataFrameColumn& column, double lowerLevel, double upperLevel,
                            double target, double k, double shift);
  static DataFrame sixSigma(const DataFrame& frame, double lowerLevel, double upperLevel,
                            double target, double k, double shift);

 private:
  WString modelJSON() const override;

  std::map<WString, int> numBins_;
};

}  // namespace Vexaro
