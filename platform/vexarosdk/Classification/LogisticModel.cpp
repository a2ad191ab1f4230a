#include "platform/vexarosdk/Classification/LogisticModel.h"

#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <lapacke.h>

#include <algorithm>
#include <cmath>

namespace Vexaro::Classification::LogisticModel {
namespace {

// Newton's method stops when no coefficient moves by more than this.
constexpr double kLogisticStepTolerance = 1e-10;
// Beyond this linear predictor the fitted probabilities are 0 or 1 to
// double precision: the classes are separated.
constexpr double kLogisticSeparation = 30.0;

double logisticLink(const NumericRows& data, const std::vector<double>& beta, std::size_t row) {
  double eta = beta[0];
  for (std::size_t col = 0; col < data.cols; ++col) eta += beta[col + 1] * data.at(row, col);
  return eta;
}

}  // namespace

Model::Model(StringVector colNames, StringVector classes, std::vector<double> coefficients)
    : colNames_(std::move(colNames)), classes_(std::move(classes)), coefficients_(std::move(coefficients)) {}

std::vector<double> Model::eventProbabilities(const DataFrame& features) const {
  const NumericRows data = numericRows(modelColumns(features, colNames_), "data to predict");
  std::vector<double> probabilities(data.rows);
  for (std::size_t row = 0; row < data.rows; ++row) {
    probabilities[row] = 1.0 / (1.0 + std::exp(-logisticLink(data, coefficients_, row)));
  }
  return probabilities;
}

DataFrame Model::predict(const DataFrame& features) const {
  StringVector labels;
  for (double p : eventProbabilities(features)) labels.push_back(classes_[p > 0.5 ? 1 : 0]);
  return textColumnFrame(L"predictions", std::move(labels));
}

DataFrame Model::posteriorProbabilities(const DataFrame& features) const {
  std::vector<double> event = eventProbabilities(features);
  std::vector<double> other;
  for (double p : event) other.push_back(1.0 - p);
  DataFrame frame;
  frame.append(DataFrameColumn(classes_[0], Vector(std::move(other))));
  frame.append(DataFrameColumn(classes_[1], Vector(std::move(event))));
  return frame;
}

DataFrame Model::coefficients() const {
  StringVector terms{L"(Intercept)"};
  for (const WString& name : colNames_) terms.push_back(name);
  DataFrame frame = textColumnFrame(L"term", std::move(terms));
  frame.append(DataFrameColumn(L"coefficient", Vector(coefficients_)));
  return frame;
}

WString Model::modelJSON() const {
  web::json::value document = modelDocument(Kelvo::ModelType::CLASSIFICATION, Kelvo::ModelAlgorithm::LOGISTIC_REGRESSION,
                                            getName(), getModelName(), colNames_);
  document["classes"] = jsonTexts(classes_);
  document["coefficients"] = jsonNumbers(coefficients_);
  return serializedDocument(document);
}

WString Model::modelPMML() const {
  // The event's table gives the logit of its probability; the reference
  // class's table is zero, so its probability is the rest.
  const std::vector<double> slopes(coefficients_.begin() + 1, coefficients_.end());
  return regressionPmml(
      {getModelName(),
       L"classification",
       L"logit",
       {{classes_[1], coefficients_[0], colNames_, slopes}, {classes_[0], 0.0, {}, {}}}});
}

Model Estimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  const NumericRows data = numericRows(X, "training data");
  const ClassLabels labels = classLabels(y);
  if (labels.classes.size() != 2) throwBadModelInput("Logistic regression needs exactly two classes.");
  const std::size_t p = data.cols + 1;
  std::vector<double> beta(p, 0.0);
  for (int iteration = 0;; ++iteration) {
    if (iteration == maxIterations_) throwBadModelInput("Logistic regression did not converge.");
    // Normal equations of the step: (X'WX) step = X'(y - mu).
    std::vector<double> information(p * p, 0.0);
    std::vector<double> score(p, 0.0);
    std::vector<double> row(p, 1.0);
    for (std::size_t r = 0; r < data.rows; ++r) {
      const double eta = logisticLink(data, beta, r);
      if (std::fabs(eta) > kLogisticSeparation) throwBadModelInput("The classes are separated: the fit has no finite coefficients.");
      const double mu = 1.0 / (1.0 + std::exp(-eta));
      const double weight = mu * (1.0 - mu);
      for (std::size_t c = 0; c < data.cols; ++c) row[c + 1] = data.at(r, c);
      for (std::size_t i = 0; i < p; ++i) {
        score[i] += row[i] * (labels.indices[r] - mu);
        for (std::size_t j = 0; j <= i; ++j) information[i * p + j] += weight * row[i] * row[j];  // upper part
      }
    }
    const lapack_int n = static_cast<lapack_int>(p);
    if (LAPACKE_dposv(LAPACK_COL_MAJOR, 'U', n, 1, information.data(), n, score.data(), n) != 0) {
      throwBadModelInput("The columns of the training data are collinear.");
    }
    double largestStep = 0.0;
    for (std::size_t i = 0; i < p; ++i) {
      beta[i] += score[i];
      largestStep = std::max(largestStep, std::fabs(score[i]));
    }
    if (largestStep < kLogisticStepTolerance) break;
  }
  Model model(X.getColNames(), labels.classes, std::move(beta));
  model.setName(getName());
  return model;
}

std::shared_ptr<Supervised::Modelable> Estimator::internal_fit(const DataFrame& X, const DataFrameColumn& y) const {
  return std::make_shared<Model>(fit(X, y));
}

WString Estimator::toKelvo() const { return L"{\"maxNumIterations\":" + std::to_wstring(maxIterations_) + L"}"; }

void Estimator::fromKelvoString(const WString& text) {
  KelvoSettings(text).readAtLeast(L"maxNumIterations", 1, maxIterations_);
}

}  // namespace Vexaro::Classification::LogisticModel
