/*
 * Gives each row of a data frame a part number and turns the numbers into one frame per part or
 * into a label column. RowPartitioner does both from partsOfRows, with one number per row, and
 * partNames, with the name at each number, so the two must agree. Partitioner splits by shares, at
 * random, within strata or in row order, or reads the parts from a column;
 * Oversampling::Partitioner draws a training part with a chosen proportion of one class. Random
 * draws start from a generator seeded anew with seed_ in each partsOfRows call, so partition and
 * transform agree for the same settings and data.
 */
#include "platform/vexarosdk/Partitioner.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/RowDrawing.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Vexaro {
namespace {

// The positions are the part numbers that partsOfRows writes: 0 training, 1 validation, 2 test.
// Reordering the names would relabel the rows.
const StringVector kRandomPartNames{L"training", L"validation", L"test"};
const StringVector kOversamplingPartNames{L"training", L"validation"};
const StringVector kOversamplingPartNamesWithTest{L"training", L"validation", L"test"};

void requireRowsToPartition(const DataFrame& data) {
  if (data.getNumCols() == 0 || data.empty()) throwBadModelInput("The data to partition is empty.");
}

// NaN fails both comparisons and so is not a share.
bool isShare(double value) { return value >= 0.0 && value <= 1.0; }

// Halves round away from zero: a share of 0.5 of 5 rows is 2.5 and gives 3. Two rounded shares can
// thus exceed the count together, which callers have to cap.
std::size_t roundedShare(double share, std::size_t count) {
  return static_cast<std::size_t>(std::lround(share * static_cast<double>(count)));
}

}  // namespace

// Goes through the names rather than the numbers in use, so a part without rows still has its
// frame and the frames line up with partNames. Within a part the rows keep their order in data.
DataFrameVector RowPartitioner::partition(const DataFrame& data) const {
  const std::vector<std::size_t> parts = partsOfRows(data);
  const StringVector names = partNames();
  DataFrameVector frames;
  for (std::size_t part = 0; part < names.size(); ++part) {
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < parts.size(); ++row) {
      if (parts[row] == part) rows.push_back(row);
    }
    DataFrame frame = frameRows(data, rows);
    frame.setName(names[part]);
    frames.push_back(std::move(frame));
  }
  return frames;
}

// Unlike partition, keeps the rows together and in place, and adds each row's part name in a
// column "Partition".
DataFrame RowPartitioner::transform(const DataFrame& data) const {
  const StringVector names = partNames();
  StringVector labels;
  for (std::size_t part : partsOfRows(data)) labels.push_back(names[part]);
  DataFrame frame = data;
  frame.append(DataFrameColumn(L"Partition", std::move(labels)));
  return frame;
}

// The three keys must always be present, because ratios_.at is used on them throughout; the
// setters change values but add no key.
Partitioner::Partitioner() : ratios_{{L"training", 0.6}, {L"validation", 0.4}, {L"test", 0.0}} {}

double Partitioner::getPartitionRatio(const WString& part) const {
  const auto found = ratios_.find(part);
  if (found == ratios_.end()) throwBadModelInput("There is no partition " + quoted(part) + ".");
  return found->second;
}

Partitioner& Partitioner::setPartitionRatio(const WString& part, double ratio) {
  // Called only for its check: an unknown name throws here, before the assignment below could add
  // it to the map.
  getPartitionRatio(part);
  if (!isShare(ratio))
    throwBadModelInput("The share of the partition " + quoted(part) + " must lie within 0 and 1.");
  // The sum is not checked here, since shares are set one at a time and pass through states that
  // do not add up to 1; partsOfRows checks it.
  ratios_[part] = ratio;
  return *this;
}

Partitioner& Partitioner::setPartitionMethod(PartitionType method) {
  // The range test relies on RandomPartition being the lowest and ManualPartition the highest
  // value of the enumeration.
  if (method < RandomPartition || method > ManualPartition)
    throwBadModelInput("There is no partition method " + std::to_string(static_cast<int>(method)) +
                       ".");
  method_ = method;
  return *this;
}

// The groups of rows that a partition splits one by one: all rows, or the
// rows of each combination of the partition variables' values, in order of
// first appearance.
std::vector<std::vector<std::size_t>> Partitioner::rowGroups(const DataFrame& data) const {
  const std::size_t rows = data.getNumRows();
  if (method_ != StratifiedPartition) return {allRows(rows)};
  if (variables_.empty()) throwBadModelInput("A stratified partition needs partition variables.");
  std::vector<std::size_t> cols;
  for (const WString& name : variables_) cols.push_back(data.getColIndex(name));
  // The key is a list of texts rather than one joined text, so that the values "ab", "c" and "a",
  // "bc" stay different groups.
  std::map<std::vector<WString>, std::size_t> groupOfKey;
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t row = 0; row < rows; ++row) {
    std::vector<WString> key;
    for (std::size_t col : cols) key.push_back(data(row, col).toString());
    // A known key leaves the map unchanged and returns its group; a new key gets the position that
    // the group added next will have. The values A, B, A give the groups {0, 2} and {1}.
    const auto [found, added] = groupOfKey.emplace(std::move(key), groups.size());
    if (added) groups.emplace_back();
    groups[found->second].push_back(row);
  }
  return groups;
}

