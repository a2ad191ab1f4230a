/*
 * Draws random rows from a frame, either out of all its rows or stratum by stratum. The settings
 * are first turned into a row count, then that many positions are drawn from a pool of row
 * positions, and the positions are used to cut the frame or are returned as integers. Sampling
 * calls are const and start a new generator from the stored seed, so repeating one with the same
 * settings and input repeats the sample. The stratified sampler needs its strata column set before
 * it can transform a frame, and that column must line up with the frame row by row.
 */
#include "platform/vexarosdk/Sampling.h"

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

namespace Vexaro::Sampling {
namespace {

// Strata are compared by their text, so a numeric column can serve as well as a text one, and
// values that print alike fall into one stratum. Entry i of the result belongs to row i.
StringVector columnTexts(const DataFrameColumn& column) {
  StringVector texts;
  for (std::size_t row = 0; row < column.size(); ++row) texts.push_back(column[row].toString());
  return texts;
}

// The rows of each stratum, strata in order of first appearance.
std::vector<std::vector<std::size_t>> strataMembers(const StringVector& strataValues) {
  const ClassLabels strata = classLabels(DataFrameColumn(L"strata", strataValues));
  std::vector<std::vector<std::size_t>> members(strata.classes.size());
  // Rows are visited in ascending order, so each stratum's positions come out ascending too. For
  // the values a, b, a the result is {0, 2} and {1}.
  for (std::size_t row = 0; row < strata.indices.size(); ++row) {
    members[static_cast<std::size_t>(strata.indices[row])].push_back(row);
  }
  return members;
}

IntVector positions(const std::vector<std::size_t>& rows) {
  IntVector result;
  for (std::size_t row : rows) result.push_back(static_cast<int>(row));
  return result;
}

}  // namespace

WString RowSampler::toKelvo() const {
  return L"{\"sampleSize\":" + std::to_wstring(sampleSize_) + L",\"sampleFraction\":" +
         kelvoNumberText(sampleFraction_) + L",\"withReplacement\":" +
         (withReplacement_ ? L"true" : L"false") + L",\"sortIndexes\":" +
         (sortIndexes_ ? L"true" : L"false") + L",\"seed\":" + std::to_wstring(seed_) + L"}";
}

// The size and the fraction go through local copies, so a fraction out of range throws before any
// member has changed. The remaining settings are read straight into the members.
void RowSampler::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  int size = sampleSize_;
  double fraction = sampleFraction_;
  settings.readAtLeast(L"sampleSize", 0, size);
  settings.read(L"sampleFraction", fraction);
  // Written as a negated range test so that NaN, which fails every comparison, is refused as well.
  if (!(fraction >= 0.0 && fraction <= 1.0))
    throwBadModelInput("The parameter \"sampleFraction\" must lie within 0 and 1.");
  settings.read(L"withReplacement", withReplacement_);
  settings.read(L"sortIndexes", sortIndexes_);
  settings.read(L"seed", seed_);
  sampleSize_ = size;
  sampleFraction_ = fraction;
}

// Zero is accepted and has a meaning of its own: sampleCount then goes by the fraction.
void RowSampler::storeSampleSize(int size) {
  if (size < 0) throwBadModelInput("The sample size must not be negative.");
  sampleSize_ = size;
}

void RowSampler::storeSampleFraction(double fraction) {
  if (!(fraction >= 0.0 && fraction <= 1.0))
    throwBadModelInput("The sample fraction must lie within 0 and 1.");
  sampleFraction_ = fraction;
}

// The generator is passed by reference and advances with each call, so successive draws from
// several pools continue one random sequence.
std::vector<std::size_t> RowSampler::sampledRows(const std::vector<std::size_t>& pool,
                                                 std::size_t count, std::mt19937& random) const {
  std::vector<std::size_t> rows = drawnRows(pool, count, withReplacement_, random);
  // Sorting comes after the draw and changes only the order, not the choice. Rows drawn more than
  // once stay in the result and end up side by side.
  if (sortIndexes_) std::sort(rows.begin(), rows.end());
  return rows;
}

std::size_t RowSampler::sampleCount(std::size_t rows) const {
  // A positive size wins over the fraction and is not limited to the rows at hand.
  if (sampleSize_ > 0) return static_cast<std::size_t>(sampleSize_);
  // lround rounds halves away from zero: a fraction of 0.5 takes 3 of 5 rows (2.5), while 0.1 of 4
  // rows (0.4) gives 0.
  return static_cast<std::size_t>(std::lround(sampleFraction_ * static_cast<double>(rows)));
}

WString RowSampler::samplerJSON(const WString& algorithm) const {
  web::json::value document = modelDocument(Kelvo::ModelType::TRANSFORMATION, algorithm, getName(),
                                            getModelName(), StringVector());
  document["sampleSize"] = web::json::value::number(sampleSize_);
  document["sampleFraction"] = web::json::value::number(sampleFraction_);
  document["withReplacement"] = web::json::value::boolean(withReplacement_);
  document["sortIndexes"] = web::json::value::boolean(sortIndexes_);
  document["seed"] = web::json::value::number(seed_);
  return serializedDocument(document);
}

DataFrame SimpleRandomSampler::transform(const DataFrame& data) const {
  if (data.getNumCols() == 0 || data.empty()) throwBadModelInput("The data to sample is empty.");
  // The conversion to unsigned wraps, so negative seeds are usable too: -1 becomes 4294967295.
  std::mt19937 random(static_cast<std::uint32_t>(seed_));
  return frameRows(data,
                   sampledRows(allRows(data.getNumRows()), sampleCount(data.getNumRows()), random));
}

