// All XGBoost calls stay in this file.
#include "platform/vexarosdk/Boosting.h"

#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <xgboost/c_api.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vexaro {
namespace {

void checkBoosting(int status) {
  if (status != 0) throwBadModelInput(std::string("Boosting failed: ") + XGBGetLastError());
}

struct BoostedMatrix {
  DMatrixHandle handle = nullptr;
  explicit BoostedMatrix(const NumericRows& data) {
    std::vector<float> rowMajor(data.rows * data.cols);
    for (std::size_t row = 0; row < data.rows; ++row) {
      for (std::size_t col = 0; col < data.cols; ++col) rowMajor[row * data.cols + col] = static_cast<float>(data.at(row, col));
    }
    checkBoosting(XGDMatrixCreateFromMat(rowMajor.data(), data.rows, data.cols,
                                         std::numeric_limits<float>::quiet_NaN(), &handle));
  }
  ~BoostedMatrix() { XGDMatrixFree(handle); }
  BoostedMatrix(const BoostedMatrix&) = delete;
  BoostedMatrix& operator=(const BoostedMatrix&) = delete;
};

struct Booster {
  BoosterHandle handle = nullptr;
  explicit Booster(const BoostedMatrix* training) {
    const DMatrixHandle matrices[] = {training ? training->handle : nullptr};
    checkBoosting(XGBoosterCreate(matrices, training ? 1 : 0, &handle));
    checkBoosting(XGBoosterSetParam(handle, "nthread", "1"));
  }
  ~Booster() { XGBoosterFree(handle); }
  Booster(const Booster&) = delete;
  Booster& operator=(const Booster&) = delete;
  void set(const char* name, const std::string& value) { checkBoosting(XGBoosterSetParam(handle, name, value.c_str())); }
};

}  // namespace

BoostedModel::BoostedModel(StringVector colNames, StringVector classes, std::string engineText)
    : colNames_(std::move(colNames)), classes_(std::move(classes)), engineText_(std::move(engineText)) {}

std::vector<std::vector<double>> BoostedModel::rawPredictions(const DataFrame& features) const {
  const NumericRows query = numericRows(modelColumns(features, colNames_), "data to predict");
  const BoostedMatrix matrix(query);
  Booster booster(nullptr);
  checkBoosting(XGBoosterLoadModelFromBuffer(booster.handle, engineText_.data(), engineText_.size()));
  bst_ulong length = 0;
  const float* values = nullptr;
  checkBoosting(XGBoosterPredict(booster.handle, matrix.handle, 0, 0, 0, &length, &values));
  const std::size_t width = isClassifier() ? classes_.size() : 1;
  if (length != query.rows * width) throwBadModelInput("Boosting gave an unexpected number of predictions.");
  std::vector<std::vector<double>> predictions(query.rows, std::vector<double>(width));
  for (std::size_t row = 0; row < query.rows; ++row) {
    for (std::size_t k = 0; k < width; ++k) predictions[row][k] = values[row * width + k];
  }
  return predictions;
}

DataFrame BoostedModel::predict(const DataFrame& features) const {
  const std::vector<std::vector<double>> raw = rawPredictions(features);
  if (!isClassifier()) {
    std::vector<double> numbers;
    for (const std::vector<double>& row : raw) numbers.push_back(row[0]);
    return numberColumnFrame(L"predictions", std::move(numbers));
  }
  StringVector labels;
  for (const std::vector<double>& row : raw) {
    labels.push_back(classes_[static_cast<std::size_t>(std::max_element(row.begin(), row.end()) - row.begin())]);
  }
  return textColumnFrame(L"predictions", std::move(labels));
}

DataFrame BoostedModel::posteriorProbabilities(const DataFrame& features) const {
  if (!isClassifier()) return {};
  const std::vector<std::vector<double>> raw = rawPredictions(features);
  DataFrame frame;
  for (std::size_t c = 0; c < classes_.size(); ++c) {
    std::vector<double> column;
    for (const std::vector<double>& row : raw) column.push_back(row[c]);
    frame.append(DataFrameColumn(classes_[c], Vector(std::move(column))));
  }
  return frame;
}

WString BoostedModel::modelJSON() const {
  web::json::value document =
      modelDocument(isClassifier() ? Kelvo::ModelType::CLASSIFICATION : Kelvo::ModelType::REGRESSION,
                    Kelvo::ModelAlgorithm::BOOSTING, getName(), getModelName(), colNames_);
  document["classes"] = jsonTexts(classes_);
  document["engine"] = web::json::value::string(engineText_);
  return serializedDocument(document);
}

BoostedModel BoostingEstimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  const NumericRows training = numericRows(X, "training data");
  StringVector classes;
  std::vector<float> labels;
  if (classifier_) {
    const ClassLabels classLabelsOfY = classLabels(y);
    if (classLabelsOfY.classes.size() < 2) throwBadModelInput("The target column holds only one class.");
    classes = classLabelsOfY.classes;
    labels.assign(classLabelsOfY.indices.begin(), classLabelsOfY.indices.end());
  } else {
    const std::vector<double> target = numericValues(y, "target");
    labels.assign(target.begin(), target.end());
  }
  const BoostedMatrix matrix(training);
  checkBoosting(XGDMatrixSetFloatInfo(matrix.handle, "label", labels.data(), labels.size()));
  Booster booster(&matrix);
  if (classifier_) {
    booster.set("objective", "multi:softprob");
    booster.set("num_class", std::to_string(classes.size()));
  } else {
    booster.set("objective", "reg:squarederror");
  }
  booster.set("eta", std::to_string(learningRate_));
  booster.set("max_depth", std::to_string(maxDepth_));
  booster.set("seed", std::to_string(seed_));
  for (int round = 0; round < rounds_; ++round) {
    checkBoosting(XGBoosterUpdateOneIter(booster.handle, round, matrix.handle));
  }
  bst_ulong length = 0;
  const char* text = nullptr;
  checkBoosting(XGBoosterSaveModelToBuffer(booster.handle, "{\"format\": \"json\"}", &length, &text));
  BoostedModel model(X.getColNames(), std::move(classes), std::string(text, length));
  model.setName(getName());
  return model;
}

std::shared_ptr<Supervised::Modelable> BoostingEstimator::internal_fit(const DataFrame& X,
                                                                       const DataFrameColumn& y) const {
  return std::make_shared<BoostedModel>(fit(X, y));
}

WString BoostingEstimator::toKelvo() const {
  return L"{\"numWeakLearners\":" + std::to_wstring(rounds_) + L",\"learningRate\":" + std::to_wstring(learningRate_) +
         L",\"maxNumLevels\":" + std::to_wstring(maxDepth_) + L",\"seed\":" + std::to_wstring(seed_) + L"}";
}

void BoostingEstimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  settings.readAtLeast(L"numWeakLearners", 1, rounds_);
  double rate = learningRate_;
  settings.read(L"learningRate", rate);
  if (!(rate > 0.0 && rate <= 1.0)) throwBadModelInput("The parameter \"learningRate\" must lie in (0, 1].");
  learningRate_ = rate;
  settings.readAtLeast(L"maxNumLevels", 1, maxDepth_);
  settings.read(L"seed", seed_);
}

}  // namespace Vexaro
