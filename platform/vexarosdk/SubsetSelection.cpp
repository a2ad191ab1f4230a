/*
 * Searches for the columns that best predict a target and wraps the outcome as a model that keeps
 * those columns of a frame. The estimator checks the data, builds a scorer and hands it to a
 * search that adds, removes or enumerates columns, taking a lower criterion as better. The search
 * records its steps and the best subset of each size it tried. The model picks one size from that
 * record, so its number of features can change later without another fit. Subsets are column
 * positions in ascending order, turned into names by the model.
 */
#include "platform/vexarosdk/SubsetSelection.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/FitSteps.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Vexaro {

// The test is negated as a whole so that NaN, for which the comparison is false, is refused along
// with zero, negatives and infinity.
void SubsetSearchSettings::setFIn(double value) {
  if (!(value > 0.0 && std::isfinite(value)))
    throwBadModelInput("The parameter \"fIn\" must be positive.");
  fIn = value;
}

void SubsetSearchSettings::setFOut(double value) {
  if (!(value > 0.0 && std::isfinite(value)))
    throwBadModelInput("The parameter \"fOut\" must be positive.");
  fOut = value;
}

void SubsetSearchSettings::setMaxNumSubsetsExhaustive(int value) {
  if (value < 1)
    throwBadModelInput("The parameter \"maxNumSubsetsExhaustive\" must be at least 1.");
  maxNumSubsetsExhaustive = value;
}

void SubsetSearchSettings::setMaxSubsetSize(int value) {
  if (value < 1) throwBadModelInput("The parameter \"maxSubsetSize\" must be at least 1.");
  maxSubsetSize = value;
}

void SubsetSearchSettings::setMethod(FeatureSelection::Algorithm value) {
  // Settings text supplies the method as a plain integer cast to the enum, so the value may match
  // no enumerator; such a value falls out of the switch and throws.
  switch (value) {
    case FeatureSelection::Algorithm::Forward:
    case FeatureSelection::Algorithm::Backward:
    case FeatureSelection::Algorithm::Stepwise:
    case FeatureSelection::Algorithm::Exhaustive:
      method = value;
      return;
  }
  throwBadModelInput("Unknown feature selection method " + std::to_string(static_cast<int>(value)) +
                     ".");
}

void SubsetSearchSettings::setNumIterations(int value) {
  if (value < 1) throwBadModelInput("The parameter \"numIterations\" must be at least 1.");
  numIterations = value;
}

void SubsetSearchSettings::write(web::json::value& document) const {
  document["fIn"] = web::json::value::number(fIn);
  document["fOut"] = web::json::value::number(fOut);
  document["fitIntercept"] = web::json::value::boolean(fitIntercept);
  document["maxNumSubsetsExhaustive"] = web::json::value::number(maxNumSubsetsExhaustive);
  document["maxSubsetSize"] = web::json::value::number(maxSubsetSize);
  document["method"] = web::json::value::number(static_cast<int>(method));
  document["numIterations"] = web::json::value::number(numIterations);
}

void SubsetSearchSettings::read(const KelvoSettings& settings) {
  // Locals start from the current settings and go through the setters for their range checks. The
  // setters run one after another, so a throw can leave earlier values changed; a caller that
  // needs all or nothing reads into a copy.
  double in = fIn, out = fOut;
  int exhaustive = maxNumSubsetsExhaustive, size = maxSubsetSize, iterations = numIterations;
  int algorithm = static_cast<int>(method);
  settings.read(L"fIn", in);
  settings.read(L"fOut", out);
  settings.read(L"fitIntercept", fitIntercept);
  settings.read(L"maxNumSubsetsExhaustive", exhaustive);
  settings.read(L"maxSubsetSize", size);
  settings.read(L"method", algorithm);
  settings.read(L"numIterations", iterations);
  setFIn(in);
  setFOut(out);
  setMaxNumSubsetsExhaustive(exhaustive);
  setMaxSubsetSize(size);
  setMethod(static_cast<FeatureSelection::Algorithm>(algorithm));
  setNumIterations(iterations);
}

