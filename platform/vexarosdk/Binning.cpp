/*
 * Learns break points for the columns of a frame and replaces each value by its bin's number,
 * midpoint or rank value. Estimator::fit resolves the settings of a column, computes its breaks
 * and hands them to a Model, which checks them once in its constructor. Breaks, intervals, value
 * options and ranks sit in vectors parallel to the column names, so one index serves them all, and
 * an empty break list marks a column that is not binned. transform, the frequency table and the
 * exports read these vectors; the first two place values through binOf. The setters on Model
 * change only what is written for a bin, not where a value falls.
 */
#include "platform/vexarosdk/Binning.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SampleQuantile.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>

namespace Vexaro::Binning {
namespace {

// The common method is kept and serialized as one of these two texts, while the per-column methods
// are kept as the numbers of MethodType.
const wchar_t* const kEqualIntervalBins = L"equalInterval";
const wchar_t* const kEqualCountBins = L"equalCount";

// Returns numBins + 1 ascending breaks, the outer ones at the ends of the training values. With 4
// bins the equal-count method asks for the quantiles 0, 0.25, 0.5, 0.75 and 1. Heavily repeated
// values can give equal neighbouring breaks, which the Model constructor accepts.
std::vector<double> columnBreaks(const DataFrameColumn& column, int numBins, MethodType method) {
  const std::vector<double> values = numericValues(column, "training data");
  const double bins = static_cast<double>(numBins);
  std::vector<double> breaks;
  if (method == EqualCountMethod) {
    for (int i = 0; i <= numBins; ++i) {
      breaks.push_back(sampleQuantile(values, static_cast<double>(i) / bins));
    }
    return breaks;
  }
  // Values from 0 to 10 with 5 bins give 0, 2, 4, 6, 8, 10. A constant column has a width of 0, so
  // its breaks are all the same value.
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  for (int i = 0; i <= numBins; ++i)
    breaks.push_back(*low + (*high - *low) * static_cast<double>(i) / bins);
  return breaks;
}

// An enum with an int base can hold numbers outside its enumerators through a cast, so the value
// is checked at run time. It is returned so that a setter can check and store in one expression.
MethodType checkedMethod(MethodType method) {
  if (method != EqualIntervalMethod && method != EqualCountMethod)
    throwBadModelInput("There is no binning method " + std::to_string(static_cast<int>(method)) +
                       ".");
  return method;
}

IntervalType checkedInterval(IntervalType interval) {
  if (interval != LeftOpenInterval && interval != RightOpenInterval)
    throwBadModelInput("There is no binning interval " +
                       std::to_string(static_cast<int>(interval)) + ".");
  return interval;
}

// A setting of the column by name, else the common one.
double settingOf(const std::map<WString, double>& settings, const WString& colName, double common) {
  // The settings are stored as double for all three kinds, so one lookup serves them; the getters
  // cast the result back to int or to the enum.
  const auto found = settings.find(colName);
  return found == settings.end() ? common : found->second;
}

}  // namespace

// The later members are sized from colNames_, not from the parameter, which has been moved from by
// then. This relies on colNames_ being declared first in the class. New models write bin numbers
// until setBinValueOption changes a column.
Model::Model(StringVector colNames, std::vector<std::vector<double>> breaks,
             std::vector<IntervalType> intervals)
    : colNames_(std::move(colNames)),
      breaks_(std::move(breaks)),
      intervals_(std::move(intervals)),
      binValues_(colNames_.size(), BinNumberValue),
      ranks_(colNames_.size()) {
  // Must come before the size check below, which would otherwise refuse the permitted empty list
  // of intervals.
  if (intervals_.empty()) intervals_.assign(colNames_.size(), LeftOpenInterval);
  bool consistent = !colNames_.empty() && breaks_.size() == colNames_.size() &&
                    intervals_.size() == colNames_.size();
  // No breaks means an unbinned column, and two or more bound at least one bin. A single break
  // bounds none, and binOf and the tables could not work with it. Sorting is required by the
  // binary search in binOf, and equal neighbours pass.
  for (const std::vector<double>& columnBreaks : breaks_) {
    consistent = consistent && columnBreaks.size() != 1 &&
                 std::is_sorted(columnBreaks.begin(), columnBreaks.end());
    for (double value : columnBreaks) consistent = consistent && std::isfinite(value);
  }
  if (!consistent) throwBadModelInput("The bins' break points do not match the columns.");
  for (IntervalType interval : intervals_) checkedInterval(interval);
}

// Needs a column with breaks and a value that is not NaN; callers skip or replace both cases. The
// result is a 1-based bin number, so the bin's limits are breaks[bin - 1] and breaks[bin].
int Model::binOf(std::size_t col, double value) const {
  const std::vector<double>& breaks = breaks_[col];
  // Left-open: the first break at or above the value closes its bin;
  // right-open: the first break above it.
  const auto closing = intervals_[col] == LeftOpenInterval
                           ? std::lower_bound(breaks.begin() + 1, breaks.end() - 1, value)
                           : std::upper_bound(breaks.begin() + 1, breaks.end() - 1, value);
  return static_cast<int>(closing - breaks.begin());
}

// Works column by column in the model's order, and the result has one column for each model
// column. Both an integer and a floating-point list are filled, and the column's option decides at
// the end which one is used.
DataFrame Model::transform(const DataFrame& data) const {
  const DataFrame columns = modelColumns(data, colNames_);
  DataFrame frame;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    const DataFrameColumn& column = columns(Util::all, col);
    // A column without breaks is passed on unchanged, and binOf must not be called for it.
    if (breaks_[col].empty()) {
      frame.append(column);
      continue;
    }
    IntVector bins;
    Vector values;
    std::vector<bool> emptyMask;
    for (double value : numericValuesWithGaps(column, "data to bin")) {
      // NaN stands for an empty element. It borrows bin 1 so that the break lookups below stay in
      // range; the number or value stored for it is a placeholder, and the mask marks the element
      // as empty.
      const int bin = std::isnan(value) ? 1 : binOf(col, value);
      bins.push_back(std::isnan(value) ? 0 : bin);
      const double mid = (breaks_[col][static_cast<std::size_t>(bin) - 1] +
                          breaks_[col][static_cast<std::size_t>(bin)]) /
                         2;
      // Ranks count from the first bin: with start 10 and step 5, bin 3 gives 10 + 2 x 5 = 20.
      values.push_back(
          binValues_[col] == BinMidValue ? mid : ranks_[col].start + (bin - 1) * ranks_[col].step);
      emptyMask.push_back(std::isnan(value));
    }
    std::vector<bool> mask = compactEmptyMask(std::move(emptyMask));
    frame.append(binValues_[col] == BinNumberValue
                     ? DataFrameColumn(colNames_[col], std::move(bins), std::move(mask))
                     : DataFrameColumn(colNames_[col], std::move(values), std::move(mask)));
  }
  return frame;
}

