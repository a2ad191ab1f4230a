#pragma once
// Unsupervised learning: transformers, cluster models and forecasters with
// the estimators that fit them.

#include "platform/pellum/DataFrame.h"
#include "platform/vexarosdk/Configurable.h"

#include <memory>

namespace Vexaro {

class Transformable : public FittedModel {
 public:
  virtual DataFrame transform(const DataFrame& data) const = 0;
};

namespace Unsupervised {

class Estimatable : public Configurable, public Validatable {
 public:
  // The estimator fits X without fault.
  bool isValid(const DataFrame& X) const;
  using Validatable::isValid;
  // The class whose isValid overloads a concrete estimator keeps visible.
  using ValidityChecks = Estimatable;
  // An empty Y fits on X alone, else on X and Y's first column.
  std::shared_ptr<Transformable> fit(const DataFrame& X, const DataFrame& Y) const;

 private:
  virtual std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const = 0;
  virtual std::shared_ptr<Transformable> internal_fit(const DataFrame& X,
                                                      const DataFrameColumn& column) const;
};

namespace Clustering {

class Clusterable : public FittedModel {
 public:
  // The cluster numbers (from 1) of the rows the model was fitted on.
  virtual const std::vector<int>& fittedClusters() const = 0;
  // The centre of each cluster over the fitted columns.
  virtual DataFrame getClusterCenters() const = 0;
  // The fitted rows, one vector per row.
  virtual const std::vector<std::vector<double>>& fittedPoints() const = 0;
};

class Estimatable : public Configurable, public Validatable {
 public:
  // The estimator fits X without fault.
  bool isValid(const DataFrame& X) const;
  using Validatable::isValid;
  // The class whose isValid overloads a concrete estimator keeps visible.
  using ValidityChecks = Estimatable;
  virtual std::shared_ptr<Clusterable> fit(const DataFrame& X) const = 0;
};

}  // namespace Clustering
}  // namespace Unsupervised

namespace TimeSeries {

// A forecaster is also a transformer: transform gives its one-step fit of a
// series.
class Forecastable : public Transformable {
 public:
  virtual const std::vector<double>& forecasts() const = 0;
  virtual const std::vector<double>& fittedValues() const = 0;
};

class Estimatable : public Configurable, public Validatable {
 public:
  // The estimator fits X without fault.
  bool isValid(const DataFrame& X) const;
  using Validatable::isValid;
  // The class whose isValid overloads a concrete estimator keeps visible.
  using ValidityChecks = Estimatable;
  // Fits on the first column of X, the series in time order.
  virtual std::shared_ptr<Forecastable> fit(const DataFrame& X) const = 0;
};

}  // namespace TimeSeries

}  // namespace Vexaro
