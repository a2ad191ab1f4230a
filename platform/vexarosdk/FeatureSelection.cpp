/*
 * Scores each feature column against a target column, ranks the features by score and cuts a data
 * frame down to the best ones. Estimator::fit turns the target into groups once, then sends every
 * feature either through a count table or through its numeric values, depending on the metric, and
 * hands the two lists of results to a Model. The Model keeps those results fixed and works out its
 * ranking anew on each request, so a change of the number kept or of the ranking rule takes effect
 * without a new fit. Both classes check settings before storing them, and both read and write them
 * as JSON text.
 */
#include "platform/vexarosdk/FeatureSelection.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/Binning.h"
#include "platform/vexarosdk/FeatureScores.h"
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

// The group of every row: the bin of a numeric column, else (a text
// column, a column taken by its values, or no binning) the index of its
// text among the texts in order of first appearance. Empty elements throw.
std::vector<int> groupsOf(const DataFrameColumn& column, bool byValue, int bins,
                          BinningType binning) {
  // Two different routes lead to group numbers, and both must yield one number per row, since
  // countTable pairs the feature's and the target's rows by position.
  if (byValue || binning == NoBinning || !isNumericColumn(column))
    return classLabels(column).indices;
  Binning::Estimator binner;
  // The binner looks its settings up by column name, so the bin count and the method are set under
  // the name of the very column put into the frame below.
  binner.setNumBins(column.getColName(), bins)
      .setMethod(column.getColName(), binning == EqualCountBinning ? Binning::EqualCountMethod
                                                                   : Binning::EqualIntervalMethod);
  DataFrame frame;
  frame.append(column);
  const IntVector binned =
      binner.fit(frame).transform(frame)(Util::all, std::size_t{0}).toIntVector();
  std::vector<int> groups;
  // Bins arrive numbered from 1 while the class labels of the other route serve as indices from 0;
  // the shift brings both to the same base, so bins 1 to 5 become groups 0 to 4.
  for (std::int32_t bin : binned) groups.push_back(bin - 1);
  return groups;
}

// Has to agree with the score functions that return NaN as their p-value: a metric missing from
// this list could be ranked by p-values that do not exist.
bool hasPValues(MetricType metric) {
  return metric != MutualInformationMetric && metric != CramersVMetric &&
         metric != GainRatioMetric && metric != GiniMetric;
}

// With a single bin every row would share one group, and the count table would have one row or
// column: chi-square would then have (1 - 1) = 0 degrees of freedom and nothing to compare.
void requireBins(int bins) {
  if (bins < 2) throwBadModelInput("A feature selection needs at least 2 bins.");
}

// An enumeration value can be cast from any integer, as Estimator::fromKelvoString does with the
// numbers it reads, so the range is checked here before a setter stores it.
BinningType checkedBinning(BinningType type) {
  if (type != EqualIntervalBinning && type != EqualCountBinning && type != NoBinning)
    throwBadModelInput("There is no binning type " + std::to_string(static_cast<int>(type)) + ".");
  return type;
}

}  // namespace

// The three lists run parallel: position i in each belongs to the same feature, and the ranking
// passes such positions around instead of names. The full metric name is looked up once, which
// also rejects an unknown metric.
Model::Model(StringVector colNames, MetricType metric, std::vector<double> statistics,
             std::vector<double> pValues, CategoricalFeatures categorical)
    : colNames_(std::move(colNames)),
      metric_(metric),
      metricFullName_(Estimator::getMetricName(metric)),
      statistics_(std::move(statistics)),
      pValues_(std::move(pValues)),
      categorical_(std::move(categorical)) {
  // The check reads the members because the parameters have already been moved from. Equal lengths
  // are what lets the other methods index all three lists with one position unchecked.
  if (colNames_.empty() || statistics_.size() != colNames_.size() ||
      pValues_.size() != colNames_.size())
    throwBadModelInput("The feature statistics do not match the features.");
}

// The correlations and Welch's t rank by their size, whichever their sign.
double Model::strength(std::size_t feature) const {
  // For these metrics the sign gives only the direction of the relation, so a correlation of -0.9
  // has strength 0.9 and ranks before one of 0.4.
  const bool signed_ = metric_ == KendallMetric || metric_ == SpearmanMetric ||
                       metric_ == PearsonMetric || metric_ == WelchMetric;
  return signed_ ? std::fabs(statistics_[feature]) : statistics_[feature];
}

