#pragma once
// How well a supervised model's predictions of X meet the actual targets.

#include "platform/vexarosdk/Supervised.h"

namespace Vexaro {

// The sums behind r2 and rmse: squared errors and squared deviations of
// the targets from their mean, over count rows (0 without a target).
struct FitErrors {
  double sse = 0.0;
  double sst = 0.0;
  double count = 0.0;
};

// Against Y's first column; an empty Y gives count 0.
FitErrors fitErrors(const Supervised::Modelable& model, const DataFrame& X, const DataFrame& Y);
// The texts of a column, one per row.
StringVector columnTexts(const DataFrameColumn& column);
// The share of rows whose predicted class is Y's first column's label.
double classificationAccuracy(const Supervised::Modelable& model, const DataFrame& X,
                              const DataFrame& Y);

}  // namespace Vexaro