namespace {

// Fills the statistic of "evaluated" steps, which compare no two subsets.
constexpr double kNoStatistic = std::numeric_limits<double>::quiet_NaN();

// The search's state: the current subset with its criterion, and the
// result it records.
class SubsetSearch {
 public:
  SubsetSearch(const SubsetScorer& scorer, std::size_t columns,
               const SubsetSearchSettings& settings)
      : scorer_(scorer), columns_(columns), settings_(settings) {
    // Both lists are indexed by subset size, so they hold one more entry than there are columns.
    // Entry 0 stays empty and infinite because an empty subset is never recorded.
    result_.bestSubsets.resize(columns + 1);
    result_.bestCriteria.assign(columns + 1, std::numeric_limits<double>::infinity());
  }

  SubsetSearchResult run() {
    switch (settings_.method) {
      case FeatureSelection::Algorithm::Forward:
        start({});
        while (enter()) {
        }
        break;
      case FeatureSelection::Algorithm::Backward: {
        std::vector<std::size_t> all(columns_);
        for (std::size_t c = 0; c < columns_; ++c) all[c] = c;
        start(all);
        while (remove()) {
        }
        break;
      }
      case FeatureSelection::Algorithm::Stepwise:
        start({});
        // Each round enters one column and then removes those that fall below fOut. With fIn 3 and
        // fOut 4, a column with statistic 3.5 could enter and leave again without end, so
        // numIterations caps the rounds.
        for (int iteration = 0; iteration < settings_.numIterations && enter(); ++iteration) {
          while (remove()) {
          }
        }
        break;
      case FeatureSelection::Algorithm::Exhaustive:
        exhaustive();
        break;
    }
    // The other methods pass on only the size of their last subset; the model takes the columns
    // from bestSubsets at that size. An exhaustive search sets finalSize itself and leaves it 0
    // when no subset could be fitted.
    if (result_.finalSize == 0 && settings_.method != FeatureSelection::Algorithm::Exhaustive) {
      result_.finalSize = current_.size();
    }
    if (result_.finalSize == 0)
      throwBadModelInput(
          "No subset of the columns could be fitted or reaches the entry threshold.");
    return std::move(result_);
  }

 private:
  std::size_t maxSize() const {
    return std::min(columns_, static_cast<std::size_t>(settings_.maxSubsetSize));
  }

  std::optional<double> tryCriterion(const std::vector<std::size_t>& subset) const {
    // Asked before the try block, so that whatever a requested stop throws ends the search instead
    // of passing for a subset that cannot be fitted.
    stopFitIfRequested();
    try {
      return scorer_.criterion(subset);
    } catch (const Exception&) {
      return std::nullopt;
    }
  }

  void record(const wchar_t* action, std::vector<std::size_t> moved, double statistic,
              double criterion, const std::vector<std::size_t>& subset) {
    // The four lists grow together, one entry per step, so that the rows of the details table line
    // up. The strict comparison below keeps the earlier subset on a tie.
    result_.actions.emplace_back(action);
    result_.moved.push_back(std::move(moved));
    result_.statistics.push_back(statistic);
    result_.criteria.push_back(criterion);
    if (criterion < result_.bestCriteria[subset.size()]) {
      result_.bestCriteria[subset.size()] = criterion;
      result_.bestSubsets[subset.size()] = subset;
    }
  }

  void start(std::vector<std::size_t> subset) {
    current_ = std::move(subset);
    // The starting subset is scored without tryCriterion, so a failure here ends the search: later
    // steps need this criterion to compare against. The empty start of a forward search is scored
    // but not recorded.
    criterion_ = scorer_.criterion(current_);
    if (!current_.empty()) record(L"evaluated", current_, kNoStatistic, criterion_, current_);
  }