std::vector<std::size_t> Model::ranking() const {
  std::vector<std::size_t> order(colNames_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // A stable sort over positions that start in column order keeps tied features in that order, so
  // the choice among equals is repeatable. P-values sort upwards, since smaller is better, and
  // strengths downwards.
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return usePValue_ ? pValues_[a] < pValues_[b] : strength(a) > strength(b);
  });
  return order;
}

std::vector<std::size_t> Model::selected() const {
  std::vector<std::size_t> order = ranking();
  // Zero keeps the whole ranking. setNumTopFeatures has bounded the count by the number of
  // features, so resize can only shorten the list: with 4 features and a count of 2, the first two
  // positions stay.
  if (numTopFeatures_ > 0) order.resize(static_cast<std::size_t>(numTopFeatures_));
  return order;
}

StringVector Model::getColNames() const {
  StringVector names;
  for (std::size_t feature : selected()) names.push_back(colNames_[feature]);
  return names;
}

// The column names come out best first, and they are looked up by name in data, so the selection
// follows the current settings and not those at the time of the fit.
DataFrame Model::transform(const DataFrame& data) const {
  return modelColumns(data, getColNames());
}

// Shared by the full table and the table of selected features. The ranks always come from the
// complete ranking, so a feature has the same rank in both tables.
DataFrame Model::statisticsRows(const std::vector<std::size_t>& features) const {
  const std::vector<std::size_t> order = ranking();
  StringVector names;
  std::vector<double> statistics, pValues;
  std::vector<bool> noPValue;
  IntVector ranks;
  for (std::size_t feature : features) {
    names.push_back(colNames_[feature]);
    statistics.push_back(statistics_[feature]);
    // A missing p-value is stored as 0 and flagged in noPValue at the same row; the flag becomes
    // the column's empty mask, which is what tells it from a real p-value of 0. Both lists must
    // therefore grow together.
    pValues.push_back(std::isnan(pValues_[feature]) ? 0.0 : pValues_[feature]);
    noPValue.push_back(std::isnan(pValues_[feature]));
    // The rank is the feature's place in the ranking counted from 1: in the order {2, 0, 1},
    // feature 0 is found at offset 1 and gets rank 2.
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
  // Positions 0, 1, 2 and so on give the rows in the order of the training columns, not by rank.
  std::vector<std::size_t> all(colNames_.size());
  std::iota(all.begin(), all.end(), std::size_t{0});
  return statisticsRows(all);
}

DataFrame Model::getTopFeaturesInfo() const { return statisticsRows(selected()); }

Model& Model::setNumTopFeatures(int count) {
  // The sign is tested first, because a negative count cast to size_t would turn into a huge
  // number.
  if (count < 0 || static_cast<std::size_t>(count) > colNames_.size())
    throwBadModelInput("numTopFeatures must lie within 0 and the number of features.");
  numTopFeatures_ = count;
  return *this;
}

Model& Model::setUsePValueForSelection(bool usePValue) {
  if (usePValue && !hasPValues(metric_))
    throwBadModelInput(toUtf8(Estimator::getMetricName(metric_)) + " has no p-values.");
  usePValue_ = usePValue;
  return *this;
}

DataFrameVector Model::toDataFrameVector() const {
  DataFrameVector frames;
  frames.push_back(getStatistics());
  frames.push_back(getTopFeaturesInfo());
  return frames;
}

// Only the two settings that can change after the fit are written; the scores themselves go into
// modelJSON.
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
  // Both values are tried on a copy through the checking setters, so if either one throws, this
  // model keeps both of its old settings.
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
  // The names are stored as selected at this moment, under the two settings written just before.
  document["selected"] = jsonTexts(getColNames());
  return serializedDocument(document);
}