// The shared gate for access by name: an unknown column and one without breaks both throw, so
// callers may rely on at least two breaks at the returned index.
std::size_t Model::columnIndex(const WString& colName) const {
  const auto found = std::find(colNames_.begin(), colNames_.end(), colName);
  if (found == colNames_.end() ||
      breaks_[static_cast<std::size_t>(found - colNames_.begin())].empty()) {
    throwBadModelInput("The bins have no numeric column " + quoted(colName) + ".");
  }
  return static_cast<std::size_t>(found - colNames_.begin());
}

// There is one more break than there are bins: 6 breaks mean 5 bins.
int Model::getNumBins(const WString& colName) const {
  return static_cast<int>(breaks_[columnIndex(colName)].size()) - 1;
}

DataFrame Model::getNumBins() const {
  StringVector names;
  IntVector counts;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    if (breaks_[col].empty()) continue;
    names.push_back(colNames_[col]);
    counts.push_back(static_cast<std::int32_t>(breaks_[col].size()) - 1);
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"column", std::move(names)));
  frame.append(DataFrameColumn(L"numBins", std::move(counts)));
  return frame;
}

// The reference points into the model, so it must not outlive it.
const std::vector<double>& Model::getBreakPoints(const WString& colName) const {
  return breaks_[columnIndex(colName)];
}

DataFrameVector Model::getBreakPoints() const {
  DataFrameVector frames;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    if (breaks_[col].empty()) continue;
    DataFrame frame;
    frame.append(DataFrameColumn(L"breakPoints", Vector(breaks_[col])));
    frame.setName(colNames_[col]);
    frames.push_back(std::move(frame));
  }
  return frames;
}

