#include "platform/vexarosdk/Regression/LinearModel.h"

#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <lapacke.h>

#include <algorithm>
#include <cmath>

namespace Vexaro::Regression::LinearModel {
namespace {

// Columns whose QR diagonal falls below this share of the largest count as
// dependent.
constexpr double kLinearRankTolerance = 1e-10;

}  // namespace

Model::Model(StringVector colNames, bool hasIntercept, double intercept, std::vector<double> slopes)
    : colNames_(std::move(colNames)), hasIntercept_(hasIntercept), intercept_(intercept), slopes_(std::move(slopes)) {}

DataFrame Model::predict(const DataFrame& features) const {
  const NumericRows data = numericRows(modelColumns(features, colNames_), "data to predict");
  std::vector<double> predictions(data.rows, intercept_);
  for (std::size_t col = 0; col < data.cols; ++col) {
    const double* column = data.values.data() + col * data.rows;
    for (std::size_t row = 0; row < data.rows; ++row) predictions[row] += slopes_[col] * column[row];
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
  return regressionPmml(
      {getModelName(), L"regression", L"", {{L"", intercept_, colNames_, slopes_}}});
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
  std::vector<double> design;
  design.reserve(data.rows * (data.cols + offset));
  design.resize(data.rows * offset, 1.0);
  design.insert(design.end(), data.values.begin(), data.values.end());
  // Householder QR (blocked); a diagonal of R that is tiny beside the
  // largest means dependent columns. The data is known to be finite, so
  // LAPACKE's NaN scan is skipped (the _work form).
  double optimal = 0.0;
  LAPACKE_dgels_work(LAPACK_COL_MAJOR, 'N', rows, cols, 1, design.data(), rows, target.data(), rows, &optimal, -1);
  std::vector<double> work(static_cast<std::size_t>(optimal) + 1);
  const lapack_int info = LAPACKE_dgels_work(LAPACK_COL_MAJOR, 'N', rows, cols, 1, design.data(), rows, target.data(),
                                             rows, work.data(), static_cast<lapack_int>(work.size()));
  if (info < 0) throwBadModelInput("The least-squares solution failed.");
  double largest = 0.0;
  for (lapack_int k = 0; k < cols; ++k) largest = std::max(largest, std::fabs(design[k * rows + k]));
  for (lapack_int k = 0; k < cols; ++k) {
    if (info > 0 || std::fabs(design[k * rows + k]) <= kLinearRankTolerance * largest) {
      throwBadModelInput("The columns of the training data are collinear.");
    }
  }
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
