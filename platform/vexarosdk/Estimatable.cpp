/*
 * Turns the public fit and isValid calls of the estimators into the internal_fit and validated_fit
 * calls that do the work. A supervised fit first compares the shapes of its frames, then hands on
 * the first column of trainY; an unsupervised one picks its internal_fit by whether Y has a
 * column. An isValid here runs a real fit and reports whether it succeeded, so it costs as much as
 * fitting.
 */
#include "platform/vexarosdk/Supervised.h"
#include "platform/vexarosdk/Unsupervised.h"

#include "platform/vexarosdk/SdkErrors.h"

namespace Vexaro {

const DataFrameColumn& Supervised::targetColumn(const DataFrame& Y) {
  if (Y.getNumCols() == 0) throwBadModelInput("No target column to fit.");
  return Y(Util::all, std::size_t{0});
}

std::shared_ptr<Supervised::Modelable> Supervised::Estimatable::fit(const DataFrame& trainX,
                                                                    const DataFrame& validX,
                                                                    const DataFrame& trainY,
                                                                    const DataFrame& validY) const {
  if (trainX.empty()) throwBadModelInput("The training data is empty.");
  const DataFrameColumn& target = targetColumn(trainY);
  if (trainY.getNumRows() != trainX.getNumRows()) {
    throwBadModelInput("The target column and the training data differ in their number of rows.");
  }
  // An empty validX is allowed, and isValid passes one. Only the number of columns is compared,
  // not their names or order.
  if (!validX.empty() && validX.getNumCols() != trainX.getNumCols()) {
    throwBadModelInput("The validation data and the training data differ in their columns.");
  }
  // An empty validY passes even when validX has rows, so validated_fit must expect rows without a
  // target.
  if (!validY.empty() && validY.getNumRows() != validX.getNumRows()) {
    throwBadModelInput(
        "The validation target and the validation data differ in their number of rows.");
  }
  return validated_fit(trainX, target, validX, validY);
}

std::shared_ptr<Transformable> Unsupervised::Estimatable::fit(const DataFrame& X,
                                                              const DataFrame& Y) const {
  if (Y.getNumCols() == 0) return internal_fit(X);
  return internal_fit(X, Y(Util::all, std::size_t{0}));
}

// Drops the target and fits on X alone, so a Y given to such an estimator changes nothing.
std::shared_ptr<Transformable> Unsupervised::Estimatable::internal_fit(
    const DataFrame& X, const DataFrameColumn&) const {
  return internal_fit(X);
}

bool Supervised::Estimatable::isValid(const DataFrame& X, const DataFrame& Y) const {
  return succeeds([&] { fit(X, DataFrame(), Y, DataFrame()); });
}

bool Supervised::Estimatable::isValid(const DataFrame& X, const DataFrameColumn& y) const {
  return succeeds([&] { internal_fit(X, y); });
}

bool Unsupervised::Estimatable::isValid(const DataFrame& X) const {
  return succeeds([&] { fit(X, DataFrame()); });
}

bool Unsupervised::Clustering::Estimatable::isValid(const DataFrame& X) const {
  return succeeds([&] { fit(X); });
}

bool TimeSeries::Estimatable::isValid(const DataFrame& X) const {
  return succeeds([&] { fit(X); });
}

}  // namespace Vexaro