  bool enter() {
    if (current_.size() >= maxSize()) return false;
    std::optional<std::size_t> best;
    double bestCriterion = std::numeric_limits<double>::infinity();
    for (std::size_t c = 0; c < columns_; ++c) {
      if (std::find(current_.begin(), current_.end(), c) != current_.end()) continue;
      std::vector<std::size_t> candidate = current_;
      // upper_bound finds the place that keeps the subset ascending: column 2 joins {0, 3} as {0,
      // 2, 3}.
      candidate.insert(std::upper_bound(candidate.begin(), candidate.end(), c), c);
      const std::optional<double> criterion = tryCriterion(candidate);
      // Strictly less lets the lowest column win a tie and skips a NaN criterion.
      if (criterion && *criterion < bestCriterion) {
        bestCriterion = *criterion;
        best = c;
      }
    }
    if (!best) return false;
    // stepStatistic takes the smaller subset's criterion, then the larger one's, then the larger
    // one's size; remove() keeps that order, so there the current subset comes second.
    const double statistic = scorer_.stepStatistic(criterion_, bestCriterion, current_.size() + 1);
    if (!(statistic >= settings_.fIn)) return false;
    current_.insert(std::upper_bound(current_.begin(), current_.end(), *best), *best);
    criterion_ = bestCriterion;
    record(L"entered", {*best}, statistic, criterion_, current_);
    return true;
  }

  bool remove() {
    // The last column is never removed, so a search that has entered or started with a column ends
    // with at least one.
    if (current_.size() <= 1) return false;
    std::optional<std::size_t> weakest;
    double weakestCriterion = std::numeric_limits<double>::infinity();
    for (std::size_t c : current_) {
      std::vector<std::size_t> candidate = current_;
      candidate.erase(std::find(candidate.begin(), candidate.end(), c));
      const std::optional<double> criterion = tryCriterion(candidate);
      if (criterion && *criterion < weakestCriterion) {
        weakestCriterion = *criterion;
        weakest = c;
      }
    }
    if (!weakest) return false;
    const double statistic = scorer_.stepStatistic(weakestCriterion, criterion_, current_.size());
    // A subset above maxSubsetSize shrinks whatever its statistic. Starting from 5 columns with a
    // limit of 3, the steps from 5 and 4 are forced, and from 3 on a column leaves only when its
    // statistic is below fOut.
    if (!(statistic < settings_.fOut) && current_.size() <= maxSize()) return false;
    current_.erase(std::find(current_.begin(), current_.end(), *weakest));
    criterion_ = weakestCriterion;
    record(L"removed", {*weakest}, statistic, criterion_, current_);
    return true;
  }

  void exhaustive() {
    // The number of subsets of 1 .. maxSize columns, stopping at the limit.
    double count = 0.0, binomial = 1.0;
    for (std::size_t k = 1; k <= maxSize(); ++k) {
      // Turns C(n, k - 1) into C(n, k): with 4 columns and sizes up to 2 it gives 4 and then 4 * 3
      // / 2 = 6, a count of 10. Doubles keep large counts from overflowing an integer.
      binomial = binomial * static_cast<double>(columns_ - k + 1) / static_cast<double>(k);
      count += binomial;
    }
    if (count > settings_.maxNumSubsetsExhaustive) {
      throwBadModelInput(
          "The exhaustive search would fit more than \"maxNumSubsetsExhaustive\" subsets.");
    }
    for (std::size_t k = 1; k <= maxSize(); ++k) {
      std::vector<bool> chosen(columns_, false);
      // With the k true flags in front this is the last arrangement in order, so prev_permutation
      // visits every choice once before it returns false: 3 columns with k = 2 give {0, 1}, {0,
      // 2}, {1, 2}.
      std::fill(chosen.begin(), chosen.begin() + static_cast<std::ptrdiff_t>(k), true);
      do {
        std::vector<std::size_t> subset;
        for (std::size_t c = 0; c < columns_; ++c) {
          if (chosen[c]) subset.push_back(c);
        }
        if (const std::optional<double> criterion = tryCriterion(subset)) {
          record(L"evaluated", subset, kNoStatistic, *criterion, subset);
          // Sizes rise, so this ends as the largest size with a subset that could be fitted.
          result_.finalSize = k;
        }
      } while (std::prev_permutation(chosen.begin(), chosen.end()));
    }
  }

