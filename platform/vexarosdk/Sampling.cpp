#include "platform/vexarosdk/Sampling.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/RowDrawing.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <cmath>
#include <random>

namespace Vexaro::Sampling {

WString RowSampler::toKelvo() const {
  return L"{\"sampleSize\":" + std::to_wstring(sampleSize_) + L",\"sampleFraction\":" +
         kelvoNumberText(sampleFraction_) + L",\"withReplacement\":" +
         (withReplacement_ ? L"true" : L"false") + L",\"seed\":" + std::to_wstring(seed_) + L"}";
}

void RowSampler::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  int size = sampleSize_;
  double fraction = sampleFraction_;
  settings.readAtLeast(L"sampleSize", 0, size);
  settings.read(L"sampleFraction", fraction);
  if (!(fraction >= 0.0 && fraction <= 1.0))
    throwBadModelInput("The parameter \"sampleFraction\" must lie within 0 and 1.");
  settings.read(L"withReplacement", withReplacement_);
  settings.read(L"seed", seed_);
  sampleSize_ = size;
  sampleFraction_ = fraction;
}

std::size_t RowSampler::sampleCount(std::size_t rows) const {
  if (sampleSize_ > 0) return static_cast<std::size_t>(sampleSize_);
  return static_cast<std::size_t>(std::lround(sampleFraction_ * static_cast<double>(rows)));
}

WString RowSampler::samplerJSON(const WString& algorithm) const {
  web::json::value document = modelDocument(Kelvo::ModelType::TRANSFORMATION, algorithm, getName(),
                                            getModelName(), StringVector());
  document["sampleSize"] = web::json::value::number(sampleSize_);
  document["sampleFraction"] = web::json::value::number(sampleFraction_);
  document["withReplacement"] = web::json::value::boolean(withReplacement_);
  document["seed"] = web::json::value::number(seed_);
  return serializedDocument(document);
}

SimpleRandomSampler& SimpleRandomSampler::setSampleSize(int size) {
  if (size < 0) throwBadModelInput("The sample size must not be negative.");
  sampleSize_ = size;
  return *this;
}

SimpleRandomSampler& SimpleRandomSampler::setSampleFraction(double fraction) {
  if (!(fraction >= 0.0 && fraction <= 1.0))
    throwBadModelInput("The sample fraction must lie within 0 and 1.");
  sampleFraction_ = fraction;
  return *this;
}

SimpleRandomSampler& SimpleRandomSampler::setWithReplacement(bool withReplacement) {
  withReplacement_ = withReplacement;
  return *this;
}

SimpleRandomSampler& SimpleRandomSampler::setRandomSeed(int seed) {
  seed_ = seed;
  return *this;
}

DataFrame SimpleRandomSampler::transform(const DataFrame& data) const {
  if (data.getNumCols() == 0 || data.empty()) throwBadModelInput("The data to sample is empty.");
  std::mt19937 random(static_cast<std::uint32_t>(seed_));
  return frameRows(data, drawnRows(allRows(data.getNumRows()), sampleCount(data.getNumRows()),
                                   withReplacement_, random));
}

WString SimpleRandomSampler::modelJSON() const {
  return samplerJSON(Kelvo::ModelAlgorithm::SAMPLING);
}

StratifiedSampler& StratifiedSampler::setStrata(const DataFrameColumn& column) {
  strata_.clear();
  for (std::size_t row = 0; row < column.size(); ++row) strata_.push_back(column[row].toString());
  return *this;
}

DataFrame StratifiedSampler::transform(const DataFrame& data) const {
  if (data.getNumCols() == 0 || data.empty()) throwBadModelInput("The data to sample is empty.");
  if (strata_.size() != data.getNumRows())
    throwBadModelInput("The strata column and the data differ in their number of rows.");
  const ClassLabels strata = classLabels(DataFrameColumn(L"strata", strata_));
  std::vector<std::vector<std::size_t>> members(strata.classes.size());
  for (std::size_t row = 0; row < strata.indices.size(); ++row) {
    members[static_cast<std::size_t>(strata.indices[row])].push_back(row);
  }
  const double share =
      static_cast<double>(sampleCount(data.getNumRows())) / static_cast<double>(data.getNumRows());
  std::mt19937 random(static_cast<std::uint32_t>(seed_));
  std::vector<std::size_t> rows;
  for (const std::vector<std::size_t>& stratum : members) {
    const auto count =
        static_cast<std::size_t>(std::lround(share * static_cast<double>(stratum.size())));
    for (std::size_t row : drawnRows(stratum, count, withReplacement_, random)) rows.push_back(row);
  }
  return frameRows(data, rows);
}

WString StratifiedSampler::modelJSON() const {
  return samplerJSON(Kelvo::ModelAlgorithm::STRATIFIED_SAMPLING);
}

}  // namespace Vexaro::Sampling
