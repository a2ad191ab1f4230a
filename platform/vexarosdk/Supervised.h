#pragma once
// Supervised learning: an estimator fits a model on features and a target
// column; the model predicts a target column for new features.

#include "platform/pellum/DataFrame.h"
#include "platform/vexarosdk/Configurable.h"

#include <memory>

namespace Vexaro::Supervised {

// The target column of a target frame: its first column; a frame without
// columns throws.
const DataFrameColumn& targetColumn(const DataFrame& Y);

class Modelable : public FittedModel {
 public:
  // One column named "predictions": numbers for a regressor, class labels
  // for a classifier.
  virtual DataFrame predict(const DataFrame& features) const = 0;
  virtual bool isClassifier() const = 0;
  // The model's own coefficient table, or an empty frame.
  virtual DataFrame coefficients() const { return {}; }
  // A classifier's class probabilities, one column per class; an empty
  // frame for a regressor.
  virtual DataFrame posteriorProbabilities(const DataFrame&) const { return {}; }
};

class Estimatable : public Configurable, public Validatable {
 public:
  // The estimator fits X and Y without fault.
  bool isValid(const DataFrame& X, const DataFrame& Y) const;
  bool isValid(const DataFrame& X, const DataFrameColumn& y) const;
  using Validatable::isValid;
  // The class whose isValid overloads a concrete estimator keeps visible.
  using ValidityChecks = Estimatable;
  // Fits on the training frames; the validation frames are checked for the
  // training columns when not empty. An empty trainY throws.
  std::shared_ptr<Modelable> fit(const DataFrame& trainX, const DataFrame& validX,
                                 const DataFrame& trainY, const DataFrame& validY) const;

 private:
  virtual std::shared_ptr<Modelable> internal_fit(const DataFrame& features,
                                                  const DataFrameColumn& target) const = 0;
  // The fit that also sees the validation frames (empty when not given);
  // only estimators that choose among models use them.
  virtual std::shared_ptr<Modelable> validated_fit(const DataFrame& features,
                                                   const DataFrameColumn& target, const DataFrame&,
                                                   const DataFrame&) const {
    return internal_fit(features, target);
  }
};

}  // namespace Vexaro::Supervised
