#include "platform/vexarosdk/Binning.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SampleQuantile.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>

namespace Vexaro::Binning {
namespace {

const wchar_t* const kEqualIntervalBins = L"equalInterval";
const wchar_t* const kEqualCountBins = L"equalCount";

std::vector<double> columnBreaks(const DataFrameColumn& column, int numBins,
                                 const WString& method) {
  const std::vector<double> values = numericValues(column, "training data");
  const double bins = static_cast<double>(numBins);
  std::vector<double> breaks;
  if (method == kEqualCountBins) {
    for (int i = 0; i <= numBins; ++i) {
      breaks.push_back(sampleQuantile(values, static_cast<double>(i) / bins));
    }
    return breaks;
  }
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  for (int i = 0; i <= numBins; ++i)
    breaks.push_back(*low + (*high - *low) * static_cast<double>(i) / bins);
  return breaks;
}

int binOf(const std::vector<double>& breaks, double value) {
  // The first break at or above the value closes its bin.
  const auto closing = std::lower_bound(breaks.begin() + 1, breaks.end() - 1, value);
  return static_cast<int>(closing - breaks.begin());
}

}  // namespace

Model::Model(StringVector colNames, std::vector<std::vector<double>> breaks)
    : colNames_(std::move(colNames)), breaks_(std::move(breaks)) {
  bool consistent = !colNames_.empty() && breaks_.size() == colNames_.size();
  for (const std::vector<double>& columnBreaks : breaks_) {
    consistent = consistent && columnBreaks.size() != 1 &&
                 std::is_sorted(columnBreaks.begin(), columnBreaks.end());
    for (double value : columnBreaks) consistent = consistent && std::isfinite(value);
  }
  if (!consistent) throwBadModelInput("The bins' break points do not match the columns.");
}

DataFrame Model::transform(const DataFrame& data) const {
  const DataFrame columns = modelColumns(data, colNames_);
  DataFrame frame;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    const DataFrameColumn& column = columns(Util::all, col);
    if (breaks_[col].empty()) {
      frame.append(column);
      continue;
    }
    IntVector bins;
    std::vector<bool> emptyMask;
    for (double value : numericValuesWithGaps(column, "data to bin")) {
      bins.push_back(std::isnan(value) ? 0 : binOf(breaks_[col], value));
      emptyMask.push_back(std::isnan(value));
    }
    frame.append(
        DataFrameColumn(colNames_[col], std::move(bins), compactEmptyMask(std::move(emptyMask))));
  }
  return frame;
}

std::size_t Model::columnIndex(const WString& colName) const {
  const auto found = std::find(colNames_.begin(), colNames_.end(), colName);
  if (found == colNames_.end() ||
      breaks_[static_cast<std::size_t>(found - colNames_.begin())].empty()) {
    throwBadModelInput("The bins have no numeric column " + quoted(colName) + ".");
  }
  return static_cast<std::size_t>(found - colNames_.begin());
}

int Model::getNumBins(const WString& colName) const {
  return static_cast<int>(breaks_[columnIndex(colName)].size()) - 1;
}

const std::vector<double>& Model::getBreakPoints(const WString& colName) const {
  return breaks_[columnIndex(colName)];
}

WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::TRANSFORMATION, Kelvo::ModelAlgorithm::BINNING, getName(),
                    getModelName(), colNames_);
  document["breaks"] = jsonNumberLists(breaks_);
  return serializedDocument(document);
}

Model Estimator::fit(const DataFrame& X) const {
  if (X.empty() || X.getNumCols() == 0) throwBadModelInput("The training data is empty.");
  std::vector<std::vector<double>> breaks;
  for (std::size_t col = 0; col < X.getNumCols(); ++col) {
    const DataFrameColumn& column = X(Util::all, col);
    breaks.push_back(isNumericColumn(column) ? columnBreaks(column, numBins_, method_)
                                             : std::vector<double>());
  }
  Model model(X.getColNames(), std::move(breaks));
  model.setName(getName());
  return model;
}

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& X) const {
  return std::make_shared<Model>(fit(X));
}

WString Estimator::toKelvo() const {
  return L"{\"numBins\":" + WString(std::to_wstring(numBins_)) + L",\"method\":\"" + method_ +
         L"\"}";
}

void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  int numBins = numBins_;
  WString method = method_;
  settings.readAtLeast(L"numBins", 1, numBins);
  settings.read(L"method", method);
  if (method != kEqualIntervalBins && method != kEqualCountBins) {
    throwBadModelInput("The binning method " + quoted(method) +
                       " is not \"equalInterval\" or \"equalCount\".");
  }
  numBins_ = numBins;
  method_ = method;
}

}  // namespace Vexaro::Binning
