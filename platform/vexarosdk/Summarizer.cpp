/*
 * Reduces the columns of a frame to tables: one row of measures per column, or one histogram per
 * numeric column. transform splits each column into present and absent values, passes the present
 * ones to summaryMeasures and collects the results measure by measure, so that each measure
 * becomes a column. The only state is the bin count kept per column name, which the histograms
 * read and transform does not. The static summaries therefore work on a fresh Summarizer, while
 * the percentiles, advanced and six-sigma tables come from Util.
 */
#include "platform/vexarosdk/Summarizer.h"

#include "platform/pellum/Utf8.h"
#include "platform/pellum/UtilSummaries.h"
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

// The order must match the initializer in summaryMeasures, because transform pairs names and
// values by index.
constexpr std::array<const wchar_t*, 7> kSummaryMeasures = {L"mean",   L"sd", L"min", L"q1",
                                                            L"median", L"q3", L"max"};
constexpr std::size_t kNumSummaryMeasures = kSummaryMeasures.size();
constexpr int kDefaultNumBins = 10;

// The measures of kSummaryMeasures over the present values, NaN where
// there are too few.
std::array<double, kNumSummaryMeasures> summaryMeasures(const std::vector<double>& present) {
  std::array<double, kNumSummaryMeasures> measures;
  measures.fill(std::nan(""));
  // An empty list leaves here with every measure NaN, before the division by n and before the
  // minimum and maximum are dereferenced.
  if (present.empty()) return measures;
  const double n = static_cast<double>(present.size());
  double mean = 0.0;
  for (double value : present) mean += value;
  mean /= n;
  // The squares need the finished mean, hence a second pass. For 2, 4, 6 the mean is 4, the
  // squares sum to 8 and sd is sqrt(8 / 2) = 2.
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
  // The outer index is the measure and the inner one the column, so each inner vector ends up with
  // one entry per row of the summary.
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
      // Text values are only counted. present stays empty, so summaryMeasures gives NaN
      // throughout, yet the row still gets its count and missing.
      for (std::size_t row = 0; row < column.size(); ++row) absent += column.isEmptyAt(row) ? 1 : 0;
    }
    variables.push_back(column.getName());
    // Five rows with two gaps give a count of 3 and a missing of 2, so the two always add up to
    // the column's length.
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

// toKelvo writes an empty object, so bin counts do not travel with the settings text.
void Summarizer::fromKelvoString(const WString& text) { readUnusedSettings(text); }

int Summarizer::getNumBins(const WString& colName) const {
  // A lookup with find leaves the map unchanged, so asking about an unknown column does not add an
  // entry for it.
  const auto found = numBins_.find(colName);
  return found == numBins_.end() ? kDefaultNumBins : found->second;
}

Summarizer& Summarizer::setNumBins(const WString& colName, int count) {
  // histogram divides by this count and subtracts 1 from it as an unsigned number, so zero must
  // never be stored.
  if (count < 1)
    throwBadModelInput("The number of bins of " + quoted(colName) + " must be at least 1.");
  numBins_[colName] = count;
  return *this;
}

