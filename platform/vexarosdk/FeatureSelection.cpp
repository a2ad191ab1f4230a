#include "platform/vexarosdk/FeatureSelection.h"

#include "kelvomod/numeric/special/IncompleteBeta.h"
#include "kelvomod/numeric/special/IncompleteGamma.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/Binning.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

namespace Vexaro::FeatureSelection {
namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// The group of every row: the bin of a numeric column, else the index of
// its text among the texts in order of first appearance. Empty elements
// throw.
std::vector<int> groupsOf(const DataFrameColumn& column, bool byValue, int bins,
                          BinningType binning) {
  if (byValue || !isNumericColumn(column)) return classLabels(column).indices;
  Binning::Estimator binner;
  binner.setNumBins(column.getColName(), bins)
      .setMethod(column.getColName(), binning == EqualCountBinning ? Binning::EqualCountMethod
                                                                   : Binning::EqualIntervalMethod);
  DataFrame frame;
  frame.append(column);
  const IntVector binned =
      binner.fit(frame).transform(frame)(Util::all, std::size_t{0}).toIntVector();
  std::vector<int> groups;
  for (std::int32_t bin : binned) groups.push_back(bin - 1);
  return groups;
}

// counts[a][b] of the rows in group a of the first and b of the second,
// without the groups that no row fills.
std::vector<std::vector<double>> table(const std::vector<int>& first,
                                       const std::vector<int>& second) {
  std::map<int, std::map<int, double>> counts;
  std::map<int, bool> seconds;
  for (std::size_t row = 0; row < first.size(); ++row) {
    counts[first[row]][second[row]] += 1.0;
    seconds[second[row]] = true;
  }
  std::vector<std::vector<double>> cells;
  for (const auto& [a, row] : counts) {
    std::vector<double> line;
    for (const auto& [b, seen] : seconds) line.push_back(row.count(b) ? row.at(b) : 0.0);
    cells.push_back(std::move(line));
  }
  return cells;
}

struct Score {
  double statistic;
  double pValue;
};

Score chiSquare(const std::vector<std::vector<double>>& cells) {
  const std::size_t rows = cells.size(), cols = cells.empty() ? 0 : cells[0].size();
  std::vector<double> rowTotals(rows, 0.0), colTotals(cols, 0.0);
  double total = 0.0;
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < cols; ++c) {
      rowTotals[r] += cells[r][c];
      colTotals[c] += cells[r][c];
      total += cells[r][c];
    }
  }
  if (rows < 2 || cols < 2) return {0.0, 1.0};
  double statistic = 0.0;
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t c = 0; c < cols; ++c) {
      const double expected = rowTotals[r] * colTotals[c] / total;
      statistic += (cells[r][c] - expected) * (cells[r][c] - expected) / expected;
    }
  }
  const double df = static_cast<double>((rows - 1) * (cols - 1));
  return {statistic, kelvo::gammaQ(df / 2.0, statistic / 2.0)};
}

Score mutualInformation(const std::vector<std::vector<double>>& cells) {
  double total = 0.0;
  std::vector<double> rowTotals(cells.size(), 0.0),
      colTotals(cells.empty() ? 0 : cells[0].size(), 0.0);
  for (std::size_t r = 0; r < cells.size(); ++r) {
    for (std::size_t c = 0; c < cells[r].size(); ++c) {
      rowTotals[r] += cells[r][c];
      colTotals[c] += cells[r][c];
      total += cells[r][c];
    }
  }
  double information = 0.0;
  for (std::size_t r = 0; r < cells.size(); ++r) {
    for (std::size_t c = 0; c < cells[r].size(); ++c) {
      if (cells[r][c] > 0.0)
        information +=
            cells[r][c] / total * std::log(cells[r][c] * total / (rowTotals[r] * colTotals[c]));
    }
  }
  return {information, kNoValue};
}

Score fStatistic(const std::vector<double>& values, const std::vector<int>& groups) {
  std::map<int, std::pair<double, double>> sums;  // group: count, sum
  double total = 0.0;
  for (std::size_t row = 0; row < values.size(); ++row) {
    sums[groups[row]].first += 1.0;
    sums[groups[row]].second += values[row];
    total += values[row];
  }
  const double n = static_cast<double>(values.size()), k = static_cast<double>(sums.size());
  if (k < 2 || n <= k)
    throwBadModelInput("The F statistic needs at least two groups and more rows than groups.");
  const double mean = total / n;
  double between = 0.0, within = 0.0;
  for (const auto& [group, countSum] : sums) {
    const double groupMean = countSum.second / countSum.first;
    between += countSum.first * (groupMean - mean) * (groupMean - mean);
  }
  for (std::size_t row = 0; row < values.size(); ++row) {
    const auto& [count, sum] = sums[groups[row]];
    within += (values[row] - sum / count) * (values[row] - sum / count);
  }
  const double d1 = k - 1.0, d2 = n - k;
  if (within == 0.0) return {std::numeric_limits<double>::infinity(), 0.0};
  const double f = (between / d1) / (within / d2);
  return {f, kelvo::incompleteBeta(d2 / 2.0, d1 / 2.0, d2 / (d2 + d1 * f), 0)};
}