  const SubsetScorer& scorer_;
  std::size_t columns_;
  const SubsetSearchSettings& settings_;
  std::vector<std::size_t> current_;
  double criterion_ = 0.0;
  SubsetSearchResult result_;
};

}  // namespace

DataFrame subsetColumns(const DataFrame& X, const std::vector<std::size_t>& columns) {
  IntVector positions;
  for (std::size_t c : columns) positions.push_back(static_cast<int>(c));
  return X(Util::all, positions);
}

SubsetSearchResult searchSubsets(const SubsetScorer& scorer, std::size_t columns,
                                 const SubsetSearchSettings& settings) {
  return SubsetSearch(scorer, columns, settings).run();
}

// numTopFeatures_ reads the member result_, as the parameter has been moved from, so result_ has
// to be initialized first. The body then checks that size, which refuses a result with no subset
// recorded there.
SubsetSelectionModel::SubsetSelectionModel(StringVector colNames, const WString& algorithm,
                                           const wchar_t* criterionName, SubsetSearchResult result)
    : colNames_(std::move(colNames)),
      algorithm_(algorithm),
      criterionName_(criterionName),
      result_(std::move(result)),
      numTopFeatures_(static_cast<int>(result_.finalSize)) {
  assignNumTopFeatures(numTopFeatures_);
}

void SubsetSelectionModel::assignNumTopFeatures(int size) {
  // Sizes the search never recorded are refused too: a backward search from 5 columns that stopped
  // at 3 offers only 3, 4 and 5. The range test comes first because it guards the index.
  if (size < 1 || static_cast<std::size_t>(size) >= result_.bestSubsets.size() ||
      result_.bestSubsets[static_cast<std::size_t>(size)].empty()) {
    throwBadModelInput("The selection has no best subset of " + std::to_string(size) + " columns.");
  }
  numTopFeatures_ = size;
}

WString SubsetSelectionModel::namesOf(const std::vector<std::size_t>& columns) const {
  WString names;
  for (std::size_t c : columns) names += (names.empty() ? L"" : L", ") + colNames_[c];
  return names;
}

DataFrame SubsetSelectionModel::transform(const DataFrame& X) const {
  StringVector kept;
  // Subset positions refer to the fitted columns, not to those of X, so they are translated to
  // names first.
  for (std::size_t c : result_.bestSubsets[static_cast<std::size_t>(numTopFeatures_)])
    kept.push_back(colNames_[c]);
  return modelColumns(X, colNames_)(Util::all, kept);
}

DataFrame SubsetSelectionModel::getBestSubsets() const {
  std::vector<double> sizes, criteria;
  StringVector features;
  for (std::size_t size = 1; size < result_.bestSubsets.size(); ++size) {
    if (result_.bestSubsets[size].empty()) continue;
    sizes.push_back(static_cast<double>(size));
    criteria.push_back(result_.bestCriteria[size]);
    features.push_back(namesOf(result_.bestSubsets[size]));
  }
  DataFrame frame = numberColumnFrame(L"numFeatures", std::move(sizes));
  frame.append(DataFrameColumn(criterionName_, Vector(std::move(criteria))));
  frame.append(DataFrameColumn(L"features", std::move(features)));
  return frame;
}

