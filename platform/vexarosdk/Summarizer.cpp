#include "platform/vexarosdk/Summarizer.h"

#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SampleQuantile.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/UnsupportedAlgorithms.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Vexaro {
namespace {

constexpr std::array<const wchar_t*, 7> kSummaryMeasures = {L"mean",   L"sd", L"min", L"q1",
                                                            L"median", L"q3", L"max"};
constexpr std::size_t kNumSummaryMeasures = kSummaryMeasures.size();

// The measures of kSummaryMeasures over the present values, NaN where
// there are too few.
std::array<double, kNumSummaryMeasures> summaryMeasures(const std::vector<double>& present) {
  std::array<double, kNumSummaryMeasures> measures;
  measures.fill(std::nan(""));
  if (present.empty()) return measures;
  const double n = static_cast<double>(present.size());
  double mean = 0.0;
  for (double value : present) mean += value;
  mean /= n;
  double squares = 0.0;
  for (double value : present) squares += (value - mean) * (value - mean);
  const auto quantile = [&](double p) { return sampleQuantile(present, p); };
  measures = {mean,
              present.size() > 1 ? std::sqrt(squares / (n - 1.0)) : std::nan(""),
              *std::min_element(present.begin(), present.end()),
              quantile(0.25),
              quantile(0.5),
              quantile(0.75),
              *std::max_element(present.begin(), present.end())};
  return measures;
}

}  // namespace

DataFrame Summarizer::transform(const DataFrame& data) const {
  if (data.getNumCols() == 0) throwBadModelInput("The data to summarize has no columns.");
  StringVector variables;
  IntVector counts;
  IntVector missing;
  std::vector<std::vector<double>> measures(kNumSummaryMeasures);
  for (std::size_t col = 0; col < data.getNumCols(); ++col) {
    const DataFrameColumn& column = data(Util::all, col);
    std::vector<double> present;
    std::size_t absent = 0;
    if (isNumericColumn(column)) {
      for (double value : numericValuesWithGaps(column, "data to summarize")) {
        if (std::isnan(value))
          ++absent;
        else
          present.push_back(value);
      }
    } else {
      for (std::size_t row = 0; row < column.size(); ++row) absent += column.isEmptyAt(row) ? 1 : 0;
    }
    variables.push_back(column.getName());
    counts.push_back(static_cast<int>(column.size() - absent));
    missing.push_back(static_cast<int>(absent));
    const auto columnMeasures = summaryMeasures(present);
    for (std::size_t m = 0; m < kNumSummaryMeasures; ++m) measures[m].push_back(columnMeasures[m]);
  }
  DataFrame summary;
  summary.append(DataFrameColumn(L"variable", std::move(variables)));
  summary.append(DataFrameColumn(L"count", std::move(counts)));
  summary.append(DataFrameColumn(L"missing", std::move(missing)));
  for (std::size_t m = 0; m < kNumSummaryMeasures; ++m) {
    summary.append(numberColumnWithGaps(kSummaryMeasures[m], std::move(measures[m])));
  }
  return summary;
}

void Summarizer::fromKelvoString(const WString& text) { readUnusedSettings(text); }

WString Summarizer::modelJSON() const {
  return serializedDocument(modelDocument(Kelvo::ModelType::TRANSFORMATION,
                                          Kelvo::ModelAlgorithm::SUMMARIZATION, getName(),
                                          getModelName(), StringVector()));
}

}  // namespace Vexaro