// Counts the values of the given data, which need not be the training data, in the learned bins.
// Values beyond the outer breaks count in the end bins although they lie outside the listed
// limits.
DataFrameVector Model::getFrequencyTable(const DataFrame& data) const {
  const DataFrame columns = modelColumns(data, colNames_);
  DataFrameVector frames;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    const std::vector<double>& breaks = breaks_[col];
    if (breaks.empty()) continue;
    // The counts start at zero for each bin, so a bin without values still gets its row.
    IntVector bins, counts(breaks.size() - 1, 0);
    for (double value : numericValuesWithGaps(columns(Util::all, col), "data to bin")) {
      // Empty elements are left out, so the counts can add up to less than the number of rows. The
      // bin number is 1-based and the list 0-based, hence the - 1.
      if (!std::isnan(value)) ++counts[static_cast<std::size_t>(binOf(col, value)) - 1];
    }
    for (std::size_t bin = 1; bin < breaks.size(); ++bin)
      bins.push_back(static_cast<std::int32_t>(bin));
    DataFrame frame;
    frame.append(DataFrameColumn(L"bin", std::move(bins)));
    // The limits are the same breaks shifted by one: 0, 2, 4 give the lower limits 0, 2 and the
    // upper limits 2, 4.
    frame.append(
        DataFrameColumn(L"lower", Vector(std::vector<double>(breaks.begin(), breaks.end() - 1))));
    frame.append(
        DataFrameColumn(L"upper", Vector(std::vector<double>(breaks.begin() + 1, breaks.end()))));
    frame.append(DataFrameColumn(L"count", std::move(counts)));
    frame.setName(colNames_[col]);
    frames.push_back(std::move(frame));
  }
  return frames;
}

BinValueType Model::getBinValueOption(const WString& colName) const {
  return binValues_[columnIndex(colName)];
}

// The name is resolved first, so an unknown column throws before the option is looked at, and
// nothing changes on either error. Returning the model allows calls to be chained.
Model& Model::setBinValueOption(const WString& colName, BinValueType option) {
  const std::size_t col = columnIndex(colName);
  if (option != BinNumberValue && option != BinMidValue && option != BinRankValue)
    throwBadModelInput("There is no bin value option " + std::to_string(static_cast<int>(option)) +
                       ".");
  binValues_[col] = option;
  return *this;
}

RankParam Model::getRank(const WString& colName) const { return ranks_[columnIndex(colName)]; }

// The rank is stored whatever the column's option is, but it shows in the output only under
// BinRankValue.
Model& Model::setRank(const WString& colName, RankParam rank) {
  const std::size_t col = columnIndex(colName);
  if (!std::isfinite(rank.start) || !std::isfinite(rank.step))
    throwBadModelInput("A rank's start and step must be finite.");
  ranks_[col] = rank;
  return *this;
}

// Writes the per-column state as lists in the order of the column names. Unbinned columns keep
// their empty break list, so the positions still match across the lists. Enum values are written
// as their numbers, and each rank as a pair of start and step.
WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::TRANSFORMATION, Kelvo::ModelAlgorithm::BINNING, getName(),
                    getModelName(), colNames_);
  document["breaks"] = jsonNumberLists(breaks_);
  document["intervals"] = jsonNumbers(std::vector<double>(intervals_.begin(), intervals_.end()));
  document["binValues"] = jsonNumbers(std::vector<double>(binValues_.begin(), binValues_.end()));
  std::vector<std::vector<double>> ranks;
  for (const RankParam& rank : ranks_) ranks.push_back({rank.start, rank.step});
  document["ranks"] = jsonNumberLists(ranks);
  return serializedDocument(document);
}

// Exports only the columns with breaks, with the bin values spelled out. The formulas must stay in
// step with those in transform, or the exported model would score differently.
WString Model::modelPMML() const {
  std::vector<PmmlDiscretization> columns;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    const std::vector<double>& breaks = breaks_[col];
    if (breaks.empty()) continue;
    PmmlDiscretization column{colNames_[col], breaks, intervals_[col] == LeftOpenInterval, {},
                              binValues_[col] == BinNumberValue};
    for (std::size_t bin = 1; bin < breaks.size(); ++bin) {
      const double number = static_cast<double>(bin);
      column.binValues.push_back(binValues_[col] == BinNumberValue ? number
                                 : binValues_[col] == BinMidValue
                                     ? (breaks[bin - 1] + breaks[bin]) / 2
                                     : ranks_[col].start + (number - 1) * ranks_[col].step);
    }
    columns.push_back(std::move(column));
  }
  if (columns.empty()) throwBadModelInput("The bins have no numeric column.");
  return discretizationPmml(columns, colNames_);
}

// Columns that are not numeric get an empty break list but still an interval, because the Model
// constructor demands one entry per column in both lists.
Model Estimator::fit(const DataFrame& X) const {
  if (X.empty() || X.getNumCols() == 0) throwBadModelInput("The training data is empty.");
  std::vector<std::vector<double>> breaks;
  std::vector<IntervalType> intervals;
  for (std::size_t col = 0; col < X.getNumCols(); ++col) {
    const DataFrameColumn& column = X(Util::all, col);
    const WString& name = X.getColName(col);
    breaks.push_back(isNumericColumn(column)
                         ? columnBreaks(column, getNumBins(name), getMethod(name))
                         : std::vector<double>());
    intervals.push_back(getInterval(name));
  }
  Model model(X.getColNames(), std::move(breaks), std::move(intervals));
  model.setName(getName());
  return model;
}

