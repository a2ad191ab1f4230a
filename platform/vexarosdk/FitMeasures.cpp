/*
 * Scores a fitted model by calling predict on X and comparing the first column of the result with
 * the first column of Y, row by row. Numeric targets become error sums, while class labels are
 * compared as text.
 */
#include "platform/vexarosdk/FitMeasures.h"

#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/SdkErrors.h"

namespace Vexaro {

FitErrors fitErrors(const Supervised::Modelable& model, const DataFrame& X, const DataFrame& Y) {
  FitErrors errors;
  // Leaving here keeps the mean from being divided by zero rows; count stays 0.
  if (Y.getNumCols() == 0 || Y.empty()) return errors;
  const std::vector<double> actual = numericValues(Y(Util::all, std::size_t{0}), "target");
  const std::vector<double> predicted =
      numericValues(model.predict(X)(Util::all, std::size_t{0}), "predictions");
  // sst needs the finished mean, hence two passes. Targets 1, 2, 3 predicted as 1, 2, 5 give mean
  // 2, sse 4, sst 2.
  double mean = 0.0;
  for (double value : actual) mean += value;
  mean /= static_cast<double>(actual.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    errors.sse += (actual[i] - predicted[i]) * (actual[i] - predicted[i]);
    errors.sst += (actual[i] - mean) * (actual[i] - mean);
  }
  errors.count = static_cast<double>(actual.size());
  return errors;
}

StringVector columnTexts(const DataFrameColumn& column) {
  StringVector texts;
  for (std::size_t row = 0; row < column.size(); ++row) texts.push_back(column[row].toString());
  return texts;
}

double classificationAccuracy(const Supervised::Modelable& model, const DataFrame& X,
                              const DataFrame& Y) {
  // Throws where fitErrors answers zeros, because a share of no rows has no value.
  if (Y.getNumCols() == 0 || Y.empty())
    throwBadModelInput("No target column to evaluate the classifier against.");
  const StringVector actual = columnTexts(Y(Util::all, std::size_t{0}));
  const StringVector predicted = columnTexts(model.predict(X)(Util::all, std::size_t{0}));
  double hits = 0.0;
  for (std::size_t i = 0; i < actual.size(); ++i) hits += actual[i] == predicted[i] ? 1.0 : 0.0;
  return hits / static_cast<double>(actual.size());
}

}  // namespace Vexaro