// Uses the same pool, count and seed as transform, so for a frame of numRows rows it gives the
// positions of the rows transform would pick.
IntVector SimpleRandomSampler::getSampledIndexes(int numRows) const {
  // Must come before the cast below, which would turn a negative number into a huge row count.
  if (numRows <= 0) throwBadModelInput("The number of rows to sample from must be positive.");
  const auto rows = static_cast<std::size_t>(numRows);
  std::mt19937 random(static_cast<std::uint32_t>(seed_));
  return positions(sampledRows(allRows(rows), sampleCount(rows), random));
}

WString SimpleRandomSampler::modelJSON() const {
  return samplerJSON(Kelvo::ModelAlgorithm::SAMPLING);
}

StratifiedSampler& StratifiedSampler::setStrata(const DataFrameColumn& column) {
  strata_ = columnTexts(column);
  return *this;
}

// The enum has int as its underlying type and can hold other numbers; fromKelvoString casts
// whatever integer it has read and relies on this check.
StratifiedSampler& StratifiedSampler::setStratificationMethod(StratificationType method) {
  if (method != ProportionalStrata && method != EqualStrata)
    throwBadModelInput("Unknown stratification method.");
  method_ = method;
  return *this;
}

void StratifiedSampler::fromKelvoString(const WString& text) {
  // All reading and checking happens on a copy, which replaces this sampler only at the end, so a
  // bad setting leaves the sampler as it was.
  StratifiedSampler read = *this;
  // The qualified name calls the base version directly; a virtual call would come back to this
  // method without end.
  read.RowSampler::fromKelvoString(text);
  const KelvoSettings settings(text);
  int method = read.method_;
  settings.readWord(L"stratificationMethod", method);
  int size = read.stratumSampleSize_;
  settings.read(L"stratumSampleSize", size);
  read.setStratificationMethod(static_cast<StratificationType>(method)).setStratumSampleSize(size);
  *this = std::move(read);
}

StratifiedSampler& StratifiedSampler::setStratumSampleSize(int size) {
  if (size < 0) throwBadModelInput("The stratum sample size must not be negative.");
  stratumSampleSize_ = size;
  return *this;
}

std::vector<std::size_t> StratifiedSampler::stratifiedRows(const StringVector& strataValues) const {
  // Also keeps the share below from dividing by zero.
  if (strataValues.empty()) throwBadModelInput("The strata column is empty.");
  const std::vector<std::vector<std::size_t>> members = strataMembers(strataValues);
  // Each stratum's count is rounded by itself, so the total can differ from the requested size.
  // With 10 rows, a sample size of 5 and strata of 7 and 3 rows, the share is 0.5 and the counts
  // are 4 (3.5) and 2 (1.5), 6 rows in all. Equal strata ignore the share.
  const double share = static_cast<double>(sampleCount(strataValues.size())) /
                       static_cast<double>(strataValues.size());
  // One generator serves all strata. Seeding it anew for each would make strata of equal size draw
  // the same places within their pools.
  std::mt19937 random(static_cast<std::uint32_t>(seed_));
  std::vector<std::size_t> rows;
  for (const std::vector<std::size_t>& stratum : members) {
    const auto count =
        method_ == EqualStrata
            ? static_cast<std::size_t>(stratumSampleSize_)
            : static_cast<std::size_t>(std::lround(share * static_cast<double>(stratum.size())));
    // Sorting in sampledRows works within one stratum, so the result stays grouped by stratum even
    // when the indexes are sorted.
    for (std::size_t row : sampledRows(stratum, count, random)) rows.push_back(row);
  }
  return rows;
}

DataFrame StratifiedSampler::transform(const DataFrame& data) const {
  if (data.getNumCols() == 0 || data.empty()) throwBadModelInput("The data to sample is empty.");
  // The drawn positions come from the strata column but index the rows of data, so both must have
  // the same length.
  if (strata_.size() != data.getNumRows())
    throwBadModelInput("The strata column and the data differ in their number of rows.");
  return frameRows(data, stratifiedRows(strata_));
}

// Works from the column passed in; the one stored by setStrata is neither used nor changed.
IntVector StratifiedSampler::getSampledIndexes(const DataFrameColumn& strata) const {
  return positions(stratifiedRows(columnTexts(strata)));
}

int StratifiedSampler::minNumStrata(const DataFrameColumn& strata) {
  // Zero stands for "none seen yet", which works because a stratum holds at least one row. Sizes
  // 4, 2, 3 take it through 4, 2, 2.
  std::size_t smallest = 0;
  for (const std::vector<std::size_t>& stratum : strataMembers(columnTexts(strata))) {
    if (smallest == 0 || stratum.size() < smallest) smallest = stratum.size();
  }
  return static_cast<int>(smallest);
}

WString StratifiedSampler::modelJSON() const {
  // The shared document arrives as text, so it is parsed again to add the stratified fields and
  // then written out once more.
  web::json::value document =
      parsedModelDocument(samplerJSON(Kelvo::ModelAlgorithm::STRATIFIED_SAMPLING));
  document["stratificationMethod"] = web::json::value::number(static_cast<int>(method_));
  document["stratumSampleSize"] = web::json::value::number(stratumSampleSize_);
  document["strata"] = jsonTexts(strata_);
  return serializedDocument(document);
}

}  // namespace Vexaro::Sampling