// Serves the generic fitting interface by moving the result of the typed fit to shared ownership.
std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& X) const {
  return std::make_shared<Model>(fit(X));
}

int Estimator::getNumBins(const WString& colName) const {
  return static_cast<int>(settingOf(numBinsOf_, colName, numBins_));
}

Estimator& Estimator::setNumBins(const WString& colName, int numBins) {
  if (numBins < 1)
    throwBadModelInput("The number of bins of " + quoted(colName) + " must be at least 1.");
  numBinsOf_[colName] = numBins;
  return *this;
}

MethodType Estimator::getMethod(const WString& colName) const {
  // Only the text "equalCount" selects that method here; fromKelvoString keeps other unknown texts
  // out of method_.
  const MethodType common = method_ == kEqualCountBins ? EqualCountMethod : EqualIntervalMethod;
  return static_cast<MethodType>(settingOf(methodOf_, colName, common));
}

Estimator& Estimator::setMethod(const WString& colName, MethodType method) {
  methodOf_[colName] = checkedMethod(method);
  return *this;
}

IntervalType Estimator::getInterval(const WString& colName) const {
  return static_cast<IntervalType>(settingOf(intervalOf_, colName, LeftOpenInterval));
}

Estimator& Estimator::setInterval(const WString& colName, IntervalType interval) {
  intervalOf_[colName] = checkedInterval(interval);
  return *this;
}

// The common settings are always written, a per-column group only if some column has its own
// value. The keys are those fromKelvoString reads.
WString Estimator::toKelvo() const {
  web::json::value settings = web::json::value::object(true);
  settings["numBins"] = web::json::value::number(numBins_);
  settings["method"] = web::json::value::string(toUtf8(method_));
  const auto namedSettings = [&settings](const char* key, const std::map<WString, double>& values) {
    if (values.empty()) return;
    web::json::value object = web::json::value::object(true);
    for (const auto& [name, value] : values) object[toUtf8(name)] = web::json::value::number(value);
    settings[key] = object;
  };
  namedSettings("numBinsOf", numBinsOf_);
  namedSettings("methodOf", methodOf_);
  namedSettings("intervalOf", intervalOf_);
  return serializedDocument(settings);
}

// Reads into copies that start from the current settings, checks them all and assigns the members
// last. A text that fails a check therefore leaves the estimator as it was.
void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  int numBins = numBins_;
  WString method = method_;
  std::map<WString, double> numBinsOf = numBinsOf_, methodOf = methodOf_, intervalOf = intervalOf_;
  settings.readAtLeast(L"numBins", 1, numBins);
  settings.read(L"method", method);
  settings.read(L"numBinsOf", numBinsOf);
  settings.read(L"methodOf", methodOf);
  settings.read(L"intervalOf", intervalOf);
  if (method != kEqualIntervalBins && method != kEqualCountBins) {
    throwBadModelInput("The binning method " + quoted(method) +
                       " is not \"equalInterval\" or \"equalCount\".");
  }
  for (const auto& [name, value] : numBinsOf) {
    // A fraction such as 2.5 differs from its floor and is refused, as is NaN, which is unequal to
    // itself. The upper limit also keeps the later cast to int in getNumBins within range.
    if (value != std::floor(value) || value < 1 || value > 1e6)
      throwBadModelInput("The number of bins of " + quoted(name) +
                         " must be a whole number of at least 1.");
  }
  // Casting a double beyond the range of int is undefined, so the value is first clamped to just
  // outside the valid numbers 0 and 1. 1e12 becomes 2 and -7 becomes -1, and both are still
  // refused.
  for (const auto& [name, value] : methodOf)
    checkedMethod(static_cast<MethodType>(static_cast<int>(std::clamp(value, -1.0, 2.0))));
  for (const auto& [name, value] : intervalOf)
    checkedInterval(static_cast<IntervalType>(static_cast<int>(std::clamp(value, -1.0, 2.0))));
  numBins_ = numBins;
  method_ = method;
  numBinsOf_ = std::move(numBinsOf);
  methodOf_ = std::move(methodOf);
  intervalOf_ = std::move(intervalOf);
}

}  // namespace Vexaro::Binning