// Turns the text of each row into its position in kRandomPartNames. The match is exact, so
// "Training" throws, and neither shares nor seed play a part.
std::vector<std::size_t> Partitioner::manualParts(const DataFrame& data) const {
  if (variables_.size() != 1)
    throwBadModelInput("A manual partition needs one partition variable naming each row's part.");
  const std::size_t col = data.getColIndex(variables_[0]);
  std::vector<std::size_t> parts;
  for (std::size_t row = 0; row < data.getNumRows(); ++row) {
    const WString part = data(row, col).toString();
    const auto found = std::find(kRandomPartNames.begin(), kRandomPartNames.end(), part);
    if (found == kRandomPartNames.end()) {
      throwBadModelInput("The partition variable " + quoted(variables_[0]) + " names the part " +
                         quoted(part) + "; the parts are \"training\", \"validation\" and \"test\".");
    }
    parts.push_back(static_cast<std::size_t>(found - kRandomPartNames.begin()));
  }
  return parts;
}

std::vector<std::size_t> Partitioner::partsOfRows(const DataFrame& data) const {
  requireRowsToPartition(data);
  // Comes before the check of the shares, so a manual partition works whatever the shares add up
  // to.
  if (method_ == ManualPartition) return manualParts(data);
  const double total = ratios_.at(L"training") + ratios_.at(L"validation") + ratios_.at(L"test");
  // The tolerance is needed because decimal shares are rounded in binary and may miss 1 by a tiny
  // amount.
  if (std::fabs(total - 1.0) > 1e-9) throwBadModelInput("The partition shares do not sum to 1.");
  std::mt19937 random(static_cast<std::uint32_t>(seed_));
  // Rows start in part 2, test; those that neither training nor validation claims below stay
  // there, so rounding loses no row.
  std::vector<std::size_t> parts(data.getNumRows(), 2);
  for (const std::vector<std::size_t>& group : rowGroups(data)) {
    const std::size_t rows = group.size();
    // Training is rounded first and validation is capped at what is left. With 0.5 each, a group
    // of 5 gives 3 to training and 2, not 3, to validation; without the cap the loop below would
    // read past the end of order.
    const std::size_t training = std::min(rows, roundedShare(ratios_.at(L"training"), rows));
    const std::size_t validation =
        std::min(rows - training, roundedShare(ratios_.at(L"validation"), rows));
    // A sequential partition takes the rows as they stand, so the first ones go to training.
    // Otherwise all groups share one generator, which makes the result depend on the order of the
    // groups as well as on the seed.
    const std::vector<std::size_t> order =
        method_ == SequentialPartition ? group : shuffledRows(group, random);
    for (std::size_t i = 0; i < training + validation; ++i) parts[order[i]] = i < training ? 0 : 1;
  }
  return parts;
}

StringVector Partitioner::partNames() const { return kRandomPartNames; }

// Writes the method as its number and the names of the variables as a list, with a comma before
// each name but the first.
WString Partitioner::toKelvo() const {
  WString variables;
  for (const WString& name : variables_)
    variables += (variables.empty() ? L"\"" : L",\"") + name + L"\"";
  return L"{\"partitionRatio\":{\"training\":" + kelvoNumberText(ratios_.at(L"training")) +
         L",\"validation\":" + kelvoNumberText(ratios_.at(L"validation")) + L",\"test\":" +
         kelvoNumberText(ratios_.at(L"test")) + L"},\"seed\":" + std::to_wstring(seed_) +
         L",\"partitionMethod\":" + std::to_wstring(static_cast<int>(method_)) +
         L",\"partitionVariable\":[" + variables + L"]}";
}

