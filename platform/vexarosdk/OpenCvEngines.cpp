// The estimators and models that run on OpenCV's ml module and k-means. All
// OpenCV headers stay in this file.

#include "platform/vexarosdk/Classification/KNearestNeighbors.h"
#include "platform/vexarosdk/Clustering/KMeans.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <opencv2/core.hpp>
#include <opencv2/ml.hpp>

#include <algorithm>
#include <limits>

namespace Vexaro {
namespace {

// Rows as OpenCV's single-precision sample matrix.
cv::Mat sampleMatrix(const NumericRows& data) {
  cv::Mat samples(static_cast<int>(data.rows), static_cast<int>(data.cols), CV_32F);
  for (std::size_t row = 0; row < data.rows; ++row) {
    for (std::size_t col = 0; col < data.cols; ++col) {
      samples.at<float>(static_cast<int>(row), static_cast<int>(col)) = static_cast<float>(data.at(row, col));
    }
  }
  return samples;
}

Clustering::Points pointsOf(const NumericRows& data) {
  Clustering::Points points(data.rows, std::vector<double>(data.cols));
  for (std::size_t row = 0; row < data.rows; ++row) {
    for (std::size_t col = 0; col < data.cols; ++col) points[row][col] = data.at(row, col);
  }
  return points;
}

}  // namespace

namespace Classification::KNearestNeighbors {

Model::Model(StringVector colNames, NumericRows training, ClassLabels labels, int k)
    : colNames_(std::move(colNames)), training_(std::move(training)), labels_(std::move(labels)), k_(k) {}

std::vector<std::vector<int>> Model::neighbourClasses(const DataFrame& features) const {
  const NumericRows query = numericRows(modelColumns(features, colNames_), "data to predict");
  cv::Ptr<cv::ml::KNearest> search = cv::ml::KNearest::create();
  search->setDefaultK(k_);
  cv::Mat responses(static_cast<int>(training_.rows), 1, CV_32F);
  for (std::size_t row = 0; row < training_.rows; ++row) {
    responses.at<float>(static_cast<int>(row)) = static_cast<float>(labels_.indices[row]);
  }
  search->train(sampleMatrix(training_), cv::ml::ROW_SAMPLE, responses);
  cv::Mat results, neighbours;
  search->findNearest(sampleMatrix(query), k_, results, neighbours);
  std::vector<std::vector<int>> classes(query.rows, std::vector<int>(static_cast<std::size_t>(k_)));
  for (std::size_t row = 0; row < query.rows; ++row) {
    for (int n = 0; n < k_; ++n) classes[row][n] = static_cast<int>(neighbours.at<float>(static_cast<int>(row), n));
  }
  return classes;
}

DataFrame Model::predict(const DataFrame& features) const {
  StringVector predictions;
  for (const std::vector<int>& classes : neighbourClasses(features)) {
    // The most frequent class; among equals, the class of the nearest.
    int best = classes.front();
    long bestCount = 0;
    for (int candidate : classes) {
      const long count = std::count(classes.begin(), classes.end(), candidate);
      if (count > bestCount) {
        best = candidate;
        bestCount = count;
      }
    }
    predictions.push_back(labels_.classes[best]);
  }
  return textColumnFrame(L"predictions", std::move(predictions));
}

DataFrame Model::posteriorProbabilities(const DataFrame& features) const {
  const std::vector<std::vector<int>> neighbours = neighbourClasses(features);
  DataFrame frame;
  for (std::size_t c = 0; c < labels_.classes.size(); ++c) {
    std::vector<double> shares;
    for (const std::vector<int>& classes : neighbours) {
      shares.push_back(static_cast<double>(std::count(classes.begin(), classes.end(), static_cast<int>(c))) / k_);
    }
    frame.append(DataFrameColumn(labels_.classes[c], Vector(std::move(shares))));
  }
  return frame;
}

WString Model::modelJSON() const {
  web::json::value document = modelDocument(Kelvo::ModelType::CLASSIFICATION, Kelvo::ModelAlgorithm::NEAREST_NEIGHBORS,
                                            getName(), getModelName(), colNames_);
  document["numNeighbors"] = web::json::value::number(k_);
  document["classes"] = jsonTexts(labels_.classes);
  document["training"] = jsonNumbers(training_.values);
  document["labels"] = jsonNumbers(std::vector<double>(labels_.indices.begin(), labels_.indices.end()));
  return serializedDocument(document);
}

WString Model::toKelvo() const { return L"{\"numNeighbors\":" + std::to_wstring(k_) + L"}"; }

Model Estimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  NumericRows training = numericRows(X, "training data");
  ClassLabels labels = classLabels(y);
  if (labels.classes.size() < 2) throwBadModelInput("The target column holds only one class.");
  if (static_cast<std::size_t>(k_) > training.rows) throwBadModelInput("numNeighbors exceeds the number of rows.");
  Model model(X.getColNames(), std::move(training), std::move(labels), k_);
  model.setName(getName());
  return model;
}

std::shared_ptr<Supervised::Modelable> Estimator::internal_fit(const DataFrame& X, const DataFrameColumn& y) const {
  return std::make_shared<Model>(fit(X, y));
}

WString Estimator::toKelvo() const { return L"{\"numNeighbors\":" + std::to_wstring(k_) + L"}"; }

void Estimator::fromKelvoString(const WString& text) { KelvoSettings(text).readAtLeast(L"numNeighbors", 1, k_); }

}  // namespace Classification::KNearestNeighbors

