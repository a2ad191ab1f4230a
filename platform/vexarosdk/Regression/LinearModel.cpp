#include "platform/vexarosdk/Regression/LinearModel.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <lapacke.h>

#include <cmath>

namespace Vexaro::Regression::LinearModel {
namespace {

// Columns whose pivoted-QR diagonal falls below this share of the largest
// count as dependent.
constexpr double kLinearRankTolerance = 1e-10;

}  // namespace

Model::Model(StringVector colNames, bool hasIntercept, double intercept, std::vector<double> slopes)
    : colNames_(std::move(colNames)), hasIntercept_(hasIntercept), intercept_(intercept), slopes_(std::move(slopes)) {}

Model Model::fromJSONDocument(const web::json::value& document) {
  StringVector colNames = documentTexts(document, "colNames");
  std::vector<double> slopes = documentNumbers(document, "coefficients");
  if (slopes.size() != colNames.size()) throwBadModelInput("The model's coefficients do not match its columns.");
  const bool hasIntercept = document.has_field("intercept");
  Model model(std::move(colNames), hasIntercept, hasIntercept ? documentNumber(document, "intercept") : 0.0,
              std::move(slopes));
  model.setName(documentText(document, "name"));
  model.setModelName(documentText(document, "modelName"));
  return model;
}

DataFrame Model::predict(const DataFrame& features) const {
  const NumericRows data = numericRows(modelColumns(features, colNames_), "data to predict");
  std::vector<double> predictions(data.rows, intercept_);
  for (std::size_t row = 0; row < data.rows; ++row) {
    for (std::size_t col = 0; col < data.cols; ++col) predictions[row] += slopes_[col] * data.at(row, col);
  }
  return numberColumnFrame(L"predictions", std::move(predictions));
}

DataFrame Model::coefficients() const {
  StringVector terms;
  std::vector<double> values;
  if (hasIntercept_) {
    terms.push_back(L"(Intercept)");
    values.push_back(intercept_);
  }
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    terms.push_back(colNames_[col]);
    values.push_back(slopes_[col]);
  }
  DataFrame frame = textColumnFrame(L"term", std::move(terms));
  frame.append(DataFrameColumn(L"coefficient", Vector(std::move(values))));
  return frame;
}

WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::REGRESSION, Kelvo::ModelAlgorithm::LINEAR_REGRESSION, getName(), getModelName(),
                    colNames_);
  if (hasIntercept_) document["intercept"] = web::json::value::number(intercept_);
  document["coefficients"] = jsonNumbers(slopes_);
  return serializedDocument(document);
}

WString Model::modelPMML() const {
  return linearPmml(L"regression", getModelName(), colNames_, intercept_, slopes_);
}

WString Model::toKelvo() const { return L"{}"; }

Model Estimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  const NumericRows data = numericRows(X, "training data");
  std::vector<double> target = numericValues(y, "target");
  const lapack_int rows = static_cast<lapack_int>(data.rows);
  const std::size_t offset = fitIntercept_ ? 1 : 0;
  const lapack_int cols = static_cast<lapack_int>(data.cols + offset);
  if (rows < cols) throwBadModelInput("A linear model needs more rows than coefficients.");
  // Column-major design matrix; the intercept's column of ones first.
  std::vector<double> design(data.rows * (data.cols + offset), 1.0);
  for (std::size_t col = 0; col < data.cols; ++col) {
    double* column = design.data() + (col + offset) * data.rows;
    for (std::size_t row = 0; row < data.rows; ++row) column[row] = data.at(row, col);
  }
  std::vector<lapack_int> pivots(static_cast<std::size_t>(cols), 0);
  lapack_int rank = 0;
  const lapack_int info = LAPACKE_dgelsy(LAPACK_COL_MAJOR, rows, cols, 1, design.data(), rows, target.data(), rows,
                                         pivots.data(), kLinearRankTolerance, &rank);
  if (info != 0) throwBadModelInput("The least-squares solution failed.");
  if (rank < cols) throwBadModelInput("The columns of the training data are collinear.");
  std::vector<double> slopes(target.begin() + static_cast<std::ptrdiff_t>(offset),
                             target.begin() + static_cast<std::ptrdiff_t>(cols));
  Model model(X.getColNames(), fitIntercept_, fitIntercept_ ? target[0] : 0.0, std::move(slopes));
  model.setName(getName());
  return model;
}

Model Estimator::fit(const DataFrame& X, const DataFrame& Y) const {
  if (Y.getNumCols() == 0) throwBadModelInput("No target column to fit.");
  return fit(X, Y(Util::all, std::size_t{0}));
}

std::shared_ptr<Supervised::Modelable> Estimator::internal_fit(const DataFrame& X, const DataFrameColumn& y) const {
  return std::make_shared<Model>(fit(X, y));
}

WString Estimator::toKelvo() const {
  return WString(L"{\"fitIntercept\":") + (fitIntercept_ ? L"true" : L"false") + L"}";
}

void Estimator::fromKelvoString(const WString& text) { KelvoSettings(text).read(L"fitIntercept", fitIntercept_); }

}  // namespace Vexaro::Regression::LinearModel