void requireBins(int bins) {
  if (bins < 2) throwBadModelInput("A feature selection needs at least 2 bins.");
}

BinningType checkedBinning(BinningType type) {
  if (type != EqualIntervalBinning && type != EqualCountBinning)
    throwBadModelInput("There is no binning type " + std::to_string(static_cast<int>(type)) + ".");
  return type;
}

}  // namespace

Model::Model(StringVector colNames, MetricType metric, std::vector<double> statistics,
             std::vector<double> pValues, CategoricalFeatures categorical)
    : colNames_(std::move(colNames)),
      metric_(metric),
      metricFullName_(Estimator::getMetricName(metric)),
      statistics_(std::move(statistics)),
      pValues_(std::move(pValues)),
      categorical_(std::move(categorical)) {
  if (colNames_.empty() || statistics_.size() != colNames_.size() ||
      pValues_.size() != colNames_.size())
    throwBadModelInput("The feature statistics do not match the features.");
}

std::vector<std::size_t> Model::ranking() const {
  std::vector<std::size_t> order(colNames_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return usePValue_ ? pValues_[a] < pValues_[b] : statistics_[a] > statistics_[b];
  });
  return order;
}

std::vector<std::size_t> Model::selected() const {
  std::vector<std::size_t> order = ranking();
  if (numTopFeatures_ > 0) order.resize(static_cast<std::size_t>(numTopFeatures_));
  return order;
}

StringVector Model::getColNames() const {
  StringVector names;
  for (std::size_t feature : selected()) names.push_back(colNames_[feature]);
  return names;
}

DataFrame Model::transform(const DataFrame& data) const {
  return modelColumns(data, getColNames());
}

DataFrame Model::statisticsRows(const std::vector<std::size_t>& features) const {
  const std::vector<std::size_t> order = ranking();
  StringVector names;
  std::vector<double> statistics, pValues;
  std::vector<bool> noPValue;
  IntVector ranks;
  for (std::size_t feature : features) {
    names.push_back(colNames_[feature]);
    statistics.push_back(statistics_[feature]);
    pValues.push_back(std::isnan(pValues_[feature]) ? 0.0 : pValues_[feature]);
    noPValue.push_back(std::isnan(pValues_[feature]));
    ranks.push_back(
        static_cast<std::int32_t>(std::find(order.begin(), order.end(), feature) - order.begin()) +
        1);
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"feature", std::move(names)));
  frame.append(DataFrameColumn(L"statistic", Vector(std::move(statistics))));
  frame.append(DataFrameColumn(L"pValue", Vector(std::move(pValues)),
                               compactEmptyMask(std::move(noPValue))));
  frame.append(DataFrameColumn(L"rank", std::move(ranks)));
  return frame;
}

DataFrame Model::getStatistics() const {
  std::vector<std::size_t> all(colNames_.size());
  std::iota(all.begin(), all.end(), std::size_t{0});
  return statisticsRows(all);
}

DataFrame Model::getTopFeaturesInfo() const { return statisticsRows(selected()); }

Model& Model::setNumTopFeatures(int count) {
  if (count < 0 || static_cast<std::size_t>(count) > colNames_.size())
    throwBadModelInput("numTopFeatures must lie within 0 and the number of features.");
  numTopFeatures_ = count;
  return *this;
}

Model& Model::setUsePValueForSelection(bool usePValue) {
  if (usePValue && metric_ == MutualInformationMetric)
    throwBadModelInput("Mutual information has no p-values.");
  usePValue_ = usePValue;
  return *this;
}

DataFrameVector Model::toDataFrameVector() const {
  DataFrameVector frames;
  frames.push_back(getStatistics());
  frames.push_back(getTopFeaturesInfo());
  return frames;
}

WString Model::toKelvo() const {
  return L"{\"numTopFeatures\":" + std::to_wstring(numTopFeatures_) +
         L",\"usePValueForSelection\":" + (usePValue_ ? L"true" : L"false") + L"}";
}

void Model::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  int count = numTopFeatures_;
  bool usePValue = usePValue_;
  settings.read(L"numTopFeatures", count);
  settings.read(L"usePValueForSelection", usePValue);
  Model settled = *this;
  settled.setNumTopFeatures(count).setUsePValueForSelection(usePValue);
  numTopFeatures_ = count;
  usePValue_ = usePValue;
}

WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::FEATURE_SELECTION, Kelvo::ModelAlgorithm::FS_UNIVARIATE,
                    getName(), getModelName(), colNames_);
  document["metric"] = web::json::value::number(static_cast<int>(metric_));
  document["statistics"] = jsonNumbersWithGaps(statistics_);
  document["pValues"] = jsonNumbersWithGaps(pValues_);
  document["numTopFeatures"] = web::json::value::number(numTopFeatures_);
  document["usePValueForSelection"] = web::json::value::boolean(usePValue_);
  document["selected"] = jsonTexts(getColNames());
  return serializedDocument(document);
}

Model Estimator::fit(const DataFrame& X, const DataFrameColumn& target) const {
  if (X.empty() || X.getNumCols() == 0) throwBadModelInput("The training data is empty.");
  if (target.size() != X.getNumRows())
    throwBadModelInput("The target column and the training data differ in their number of rows.");
  const std::vector<int> targetGroups =
      groupsOf(target, categoricalTarget_, numTargetBins_, targetBinning_);
  std::vector<double> statistics, pValues;
  for (std::size_t col = 0; col < X.getNumCols(); ++col) {
    const DataFrameColumn& feature = X(Util::all, col);
    const bool byValue = categorical_.holds(X.getColName(col), col);
    Score score{};
    if (metric_ == FStatisticMetric) {
      if (byValue || !isNumericColumn(feature))
        throwBadModelInput("The F statistic needs numeric features; " + quoted(X.getColName(col)) +
                           " is not.");
      score = fStatistic(numericValues(feature, "training data"), targetGroups);
    } else {
      const auto cells =
          table(groupsOf(feature, byValue, numFeatureBins_, featureBinning_), targetGroups);
      score = metric_ == ChiSquareMetric ? chiSquare(cells) : mutualInformation(cells);
    }
    statistics.push_back(score.statistic);
    pValues.push_back(score.pValue);
  }
  Model model(X.getColNames(), metric_, std::move(statistics), std::move(pValues), categorical_);
  model.setName(getName());
  return model;
}

bool Estimator::isValid(const DataFrame& X, const DataFrameColumn& target) const {
  return succeeds([&] { fit(X, target); });
}

Estimator& Estimator::setFeatureBinnningType(BinningType type) {
  featureBinning_ = checkedBinning(type);
  return *this;
}

Estimator& Estimator::setTargetBinnningType(BinningType type) {
  targetBinning_ = checkedBinning(type);
  return *this;
}

Estimator& Estimator::setMetric(MetricType metric) {
  getMetricName(metric);
  metric_ = metric;
  return *this;
}

Estimator& Estimator::setNumFeatureBins(int bins) {
  requireBins(bins);
  numFeatureBins_ = bins;
  return *this;
}

Estimator& Estimator::setNumTargetBins(int bins) {
  requireBins(bins);
  numTargetBins_ = bins;
  return *this;
}

WString Estimator::getMetricName(MetricType metric) {
  switch (metric) {
    case ChiSquareMetric: return L"Chi-square";
    case FStatisticMetric: return L"F statistic";
    case MutualInformationMetric: return L"Mutual information";
  }
  throwBadModelInput("There is no feature selection metric " +
                     std::to_string(static_cast<int>(metric)) + ".");
}

WString Estimator::toKelvo() const {
  return L"{\"categoricalTarget\":" + WString(categoricalTarget_ ? L"true" : L"false") +
         L",\"featureBinningType\":" + std::to_wstring(static_cast<int>(featureBinning_)) +
         L",\"targetBinningType\":" + std::to_wstring(static_cast<int>(targetBinning_)) +
         L",\"metric\":" + std::to_wstring(static_cast<int>(metric_)) + L",\"numFeatureBins\":" +
         std::to_wstring(numFeatureBins_) + L",\"numTargetBins\":" +
         std::to_wstring(numTargetBins_) + L"}";
}

void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  bool categorical = categoricalTarget_;
  int featureBinning = featureBinning_, targetBinning = targetBinning_, metric = metric_;
  int featureBins = numFeatureBins_, targetBins = numTargetBins_;
  settings.read(L"categoricalTarget", categorical);
  settings.read(L"featureBinningType", featureBinning);
  settings.read(L"targetBinningType", targetBinning);
  settings.read(L"metric", metric);
  settings.read(L"numFeatureBins", featureBins);
  settings.read(L"numTargetBins", targetBins);
  Estimator checked;
  checked.setCategoricalTarget(categorical)
      .setFeatureBinnningType(static_cast<BinningType>(featureBinning))
      .setTargetBinnningType(static_cast<BinningType>(targetBinning))
      .setMetric(static_cast<MetricType>(metric))
      .setNumFeatureBins(featureBins)
      .setNumTargetBins(targetBins);
  checked.categorical_ = categorical_;
  checked.setName(getName());
  *this = checked;
}

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame&) const {
  throwBadModelInput("A feature selection needs a target column.");
}

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& X,
                                                       const DataFrameColumn& column) const {
  return std::make_shared<Model>(fit(X, column));
}

}  // namespace Vexaro::FeatureSelection