DataFrame SubsetSelectionModel::getBestSubsetsDetails() const {
  std::vector<double> steps;
  StringVector actions, features;
  for (std::size_t step = 0; step < result_.actions.size(); ++step) {
    steps.push_back(static_cast<double>(step + 1));
    actions.push_back(result_.actions[step]);
    features.push_back(namesOf(result_.moved[step]));
  }
  DataFrame frame = numberColumnFrame(L"step", std::move(steps));
  frame.append(DataFrameColumn(L"action", std::move(actions)));
  frame.append(DataFrameColumn(L"features", std::move(features)));
  return withNumberColumns(std::move(frame),
                           {{L"statistic", result_.statistics}, {L"criterion", result_.criteria}});
}

WString SubsetSelectionModel::toKelvo() const {
  return L"{\"numTopFeatures\":" + std::to_wstring(numTopFeatures_) + L"}";
}

void SubsetSelectionModel::fromKelvoString(const WString& text) {
  int size = numTopFeatures_;
  KelvoSettings(text).read(L"numTopFeatures", size);
  assignNumTopFeatures(size);
}

WString SubsetSelectionModel::modelJSON() const {
  web::json::value document = modelDocument(Kelvo::ModelType::FEATURE_SELECTION, algorithm_,
                                            getName(), getModelName(), colNames_);
  std::vector<double> kept;
  for (std::size_t c : result_.bestSubsets[static_cast<std::size_t>(numTopFeatures_)]) {
    kept.push_back(static_cast<double>(c));
  }
  document["selectedColumns"] = jsonNumbers(kept);
  document["criterion"] = web::json::value::string(toUtf8(criterionName_));
  std::vector<std::vector<double>> subsets;
  // The empty list for size 0 is kept, so that a position in the document equals the subset size.
  for (const std::vector<std::size_t>& subset : result_.bestSubsets)
    subsets.emplace_back(subset.begin(), subset.end());
  document["bestSubsets"] = jsonNumberLists(subsets);
  // Unrecorded sizes hold infinity, which a JSON number cannot express.
  document["bestCriteria"] = jsonNumbersWithGaps(result_.bestCriteria);
  document["numTopFeatures"] = web::json::value::number(numTopFeatures_);
  return serializedDocument(document);
}

bool SubsetSelectionEstimator::isValid(const DataFrame& X, const DataFrameColumn& y) const {
  // Runs the full search and drops its result, so the check costs as much as the search itself.
  return succeeds([&] { search(X, y); });
}

SubsetSearchResult SubsetSelectionEstimator::search(const DataFrame& X,
                                                    const DataFrameColumn& y) const {
  categorical_.requireNone("Feature selection");
  const NumericRows data = numericRows(X, "training data");
  if (y.size() != data.rows)
    throwBadModelInput("The target column and the training data differ in rows.");
  const std::unique_ptr<SubsetScorer> fit = scorer(X, y, weights_.forRows(data.rows));
  return searchSubsets(*fit, data.cols, search_);
}

std::shared_ptr<Transformable> SubsetSelectionEstimator::internal_fit(const DataFrame&) const {
  throwBadModelInput("Feature selection needs a target column.");
}

std::shared_ptr<Transformable> SubsetSelectionEstimator::internal_fit(
    const DataFrame& X, const DataFrameColumn& y) const {
  return selectionModel(X, y);
}

WString SubsetSelectionEstimator::toKelvo() const {
  web::json::value document = web::json::value::object();
  search_.write(document);
  weights_.write(document);
  categorical_.write(document);
  return serializedDocument(document);
}

// Reads into copies first, so that a bad value leaves the settings as they
// were.
void SubsetSelectionEstimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  SubsetSearchSettings search = search_;
  RowWeights weights = weights_;
  CategoricalFeatures categorical = categorical_;
  search.read(settings);
  weights.read(settings.parameters());
  categorical.read(settings.parameters());
  search_ = search;
  weights_ = weights;
  categorical_ = categorical;
}

}  // namespace Vexaro