// Reads into local copies and checks them before any member changes, so a rejected text leaves the
// partitioner as it was.
void Partitioner::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  std::map<WString, double> ratios = ratios_;
  settings.read(L"partitionRatio", ratios);
  // A "ratios" entry replaces the shares completely: parts it leaves out get 0, so training 0.8
  // and validation 0.2 also set test to 0.
  if (settings.parameters().has_field("ratios")) {
    std::map<WString, double> listed;
    settings.readShares(L"ratios", listed);
    for (auto& [part, ratio] : ratios) {
      const auto found = listed.find(part);
      ratio = found == listed.end() ? 0.0 : found->second;
    }
    // Also carries over names that are no parts, so that the check below can report them.
    for (const auto& [part, ratio] : listed) ratios[part] = ratio;
  }
  int method = method_;
  settings.readWord(L"partitionMethod", method);
  StringVector variables = variables_;
  settings.read(L"partitionVariable", variables);
  for (const auto& [part, ratio] : ratios) {
    if (!ratios_.count(part)) throwBadModelInput("There is no partition " + quoted(part) + ".");
    if (!isShare(ratio))
      throwBadModelInput("The share of the partition " + quoted(part) +
                         " must lie within 0 and 1.");
  }
  int seed = seed_;
  settings.read(L"seed", seed);
  // The first change to a member, as it can still throw for an unknown method; the assignments
  // after it then do not take place.
  setPartitionMethod(static_cast<PartitionType>(method));
  seed_ = seed;
  variables_ = std::move(variables);
  ratios_ = std::move(ratios);
}

WString Partitioner::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::TRANSFORMATION, Kelvo::ModelAlgorithm::PARTITIONING,
                    getName(), getModelName(), StringVector());
  web::json::value ratios = web::json::value::object(true);
  // Reads the shares by the fixed names, so the document holds all three parts, including those
  // with a share of 0.
  for (const WString& part : kRandomPartNames)
    ratios[toUtf8(part)] = web::json::value::number(ratios_.at(part));
  document["partitionRatio"] = ratios;
  document["seed"] = web::json::value::number(seed_);
  return serializedDocument(document);
}

