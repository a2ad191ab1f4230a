#include "platform/vexarosdk/Classification/DiscriminantAnalysis.h"

#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <lapacke.h>

#include <algorithm>
#include <cmath>

namespace Vexaro::Classification::DiscriminantAnalysis {
namespace {

constexpr double kDiscriminantRankTolerance = 1e-10;

// The scatter of the rows of one class (or of all when classIndex is -1)
// about their class means, columns x columns.
std::vector<double> discriminantScatter(const NumericRows& data, const std::vector<int>& classes,
                                        const std::vector<std::vector<double>>& means, int classIndex) {
  const std::size_t p = data.cols;
  std::vector<double> scatter(p * p, 0.0);
  std::vector<double> centred(p);
  for (std::size_t row = 0; row < data.rows; ++row) {
    if (classIndex >= 0 && classes[row] != classIndex) continue;
    const std::vector<double>& mean = means[static_cast<std::size_t>(classes[row])];
    for (std::size_t col = 0; col < p; ++col) centred[col] = data.at(row, col) - mean[col];
    for (std::size_t i = 0; i < p; ++i) {
      for (std::size_t j = 0; j < p; ++j) scatter[i * p + j] += centred[i] * centred[j];
    }
  }
  return scatter;
}

}  // namespace

Model::Model(StringVector colNames, StringVector classes, std::vector<double> priors,
             std::vector<std::vector<double>> means, std::vector<std::vector<double>> covariances)
    : colNames_(std::move(colNames)),
      classes_(std::move(classes)),
      priors_(std::move(priors)),
      means_(std::move(means)),
      covariances_(std::move(covariances)) {
  const std::size_t p = colNames_.size();
  bool consistent = p > 0 && classes_.size() >= 2 && priors_.size() == classes_.size() &&
                    means_.size() == classes_.size() &&
                    (covariances_.size() == 1 || covariances_.size() == classes_.size());
  for (const std::vector<double>& mean : means_) consistent = consistent && mean.size() == p;
  for (const std::vector<double>& covariance : covariances_) consistent = consistent && covariance.size() == p * p;
  for (double prior : priors_) consistent = consistent && prior > 0.0;
  if (!consistent) throwBadModelInput("The discriminant model's parts do not match its classes and columns.");
  const lapack_int n = static_cast<lapack_int>(p);
  for (const std::vector<double>& covariance : covariances_) {
    std::vector<double> factor = covariance;
    // A pivot that is tiny beside its column's variance means the column
    // is (to rounding) a combination of the ones before it.
    bool singular = LAPACKE_dpotrf(LAPACK_COL_MAJOR, 'L', n, factor.data(), n) != 0;
    double logDeterminant = 0.0;
    for (std::size_t k = 0; k < p && !singular; ++k) {
      const double pivot = factor[k * p + k];
      singular = pivot * pivot <= kDiscriminantRankTolerance * covariance[k * p + k];
      logDeterminant += 2.0 * std::log(pivot);
    }
    if (singular) throwBadModelInput("The covariance of the training data is singular: its columns are collinear.");
    factors_.push_back(std::move(factor));
    logDeterminants_.push_back(logDeterminant);
  }
}

std::vector<std::vector<double>> Model::posteriors(const DataFrame& features) const {
  const NumericRows data = numericRows(modelColumns(features, colNames_), "data to predict");
  const std::size_t p = data.cols;
  const lapack_int n = static_cast<lapack_int>(p);
  std::vector<std::vector<double>> result(data.rows, std::vector<double>(classes_.size()));
  std::vector<double> z(p);
  for (std::size_t row = 0; row < data.rows; ++row) {
    std::vector<double>& scores = result[row];
    for (std::size_t c = 0; c < classes_.size(); ++c) {
      const std::size_t which = factors_.size() == 1 ? 0 : c;
      for (std::size_t col = 0; col < p; ++col) z[col] = data.at(row, col) - means_[c][col];
      // |L^-1 (x - mean)|^2 is the squared Mahalanobis distance.
      LAPACKE_dtrtrs(LAPACK_COL_MAJOR, 'L', 'N', 'N', n, 1, factors_[which].data(), n, z.data(), n);
      double distance = 0.0;
      for (double v : z) distance += v * v;
      scores[c] = std::log(priors_[c]) - 0.5 * (distance + logDeterminants_[which]);
    }
    const double largest = *std::max_element(scores.begin(), scores.end());
    double sum = 0.0;
    for (double& score : scores) sum += (score = std::exp(score - largest));
    for (double& score : scores) score /= sum;
  }
  return result;
}

DataFrame Model::predict(const DataFrame& features) const {
  StringVector labels;
  for (const std::vector<double>& row : posteriors(features)) {
    labels.push_back(classes_[static_cast<std::size_t>(std::max_element(row.begin(), row.end()) - row.begin())]);
  }
  return textColumnFrame(L"predictions", std::move(labels));
}

DataFrame Model::posteriorProbabilities(const DataFrame& features) const {
  const std::vector<std::vector<double>> rows = posteriors(features);
  DataFrame frame;
  for (std::size_t c = 0; c < classes_.size(); ++c) {
    std::vector<double> column;
    for (const std::vector<double>& row : rows) column.push_back(row[c]);
    frame.append(DataFrameColumn(classes_[c], Vector(std::move(column))));
  }
  return frame;
}

WString Model::modelJSON() const {
  web::json::value document = modelDocument(Kelvo::ModelType::CLASSIFICATION,
                                            Kelvo::ModelAlgorithm::DISCRIMINANT_ANALYSIS, getName(), getModelName(),
                                            colNames_);
  document["classes"] = jsonTexts(classes_);
  document["priors"] = jsonNumbers(priors_);
  std::vector<double> means;
  for (const std::vector<double>& mean : means_) means.insert(means.end(), mean.begin(), mean.end());
  document["means"] = jsonNumbers(means);
  std::vector<double> covariances;
  for (const std::vector<double>& covariance : covariances_) {
    covariances.insert(covariances.end(), covariance.begin(), covariance.end());
  }
  document["covariances"] = jsonNumbers(covariances);
  return serializedDocument(document);
}

WString Model::toKelvo() const {
  return WString(L"{\"quadratic\":") + (covariances_.size() > 1 ? L"true" : L"false") + L"}";
}

Model Estimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  const NumericRows data = numericRows(X, "training data");
  const ClassLabels labels = classLabels(y);
  const std::size_t k = labels.classes.size();
  if (k < 2) throwBadModelInput("The target column holds only one class.");
  if (labels.indices.size() != data.rows) throwBadModelInput("The target column and the training data differ in rows.");
  std::vector<double> counts(k, 0.0);
  std::vector<std::vector<double>> means(k, std::vector<double>(data.cols, 0.0));
  for (std::size_t row = 0; row < data.rows; ++row) {
    const auto c = static_cast<std::size_t>(labels.indices[row]);
    ++counts[c];
    for (std::size_t col = 0; col < data.cols; ++col) means[c][col] += data.at(row, col);
  }
  for (std::size_t c = 0; c < k; ++c) {
    for (double& value : means[c]) value /= counts[c];
  }
  std::vector<std::vector<double>> covariances;
  const auto scaled = [](std::vector<double> scatter, double divisor) {
    for (double& value : scatter) value /= divisor;
    return scatter;
  };
  if (quadratic_) {
    for (std::size_t c = 0; c < k; ++c) {
      if (counts[c] <= static_cast<double>(data.cols)) {
        throwBadModelInput("Quadratic discriminant analysis needs more rows than columns in every class.");
      }
      covariances.push_back(scaled(discriminantScatter(data, labels.indices, means, static_cast<int>(c)), counts[c] - 1));
    }
  } else {
    if (data.rows <= k) throwBadModelInput("Discriminant analysis needs more rows than classes.");
    covariances.push_back(scaled(discriminantScatter(data, labels.indices, means, -1), static_cast<double>(data.rows - k)));
  }
  std::vector<double> priors;
  for (double count : counts) priors.push_back(count / static_cast<double>(data.rows));
  Model model(X.getColNames(), labels.classes, std::move(priors), std::move(means), std::move(covariances));
  model.setName(getName());
  return model;
}

std::shared_ptr<Supervised::Modelable> Estimator::internal_fit(const DataFrame& X, const DataFrameColumn& y) const {
  return std::make_shared<Model>(fit(X, y));
}

WString Estimator::toKelvo() const { return WString(L"{\"quadratic\":") + (quadratic_ ? L"true" : L"false") + L"}"; }

void Estimator::fromKelvoString(const WString& text) { KelvoSettings(text).read(L"quadratic", quadratic_); }

}  // namespace Vexaro::Classification::DiscriminantAnalysis