// Reached only for metrics that byValues denies. The default case guards against a metric added to
// the enumeration but to neither group.
Score Estimator::tableScore(const CountTable& cells) const {
  switch (metric_) {
    case ChiSquareMetric: return chiSquareScore(cells);
    case MutualInformationMetric: return mutualInformationScore(cells);
    case CramersVMetric: return cramersVScore(cells);
    case GainRatioMetric: return gainRatioScore(cells);
    case GiniMetric: return giniScore(cells);
    case FisherMetric: return fisherScore(cells);
    default: break;
  }
  throwBadModelInput("The metric " + toUtf8(getMetricName(metric_)) + " takes the feature's values.");
}

Score Estimator::valueScore(const DataFrameColumn& feature, bool byValue,
                            const DataFrameColumn& target) const {
  // A feature named categorical is refused even when its column holds numbers, because its values
  // are then labels with no order or distance.
  if (byValue || !isNumericColumn(feature)) {
    throwBadModelInput("The metric " + toUtf8(getMetricName(metric_)) +
                       " needs numeric features; " + quoted(feature.getColName()) + " is not.");
  }
  const std::vector<double> values = numericValues(feature, "training data");
  // A text target always counts as classes. A numeric one does so only under categoricalTarget,
  // and this matters to the F statistic alone: the correlations use a numeric target's values
  // whatever that setting says.
  const bool classes = categoricalTarget_ || !isNumericColumn(target);
  // Welch's t and the F statistic over classes return before the numeric check below, which is why
  // they accept a text target.
  if (metric_ == WelchMetric) return welchScore(values, classLabels(target).indices);
  if (metric_ == FStatisticMetric && classes) {
    return fStatisticScore(values, classLabels(target).indices);
  }
  if (!isNumericColumn(target)) {
    throwBadModelInput("The metric " + toUtf8(getMetricName(metric_)) + " needs a numeric target.");
  }
  const std::vector<double> targetValues = numericValues(target, "target");
  switch (metric_) {
    case FStatisticMetric: return fRegressionScore(values, targetValues);
    case PearsonMetric: return pearsonScore(values, targetValues);
    case SpearmanMetric: return spearmanScore(values, targetValues);
    case KendallMetric: return kendallScore(values, targetValues);
    default: break;
  }
  throwBadModelInput("The metric " + toUtf8(getMetricName(metric_)) + " takes a count table.");
}

Model Estimator::fit(const DataFrame& X, const DataFrameColumn& target) const {
  if (X.empty() || X.getNumCols() == 0) throwBadModelInput("The training data is empty.");
  if (target.size() != X.getNumRows())
    throwBadModelInput("The target column and the training data differ in their number of rows.");
  // The target's groups do not depend on the feature, so they are computed once and reused for
  // each count table.
  const std::vector<int> targetGroups =
      groupsOf(target, categoricalTarget_, numTargetBins_, targetBinning_);
  std::vector<double> statistics, pValues;
  for (std::size_t col = 0; col < X.getNumCols(); ++col) {
    const DataFrameColumn& feature = X(Util::all, col);
    // A categorical feature may be named by its column name or by its position, hence both are
    // passed.
    const bool byValue = categorical_.holds(X.getColName(col), col);
    const Score score = byValues(metric_)
                            ? valueScore(feature, byValue, target)
                            : tableScore(countTable(groupsOf(feature, byValue, numFeatureBins_,
                                                             featureBinning_),
                                                    targetGroups));
    statistics.push_back(score.statistic);
    pValues.push_back(score.pValue);
  }
  Model model(X.getColNames(), metric_, std::move(statistics), std::move(pValues), categorical_);
  // The estimator cannot know the number of columns when its count is set, so the count is capped
  // here: a setting of 10 on 4 columns becomes 4. Without the cap the model's setter would throw.
  model.setNumTopFeatures(std::min(numTopFeatures_, static_cast<int>(X.getNumCols())))
      .setUsePValueForSelection(usePValue_);
  model.setName(getName());
  return model;
}

bool Estimator::isValid(const DataFrame& X, const DataFrameColumn& target) const {
  // Runs a complete fit and drops the model, so this costs as much as fitting.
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
  // Called for its check alone: an unknown metric throws here, before the current one is replaced.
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
    case KendallMetric: return L"Kendall's tau";
    case SpearmanMetric: return L"Spearman's rho";
    case PearsonMetric: return L"Pearson's r";
    case WelchMetric: return L"Welch's t";
    case FisherMetric: return L"Fisher's exact test";
    case CramersVMetric: return L"Cramer's V";
    case GainRatioMetric: return L"Gain ratio";
    case GiniMetric: return L"Gini gain";
  }
  throwBadModelInput("There is no feature selection metric " +
                     std::to_string(static_cast<int>(metric)) + ".");
}

