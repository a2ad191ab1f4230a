#include "platform/vexarosdk/PrincipalComponents.h"

#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <lapacke.h>

#include <algorithm>
#include <cmath>

namespace Vexaro::PrincipalComponents {

Model::Model(StringVector colNames, std::vector<double> means, std::vector<std::vector<double>> loadings,
             std::vector<double> variances)
    : colNames_(std::move(colNames)),
      means_(std::move(means)),
      loadings_(std::move(loadings)),
      variances_(std::move(variances)) {
  bool consistent = !colNames_.empty() && means_.size() == colNames_.size() && !loadings_.empty() &&
                    loadings_.size() <= colNames_.size() && variances_.size() == loadings_.size();
  for (const std::vector<double>& loading : loadings_) consistent = consistent && loading.size() == colNames_.size();
  if (!consistent) throwBadModelInput("The principal components do not match their columns.");
}

DataFrame Model::transform(const DataFrame& data) const {
  const NumericRows rows = numericRows(modelColumns(data, colNames_), "data to transform");
  DataFrame frame;
  for (std::size_t component = 0; component < loadings_.size(); ++component) {
    std::vector<double> scores(rows.rows, 0.0);
    for (std::size_t col = 0; col < rows.cols; ++col) {
      for (std::size_t row = 0; row < rows.rows; ++row) {
        scores[row] += (rows.at(row, col) - means_[col]) * loadings_[component][col];
      }
    }
    frame.append(DataFrameColumn(L"PC" + std::to_wstring(component + 1), Vector(std::move(scores))));
  }
  return frame;
}

WString Model::modelJSON() const {
  web::json::value document = modelDocument(Kelvo::ModelType::TRANSFORMATION, Kelvo::ModelAlgorithm::PCA, getName(),
                                            getModelName(), colNames_);
  document["means"] = jsonNumbers(means_);
  std::vector<double> loadings;
  for (const std::vector<double>& loading : loadings_) loadings.insert(loadings.end(), loading.begin(), loading.end());
  document["loadings"] = jsonNumbers(loadings);
  document["variances"] = jsonNumbers(variances_);
  return serializedDocument(document);
}

WString Model::toKelvo() const {
  return L"{\"numPrincipalComponents\":" + std::to_wstring(loadings_.size()) + L"}";
}

Model Estimator::fit(const DataFrame& X) const {
  const NumericRows data = numericRows(X, "training data");
  if (data.rows < 2) throwBadModelInput("Principal components need at least two rows.");
  if (static_cast<std::size_t>(numComponents_) > data.cols) {
    throwBadModelInput("numPrincipalComponents exceeds the number of columns.");
  }
  const std::size_t p = data.cols;
  std::vector<double> means(p, 0.0);
  for (std::size_t col = 0; col < p; ++col) {
    for (std::size_t row = 0; row < data.rows; ++row) means[col] += data.at(row, col);
    means[col] /= static_cast<double>(data.rows);
  }
  std::vector<double> covariance(p * p, 0.0);  // upper part, column-major
  for (std::size_t j = 0; j < p; ++j) {
    for (std::size_t i = 0; i <= j; ++i) {
      double sum = 0.0;
      for (std::size_t row = 0; row < data.rows; ++row) {
        sum += (data.at(row, i) - means[i]) * (data.at(row, j) - means[j]);
      }
      covariance[j * p + i] = sum / static_cast<double>(data.rows - 1);
    }
  }
  std::vector<double> eigenvalues(p);
  const lapack_int n = static_cast<lapack_int>(p);
  if (LAPACKE_dsyev(LAPACK_COL_MAJOR, 'V', 'U', n, covariance.data(), n, eigenvalues.data()) != 0) {
    throwBadModelInput("The principal components of the training data cannot be computed.");
  }
  const std::size_t kept = numComponents_ > 0 ? static_cast<std::size_t>(numComponents_) : p;
  std::vector<std::vector<double>> loadings;
  std::vector<double> variances;
  for (std::size_t k = 0; k < kept; ++k) {
    const std::size_t source = p - 1 - k;  // the eigenvalues rise
    std::vector<double> loading(covariance.begin() + static_cast<std::ptrdiff_t>(source * p),
                                covariance.begin() + static_cast<std::ptrdiff_t>((source + 1) * p));
    const auto largest =
        std::max_element(loading.begin(), loading.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); });
    if (*largest < 0) {
      for (double& value : loading) value = -value;
    }
    loadings.push_back(std::move(loading));
    variances.push_back(std::max(0.0, eigenvalues[source]));
  }
  Model model(X.getColNames(), std::move(means), std::move(loadings), std::move(variances));
  model.setName(getName());
  return model;
}

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& X) const {
  return std::make_shared<Model>(fit(X));
}

WString Estimator::toKelvo() const {
  return L"{\"numPrincipalComponents\":" + std::to_wstring(numComponents_) + L"}";
}

void Estimator::fromKelvoString(const WString& text) {
  KelvoSettings(text).readAtLeast(L"numPrincipalComponents", 0, numComponents_);
}

}  // namespace Vexaro::PrincipalComponents