namespace Oversampling {

// Zero is refused because partsOfRows divides by this ratio. Written as a negation, the test
// refuses NaN too.
Partitioner& Partitioner::setSuccessRatioInTraining(double ratio) {
  if (!(ratio > 0.0 && ratio <= 1.0))
    throwBadModelInput("The success ratio in training must lie above 0 and at most 1.");
  successRatio_ = ratio;
  return *this;
}

// A ratio of 0 means no test part at all: partNames then lists two names instead of three.
Partitioner& Partitioner::setTestRatioFromValidation(double ratio) {
  if (!isShare(ratio))
    throwBadModelInput("The test ratio from validation must lie within 0 and 1.");
  testRatio_ = ratio;
  return *this;
}

// Compares the text of each value with successClass; 3 matches in 12 rows give 0.25. Refusing an
// empty column avoids dividing by zero.
double Partitioner::getInputDataSuccessRate(const DataFrameColumn& column,
                                            const WString& successClass) {
  if (column.size() == 0) throwBadModelInput("The target column is empty.");
  std::size_t successes = 0;
  for (std::size_t row = 0; row < column.size(); ++row)
    successes += column[row].toString() == successClass ? 1 : 0;
  return static_cast<double>(successes) / static_cast<double>(column.size());
}

Partitioner& Partitioner::setTarget(const DataFrameColumn& column) {
  // The result is dropped, so the call matters only when it throws, which happens before the
  // earlier target is cleared.
  classLabels(column);
  target_.clear();
  for (std::size_t row = 0; row < column.size(); ++row) target_.push_back(column[row].toString());
  return *this;
}

std::vector<std::size_t> Partitioner::partsOfRows(const DataFrame& data) const {
  requireRowsToPartition(data);
  // Target and data are matched by row position alone, so the target must be set anew for data
  // with other rows.
  if (target_.size() != data.getNumRows()) {
    throwBadModelInput("The partition target and the data differ in their number of rows.");
  }
  const ClassLabels labels = classLabels(DataFrameColumn(L"target", target_));
  if (labels.classes.size() < 2) throwBadModelInput("The partition target holds a single class.");
  std::vector<std::size_t> counts(labels.classes.size(), 0);
  for (int index : labels.indices) ++counts[static_cast<std::size_t>(index)];
  std::size_t success = 0;
  // Without a named class the rarest one is the success class. The strict comparison keeps the
  // earlier class on a tie: counts of 5, 2, 2 choose the second.
  if (successClass_.empty()) {
    for (std::size_t c = 1; c < counts.size(); ++c)
      success = counts[c] < counts[success] ? c : success;
  } else {
    while (success < labels.classes.size() && labels.classes[success] != successClass_) ++success;
    if (success == labels.classes.size())
      throwBadModelInput("The success class " + quoted(successClass_) + " is not in the target.");
  }
  std::vector<std::size_t> successRows;
  std::vector<std::size_t> otherRows;
  for (std::size_t row = 0; row < labels.indices.size(); ++row) {
    (static_cast<std::size_t>(labels.indices[row]) == success ? successRows : otherRows)
        .push_back(row);
  }
  // At least one success row goes to training, however small the fraction. With a fraction of 0.5
  // and 10 success rows it is 5.
  const std::size_t trainingSuccess =
      std::max<std::size_t>(1, roundedShare(successFraction_, successRows.size()));
  // Solves for the number of other rows that makes success rows the share successRatio_ of
  // training. For 5 success rows and a ratio of 0.25 it is 5 * 0.75 / 0.25 = 15, and 5 of 20 is
  // 0.25; a ratio of 1 gives none.
  const auto trainingOther = static_cast<std::size_t>(
      std::lround(static_cast<double>(trainingSuccess) * (1.0 - successRatio_) / successRatio_));
  if (trainingOther > otherRows.size()) {
    throwBadModelInput(
        "There are too few rows outside the success class for the training share asked for.");
  }
  std::mt19937 random(static_cast<std::uint32_t>(seed_));
  // Rows start in validation; the draws below move some to training, and a test part is then taken
  // from what remains.
  std::vector<std::size_t> parts(data.getNumRows(), 1);
  // The draws share one generator, so changing their order or number would change the split that a
  // given seed produces.
  for (std::size_t row : drawnRows(successRows, trainingSuccess, false, random)) parts[row] = 0;
  for (std::size_t row : drawnRows(otherRows, trainingOther, false, random)) parts[row] = 0;
  // The same condition as in partNames, so part number 2 appears only when a third name exists for
  // it.
  if (testRatio_ > 0.0) {
    std::vector<std::size_t> validationRows;
    for (std::size_t row = 0; row < parts.size(); ++row) {
      if (parts[row] == 1) validationRows.push_back(row);
    }
    // The share is of the rows left in validation, not of all rows: 0.25 of 20 such rows moves 5
    // to test and leaves 15.
    const std::size_t testRows = roundedShare(testRatio_, validationRows.size());
    for (std::size_t row : drawnRows(validationRows, testRows, false, random)) parts[row] = 2;
  }
  return parts;
}

StringVector Partitioner::partNames() const {
  return testRatio_ > 0.0 ? kOversamplingPartNamesWithTest : kOversamplingPartNames;
}

// The target is not part of this text, so a partitioner restored from it needs setTarget before it
// can partition.
WString Partitioner::toKelvo() const {
  return L"{\"successClass\":\"" + successClass_ + L"\",\"successFraction\":" +
         kelvoNumberText(successFraction_) + L",\"successRatio\":" +
         kelvoNumberText(successRatio_) + L",\"testRatio\":" + kelvoNumberText(testRatio_) +
         L",\"seed\":" + std::to_wstring(seed_) + L"}";
}

void Partitioner::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  // The current values serve as defaults for settings the text leaves out.
  double fraction = successFraction_;
  double ratio = successRatio_;
  double test = testRatio_;
  settings.read(L"successFraction", fraction);
  // A model names the ratios "successRatioInTraining" and
  // "testRatioFromValidation"; the library's documents store "successRatio"
  // and "testRatio".
  settings.read(L"successRatio", ratio);
  // Both names fill the same variable, so when a text holds both, the one read last decides; the
  // same goes for the two test ratio names.
  settings.read(L"successRatioInTraining", ratio);
  settings.read(L"testRatio", test);
  settings.read(L"testRatioFromValidation", test);
  if (!(fraction > 0.0 && fraction <= 1.0) || !(ratio > 0.0 && ratio <= 1.0)) {
    throwBadModelInput(
        "The parameters \"successFraction\" and \"successRatio\" must lie above 0 and at most 1.");
  }
  if (!(test >= 0.0 && test <= 1.0))
    throwBadModelInput("The parameter \"testRatioFromValidation\" must lie within 0 and 1.");
  // Read straight into the members, hence only after the ratios have passed their checks.
  settings.read(L"successClass", successClass_);
  settings.read(L"seed", seed_);
  successFraction_ = fraction;
  successRatio_ = ratio;
  testRatio_ = test;
}

WString Partitioner::modelJSON() const {
  web::json::value document = modelDocument(Kelvo::ModelType::TRANSFORMATION,
                                            Kelvo::ModelAlgorithm::OVERSAMPLE_PARTITIONING,
                                            getName(), getModelName(), StringVector());
  document["successClass"] = web::json::value::string(toUtf8(successClass_));
  document["successFraction"] = web::json::value::number(successFraction_);
  document["successRatio"] = web::json::value::number(successRatio_);
  document["testRatio"] = web::json::value::number(testRatio_);
  // Stores the text of the target for every row, so the document grows with the number of rows.
  document["target"] = jsonTexts(target_);
  document["seed"] = web::json::value::number(seed_);
  return serializedDocument(document);
}

}  // namespace Oversampling

}  // namespace Vexaro