// Enumerations are written as their numbers, so renumbering an enumerator would change the meaning
// of stored settings.
WString Estimator::toKelvo() const {
  return L"{\"categoricalTarget\":" + WString(categoricalTarget_ ? L"true" : L"false") +
         L",\"featureBinningType\":" + std::to_wstring(static_cast<int>(featureBinning_)) +
         L",\"targetBinningType\":" + std::to_wstring(static_cast<int>(targetBinning_)) +
         L",\"metric\":" + std::to_wstring(static_cast<int>(metric_)) + L",\"numFeatureBins\":" +
         std::to_wstring(numFeatureBins_) + L",\"numTargetBins\":" +
         std::to_wstring(numTargetBins_) + L",\"numTopFeatures\":" +
         std::to_wstring(numTopFeatures_) + L",\"usePValueForSelection\":" +
         (usePValue_ ? L"true" : L"false") + L"}";
}

// A model names the settings by its own keys ("binningTypeFeatures",
// "numBinsFeatures", "usePvalueForSelection" ...); the library's documents
// store theirs ("featureBinningType", "numFeatureBins",
// "usePValueForSelection" ...), and both read.
void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  // The locals start from the present settings, so a key that the text leaves out keeps its value.
  bool categorical = categoricalTarget_;
  int featureBinning = featureBinning_, targetBinning = targetBinning_, metric = metric_;
  int featureBins = numFeatureBins_, targetBins = numTargetBins_, top = numTopFeatures_;
  bool usePValue = usePValue_;
  settings.read(L"categoricalTarget", categorical);
  settings.read(L"featureBinningType", featureBinning);
  // Where a setting has two spellings, both are read into the same variable, and the later read
  // wins if the text holds both.
  settings.readWord(L"binningTypeFeatures", featureBinning);
  settings.read(L"targetBinningType", targetBinning);
  settings.readWord(L"binningTypeTarget", targetBinning);
  settings.readWord(L"metric", metric);
  settings.read(L"numFeatureBins", featureBins);
  settings.read(L"numBinsFeatures", featureBins);
  settings.read(L"numTargetBins", targetBins);
  settings.read(L"numBinsTarget", targetBins);
  settings.read(L"numTopFeatures", top);
  settings.read(L"usePValueForSelection", usePValue);
  settings.read(L"usePvalueForSelection", usePValue);
  // Everything is collected in a fresh estimator and assigned to this one in the last step, so a
  // value that throws leaves the present settings whole.
  Estimator checked;
  checked.setCategoricalTarget(categorical)
      .setFeatureBinnningType(static_cast<BinningType>(featureBinning))
      .setTargetBinnningType(static_cast<BinningType>(targetBinning))
      .setMetric(static_cast<MetricType>(metric))
      .setNumFeatureBins(featureBins)
      .setNumTargetBins(targetBins);
  if (top < 0) throwBadModelInput("numTopFeatures cannot be negative.");
  // Tested against the metric just read, not the old one, since the same text may change both.
  if (usePValue && !hasPValues(checked.metric_))
    throwBadModelInput(toUtf8(getMetricName(checked.metric_)) + " has no p-values.");
  checked.numTopFeatures_ = top;
  checked.usePValue_ = usePValue;
  // The assignment at the end replaces the entire object, so whatever the text does not carry,
  // here the present categorical features and further down the name, must first be copied over.
  checked.categorical_ = categorical_;
  checked.categorical_.read(settings.parameters());
  checked.setName(getName());
  *this = checked;
}

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame&) const {
  // This override serves callers that fit without a target; there is nothing to score against, so
  // it throws instead of returning an empty model.
  throwBadModelInput("A feature selection needs a target column.");
}

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& X,
                                                       const DataFrameColumn& column) const {
  return std::make_shared<Model>(fit(X, column));
}

}  // namespace Vexaro::FeatureSelection