namespace Clustering::KMeans {

DataFrame Model::predict(const DataFrame& data) const {
  const NumericRows rows = numericRows(modelColumns(data, getColNames()), "data to cluster");
  const Points centres = clusterMeans(fittedPoints(), fittedClusters());
  std::vector<int> clusters;
  for (const std::vector<double>& point : pointsOf(rows)) {
    std::size_t nearest = 0;
    for (std::size_t c = 1; c < centres.size(); ++c) {
      if (squaredDistance(point, centres[c]) < squaredDistance(point, centres[nearest])) nearest = c;
    }
    clusters.push_back(static_cast<int>(nearest) + 1);
  }
  return integerColumnFrame(L"clusters", std::move(clusters));
}

WString Model::modelJSON() const { return clustersJSON(Kelvo::ModelAlgorithm::KMEANS); }

Model Estimator::fitted(const DataFrame& data) const {
  const NumericRows rows = numericRows(data, "data to cluster");
  if (numClusters_ < 1 || static_cast<std::size_t>(numClusters_) > rows.rows) {
    throwBadModelInput("numClusters must lie between 1 and the number of rows.");
  }
  cv::theRNG().state = static_cast<std::uint64_t>(seed_);
  cv::Mat labels, centres;
  cv::kmeans(sampleMatrix(rows), numClusters_, labels,
             cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, maxIterations_, 1e-9), numStarts_,
             cv::KMEANS_PP_CENTERS, centres);
  std::vector<int> raw(rows.rows);
  for (std::size_t row = 0; row < rows.rows; ++row) raw[row] = labels.at<int>(static_cast<int>(row));
  Model model(data.getColNames(), pointsOf(rows), numberedByFirstAppearance(raw));
  model.setName(getName());
  return model;
}

Model Estimator::fit(const DataFrame& data) { return fitted(data); }

std::shared_ptr<Unsupervised::Clustering::Clusterable> Estimator::fit(const DataFrame& data) const {
  return std::make_shared<Model>(fitted(data));
}

WString Estimator::toKelvo() const {
  return L"{\"numClusters\":" + std::to_wstring(numClusters_) + L",\"maxIterations\":" +
         std::to_wstring(maxIterations_) + L",\"numStarts\":" + std::to_wstring(numStarts_) +
         L",\"seed\":" + std::to_wstring(seed_) + L"}";
}

void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  settings.readAtLeast(L"numClusters", 1, numClusters_);
  settings.readAtLeast(L"maxIterations", 1, maxIterations_);
  settings.readAtLeast(L"numStarts", 1, numStarts_);
  settings.read(L"seed", seed_);
}

}  // namespace Clustering::KMeans

}  // namespace Vexaro
