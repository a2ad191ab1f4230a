#include "platform/vexarosdk/Classification/NaiveBayes.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace Vexaro::Classification::NaiveBayes {

Model::Model(StringVector colNames, StringVector classes, std::vector<double> classCounts,
             std::vector<CategoryCounts> columns, double alpha)
    : colNames_(std::move(colNames)),
      classes_(std::move(classes)),
      classCounts_(std::move(classCounts)),
      columns_(std::move(columns)),
      alpha_(alpha) {
  bool consistent = classes_.size() >= 2 && classCounts_.size() == classes_.size() &&
                    columns_.size() == colNames_.size() && alpha_ >= 0.0;
  for (const CategoryCounts& column : columns_) {
    consistent = consistent && column.counts.size() == classes_.size();
    for (const std::vector<double>& counts : column.counts) {
      consistent = consistent && counts.size() == column.categories.size();
    }
  }
  if (!consistent) throwBadModelInput("The naive Bayes model's counts do not match its classes and columns.");
}

std::vector<std::vector<double>> Model::posteriors(const DataFrame& features) const {
  const DataFrame data = modelColumns(features, colNames_);
  const std::size_t rows = data.getNumRows();
  const double total = std::accumulate(classCounts_.begin(), classCounts_.end(), 0.0);
  // Log-probabilities, starting from the class shares.
  std::vector<std::vector<double>> logs(rows, std::vector<double>(classes_.size()));
  for (std::size_t c = 0; c < classes_.size(); ++c) {
    for (std::size_t row = 0; row < rows; ++row) logs[row][c] = std::log(classCounts_[c] / total);
  }
  for (std::size_t col = 0; col < columns_.size(); ++col) {
    const CategoryCounts& column = columns_[col];
    const ClassLabels values = classLabels(data(Util::all, col));
    std::vector<std::size_t> known;  // the training category of each of the column's values
    for (const WString& value : values.classes) {
      const auto found = std::find(column.categories.begin(), column.categories.end(), value);
      if (found == column.categories.end()) {
        throwBadModelInput("The category " + quoted(value) + " of column " + quoted(colNames_[col]) +
                           " was not seen in training.");
      }
      known.push_back(static_cast<std::size_t>(found - column.categories.begin()));
    }
    const double smoothing = alpha_ * static_cast<double>(column.categories.size());
    for (std::size_t row = 0; row < rows; ++row) {
      const std::size_t category = known[static_cast<std::size_t>(values.indices[row])];
      for (std::size_t c = 0; c < classes_.size(); ++c) {
        logs[row][c] += std::log((column.counts[c][category] + alpha_) / (classCounts_[c] + smoothing));
      }
    }
  }
  for (std::vector<double>& row : logs) {
    const double largest = *std::max_element(row.begin(), row.end());
    if (largest == -std::numeric_limits<double>::infinity()) {
      throwBadModelInput("No class has a training row like a row to classify; smoothing would give it one.");
    }
    double sum = 0.0;
    for (double& value : row) sum += (value = std::exp(value - largest));
    for (double& value : row) value /= sum;
  }
  return logs;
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
  web::json::value document = modelDocument(Kelvo::ModelType::CLASSIFICATION, Kelvo::ModelAlgorithm::NAIVE_BAYES,
                                            getName(), getModelName(), colNames_);
  document["classes"] = jsonTexts(classes_);
  document["classCounts"] = jsonNumbers(classCounts_);
  document["smoothingAlpha"] = web::json::value::number(alpha_);
  web::json::value columns = web::json::value::array(columns_.size());
  for (std::size_t col = 0; col < columns_.size(); ++col) {
    columns[col]["categories"] = jsonTexts(columns_[col].categories);
    std::vector<double> counts;  // class by class
    for (const std::vector<double>& classCounts : columns_[col].counts) {
      counts.insert(counts.end(), classCounts.begin(), classCounts.end());
    }
    columns[col]["counts"] = jsonNumbers(counts);
  }
  document["columns"] = columns;
  return serializedDocument(document);
}

WString Model::toKelvo() const { return L"{\"smoothingAlpha\":" + std::to_wstring(alpha_) + L"}"; }

Model Estimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  if (X.empty()) throwBadModelInput("The training data is empty.");
  const ClassLabels labels = classLabels(y);
  if (labels.classes.size() < 2) throwBadModelInput("The target column holds only one class.");
  if (labels.indices.size() != X.getNumRows()) throwBadModelInput("The target column and the training data differ in rows.");
  std::vector<double> classCounts(labels.classes.size(), 0.0);
  for (int index : labels.indices) ++classCounts[static_cast<std::size_t>(index)];
  std::vector<CategoryCounts> columns;
  for (std::size_t col = 0; col < X.getNumCols(); ++col) {
    ClassLabels values = classLabels(X(Util::all, col));
    CategoryCounts column{std::move(values.classes), {}};
    column.counts.assign(labels.classes.size(), std::vector<double>(column.categories.size(), 0.0));
    for (std::size_t row = 0; row < values.indices.size(); ++row) {
      ++column.counts[static_cast<std::size_t>(labels.indices[row])][static_cast<std::size_t>(values.indices[row])];
    }
    columns.push_back(std::move(column));
  }
  Model model(X.getColNames(), labels.classes, std::move(classCounts), std::move(columns), laplace_ ? alpha_ : 0.0);
  model.setName(getName());
  return model;
}

std::shared_ptr<Supervised::Modelable> Estimator::internal_fit(const DataFrame& X, const DataFrameColumn& y) const {
  return std::make_shared<Model>(fit(X, y));
}

Estimator& Estimator::setSmoothingAlpha(double alpha) {
  if (!(alpha > 0.0)) throwBadModelInput("The parameter \"smoothingAlpha\" must be positive.");
  alpha_ = alpha;
  return *this;
}

WString Estimator::toKelvo() const {
  return WString(L"{\"laplaceSmoothing\":") + (laplace_ ? L"true" : L"false") + L",\"smoothingAlpha\":" +
         std::to_wstring(alpha_) + L"}";
}

void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  double alpha = alpha_;
  settings.read(L"smoothingAlpha", alpha);
  setSmoothingAlpha(alpha);
  settings.read(L"laplaceSmoothing", laplace_);
}

}  // namespace Vexaro::Classification::NaiveBayes
