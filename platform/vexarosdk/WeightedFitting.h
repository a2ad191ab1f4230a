#pragma once
// A classifier estimator that fits rows with weights (each row counting as
// its weight; the weights sum to the row count), as boosting reweights
// its rows. Boosting draws a weighted resample for the others.

#include "platform/vexarosdk/Supervised.h"

#include <memory>
#include <vector>

namespace Vexaro {

class WeightedFitting {
 public:
  virtual ~WeightedFitting() = default;
  virtual std::shared_ptr<Supervised::Modelable> weightedFit(
      const DataFrame& X, const DataFrameColumn& y, const std::vector<double>& weights) const = 0;
};

}  // namespace Vexaro
