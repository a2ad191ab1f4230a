#include "platform/vexarosdk/Imputer.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SampleQuantile.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <cmath>
#include <map>

namespace Vexaro::Imputer {
namespace {

const wchar_t* const kImputeMean = L"mean";
const wchar_t* const kImputeMedian = L"median";

[[noreturn]] void throwNothingToImpute(const DataFrameColumn& column) {
  throwBadModelInput("The column " + quoted(column.getName()) + " has no value to impute from.");
}

double numberFill(const DataFrameColumn& column, const WString& strategy) {
  std::vector<double> present;
  for (double value : numericValuesWithGaps(column, "training data")) {
    if (!std::isnan(value)) present.push_back(value);
  }
  if (present.empty()) throwNothingToImpute(column);
  if (strategy == kImputeMedian) {
    return sampleQuantile(std::move(present), 0.5);
  }
  double sum = 0.0;
  for (double value : present) sum += value;
  return sum / static_cast<double>(present.size());
}

WString mostFrequentText(const DataFrameColumn& column) {
  StringVector order;
  std::map<WString, std::size_t> counts;
  for (std::size_t row = 0; row < column.size(); ++row) {
    if (column.isEmptyAt(row)) continue;
    const WString text = column[row].toString();
    if (counts[text]++ == 0) order.push_back(text);
  }
  if (order.empty()) throwNothingToImpute(column);
  WString best = order[0];
  for (const WString& text : order) {
    if (counts[text] > counts[best]) best = text;
  }
  return best;
}

}  // namespace

Model::Model(StringVector colNames, std::vector<double> numberFills, StringVector textFills)
    : colNames_(std::move(colNames)),
      numberFills_(std::move(numberFills)),
      textFills_(std::move(textFills)) {
  if (colNames_.empty() || numberFills_.size() != colNames_.size() ||
      textFills_.size() != colNames_.size()) {
    throwBadModelInput("The imputer's fill values do not match its columns.");
  }
}

DataFrame Model::transform(const DataFrame& data) const {
  const DataFrame columns = modelColumns(data, colNames_);
  DataFrame frame;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    const DataFrameColumn& column = columns(Util::all, col);
    if (!std::isnan(numberFills_[col])) {
      std::vector<double> values = numericValuesWithGaps(column, "data to impute");
      for (double& value : values) value = std::isnan(value) ? numberFills_[col] : value;
      frame.append(DataFrameColumn(colNames_[col], Vector(std::move(values))));
      continue;
    }
    StringVector texts;
    for (std::size_t row = 0; row < column.size(); ++row) {
      texts.push_back(column.isEmptyAt(row) ? textFills_[col] : column[row].toString());
    }
    frame.append(DataFrameColumn(colNames_[col], std::move(texts)));
  }
  return frame;
}

WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::TRANSFORMATION, Kelvo::ModelAlgorithm::IMPUTATION, getName(),
                    getModelName(), colNames_);
  web::json::value numberFills = web::json::value::array(numberFills_.size());
  for (std::size_t col = 0; col < numberFills_.size(); ++col) {
    numberFills[col] = std::isnan(numberFills_[col]) ? web::json::value::null()
                                                     : web::json::value::number(numberFills_[col]);
  }
  document["numberFills"] = numberFills;
  document["textFills"] = jsonTexts(textFills_);
  return serializedDocument(document);
}

Model Estimator::fit(const DataFrame& X) const {
  if (X.empty() || X.getNumCols() == 0) throwBadModelInput("The training data is empty.");
  std::vector<double> numberFills;
  StringVector textFills;
  for (std::size_t col = 0; col < X.getNumCols(); ++col) {
    const DataFrameColumn& column = X(Util::all, col);
    const bool numeric = isNumericColumn(column);
    numberFills.push_back(numeric ? numberFill(column, strategy_) : std::nan(""));
    textFills.push_back(numeric ? WString() : mostFrequentText(column));
  }
  Model model(X.getColNames(), std::move(numberFills), std::move(textFills));
  model.setName(getName());
  return model;
}

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& X) const {
  return std::make_shared<Model>(fit(X));
}

WString Estimator::toKelvo() const { return L"{\"strategy\":\"" + strategy_ + L"\"}"; }

void Estimator::fromKelvoString(const WString& text) {
  WString strategy = strategy_;
  KelvoSettings(text).read(L"strategy", strategy);
  if (strategy != kImputeMean && strategy != kImputeMedian) {
    throwBadModelInput("The imputation strategy " + quoted(strategy) +
                       " is not \"mean\" or \"median\".");
  }
  strategy_ = strategy;
}

}  // namespace Vexaro::Imputer
