#pragma once
// Summaries of the columns of a frame, one row per column: "variable",
// "count" (present values), "missing", then for numeric columns "mean",
// "sd" (n - 1), "min", "q1", "median", "q3", "max" (quartiles interpolated
// between order statistics); these stay empty for text columns and for a
// numeric column without present values ("sd" also with one value). The
// summarizer needs no fitting.

#include "platform/vexarosdk/Unsupervised.h"

namespace Vexaro {

class Summarizer : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Summarizer)
  DataFrame transform(const DataFrame& data) const override;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString& text) override;

 private:
  WString modelJSON() const override;
};

}  // namespace Vexaro