DataFrame Summarizer::histogram(const DataFrameColumn& column) const {
  if (!isNumericColumn(column))
    throwBadModelInput("The column " + quoted(column.getName()) + " is not numeric.");
  std::vector<double> present;
  for (double value : numericValuesWithGaps(column, "data to bin")) {
    if (!std::isnan(value)) present.push_back(value);
  }
  // Without this check the smallest and largest value below would be read from the end of an empty
  // vector.
  if (present.empty())
    throwBadModelInput("The column " + quoted(column.getName()) + " has no values to bin.");
  const auto bins = static_cast<std::size_t>(getNumBins(column.getName()));
  // low and high are iterators into present, which must stay unchanged as long as they are used.
  const auto [low, high] = std::minmax_element(present.begin(), present.end());
  // Values from 0 to 10 in 4 bins give a width of 2.5 and the lower bounds 0, 2.5, 5 and 7.5.
  const double width = (*high - *low) / static_cast<double>(bins);
  std::vector<double> lower;
  std::vector<double> upper;
  for (std::size_t bin = 0; bin < bins; ++bin) {
    lower.push_back(*low + width * static_cast<double>(bin));
    // The last bound is the maximum itself rather than a computed sum, which rounding could put
    // slightly off.
    upper.push_back(bin + 1 == bins ? *high : *low + width * static_cast<double>(bin + 1));
  }
  std::vector<int> counts(bins, 0);
  for (double value : present) {
    // When all values are equal the width is 0, and they go to the first bin instead of being
    // divided by zero. The cast truncates, so a value on an inner bound belongs to the bin above
    // it: 5 / 2.5 gives bin 2.
    const auto bin = width > 0.0 ? static_cast<std::size_t>((value - *low) / width) : 0;
    // The maximum lands one past the end, 10 / 2.5 = 4, and is brought back to the last bin, 3.
    ++counts[std::min(bin, bins - 1)];
  }
  DataFrame table;
  table.append(DataFrameColumn(L"lower", Vector(std::move(lower))));
  table.append(DataFrameColumn(L"upper", Vector(std::move(upper))));
  table.append(DataFrameColumn(L"count", IntVector(std::move(counts))));
  return table;
}

// Text columns are skipped, so a table's position counts numeric columns only. The tables do not
// carry the column's name, and a caller has to match them by that order. Each column uses the bin
// count set for its own name.
DataFrameVector Summarizer::histogram(const DataFrame& frame) const {
  DataFrameVector tables;
  for (std::size_t col = 0; col < frame.getNumCols(); ++col) {
    const DataFrameColumn& column = frame(Util::all, col);
    if (isNumericColumn(column)) tables.push_back(histogram(column));
  }
  if (tables.empty()) throwBadModelInput("The data to bin has no numeric column.");
  return tables;
}

// Wrapping the column in a frame of its own lets it share transform, and the result has a single
// row.
DataFrame Summarizer::summary(const DataFrameColumn& column) {
  DataFrame frame;
  frame.append(column);
  return Summarizer().transform(frame);
}

DataFrame Summarizer::summary(const DataFrame& frame) { return Summarizer().transform(frame); }

DataFrame Summarizer::percentiles(const DataFrameColumn& column) {
  return Util::percentiles(column);
}

DataFrame Summarizer::percentiles(const DataFrame& frame) { return Util::percentiles(frame); }

DataFrame Summarizer::advancedSummary(const DataFrameColumn& column, double lowerMultiple,
                                      double upperMultiple, double meanConfidence,
                                      double stdDeviationConfidence, double riskConfidence) {
  return Util::advancedSummary(column, lowerMultiple, upperMultiple, meanConfidence,
                               stdDeviationConfidence, riskConfidence);
}

DataFrame Summarizer::advancedSummary(const DataFrame& frame, double lowerMultiple,
                                      double upperMultiple, double meanConfidence,
                                      double stdDeviationConfidence, double riskConfidence) {
  return Util::advancedSummary(frame, lowerMultiple, upperMultiple, meanConfidence,
                               stdDeviationConfidence, riskConfidence);
}

DataFrame Summarizer::sixSigma(const DataFrameColumn& column, double lowerLevel, double upperLevel,
                               double target, double k, double shift) {
  return Util::sixSigmaSummary(column, lowerLevel, upperLevel, target, k, shift);
}

DataFrame Summarizer::sixSigma(const DataFrame& frame, double lowerLevel, double upperLevel,
                               double target, double k, double shift) {
  return Util::sixSigmaSummary(frame, lowerLevel, upperLevel, target, k, shift);
}

// numBins_ is not passed to the document.
WString Summarizer::modelJSON() const {
  return serializedDocument(modelDocument(Kelvo::ModelType::TRANSFORMATION,
                                          Kelvo::ModelAlgorithm::SUMMARIZATION, getName(),
                                          getModelName(), StringVector()));
}

}  // namespace Vexaro
