/*
 * Turns columns of numbers into tables of statistics, one column of results for each numeric input
 * column. The functions that do the work pair a list of row names with a lambda that computes the
 * values, and measureTable applies that lambda column by column. Single columns are wrapped by
 * frameOf, and bare lists are first made into a column named Values, so they take the same path.
 * Names and values are tied only by position: a measure added, removed or moved in a lambda needs
 * the same change in its list of rows.
 */
#include "platform/pellum/UtilSummaries.h"

#include "platform/pellum/Convert.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/UtilSixSigma.h"
#include "platform/pellum/UtilStatistics.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Vexaro::Util {
namespace {

using Measures = std::function<Vector(const Vector&)>;

// Calls measures once for each numeric column, on its values as doubles, and keeps the column's
// name and the order of the frame. Other columns are skipped, so the second column of the table
// may come from a later one of the frame. The vector returned must hold one value for each row
// name.
DataFrame measureTable(const DataFrame& frame, const StringVector& rowNames,
                       const Measures& measures) {
  DataFrame table;
  for (std::size_t c = 0; c < frame.getNumCols(); ++c) {
    const DataFrameColumn& column = frame(Util::All(), c);
    if (column.isNumeric())
      table.append(DataFrameColumn(column.getColName(), measures(column.toDoubleVector())));
  }
  if (table.getNumCols() == 0) throw Exception("No numeric column to summarize.", InvalidData);
  table.setRowNames(rowNames);
  return table;
}

DataFrame frameOf(const DataFrameColumn& column) {
  DataFrame frame;
  frame.append(column);
  return frame;
}

// The extreme of a list; NaN for an empty one.
double extremeOrNaN(const Vector& v, bool largest) {
  if (v.empty()) return std::numeric_limits<double>::quiet_NaN();
  return largest ? maxValue(v) : minValue(v);
}

}  // namespace

DataFrame summary(const DataFrame& frame) {
  // Built on the first call and shared by later ones; the lambda below lists its eight values in
  // this order.
  static const StringVector rows{L"Count",  L"Mean",           L"Std deviation", L"Minimum",
                                 L"First quartile", L"Median", L"Third quartile", L"Maximum"};
  return measureTable(frame, rows, [](const Vector& v) {
    return Vector{static_cast<double>(v.size()), mean(v),         standardDeviation(v),
                  extremeOrNaN(v, false),        percentile(v, 0.25), median(v),
                  percentile(v, 0.75),           extremeOrNaN(v, true)};
  });
}

DataFrame summary(const DataFrameColumn& column) { return summary(frameOf(column)); }

DataFrame statsDF(const Vector& values) {
  static const StringVector rows{L"Count",        L"Sum",           L"Mean",     L"Median",
                                 L"Mode",         L"Variance",      L"Std deviation", L"Std error",
                                 L"Coefficient of variation",       L"Skewness", L"Kurtosis",
                                 L"Minimum",      L"Maximum",       L"Range"};
  return measureTable(frameOf(DataFrameColumn(L"Values", values)), rows, [](const Vector& v) {
    // Taken once because the range needs both. For 2, 5, 9 they are 2 and 9 and the range is 7.
    // For an empty list both are NaN and so is their difference, and the mode takes its NaN from
    // smallest instead of calling mode.
    const double smallest = extremeOrNaN(v, false), largest = extremeOrNaN(v, true);
    return Vector{static_cast<double>(v.size()),
                  sum(v),
                  mean(v),
                  median(v),
                  v.empty() ? smallest : mode(v),
                  variance(v),
                  standardDeviation(v),
                  standardError(v),
                  coefficientOfVariation(v),
                  skewness(v),
                  kurtosis(v),
                  smallest,
                  largest,
                  largest - smallest};
  });
}

DataFrame advancedSummary(const DataFrame& frame, double lowerMultiple, double upperMultiple,
                          double meanLevel, double stdDeviationLevel, double riskLevel) {
  static const StringVector rows{L"Count",        L"Mean",     L"Std deviation",
                                 L"Minimum",      L"Median",   L"Maximum",
                                 L"Skewness",     L"Kurtosis", L"Lower bound",
                                 L"Upper bound",  L"Mean CI",  L"Std deviation CI",
                                 L"Value at risk"};
  // Capture by reference works because measureTable runs the lambda before it returns, while the
  // parameters still exist.
  return measureTable(frame, rows, [&](const Vector& v) {
    // Both feed the two bounds below. With mean 10, deviation 2 and multiples 2 and 3 the bounds
    // are 10 - 4 = 6 and 10 + 6 = 16, so a positive lowerMultiple reaches below the mean.
    const double m = mean(v), s = standardDeviation(v);
    return Vector{static_cast<double>(v.size()),
                  m,
                  s,
                  extremeOrNaN(v, false),
                  median(v),
                  extremeOrNaN(v, true),
                  skewness(v),
                  kurtosis(v),
                  m - lowerMultiple * s,
                  m + upperMultiple * s,
                  meanConfidence(v, meanLevel),
                  meanConfidenceStdDeviation(v, stdDeviationLevel),
                  valueAtRisk(v, riskLevel)};
  });
}

DataFrame advancedSummary(const DataFrameColumn& column, double lowerMultiple, double upperMultiple,
                          double meanLevel, double stdDeviationLevel, double riskLevel) {
  return advancedSummary(frameOf(column), lowerMultiple, upperMultiple, meanLevel,
                         stdDeviationLevel, riskLevel);
}

DataFrame sixSigmaSummary(const DataFrame& frame, double lowerLevel, double upperLevel,
                          double target, double k, double shift) {
  static const StringVector rows{L"LSL",         L"USL",         L"CP",
                                 L"CPK",         L"CPK lower",   L"CPK upper",
                                 L"CPM",         L"Defect PPM",  L"Defect shift PPM",
                                 L"K",           L"Lower bound", L"Upper bound",
                                 L"Sigma level", L"Yield",       L"Z lower",
                                 L"Z min",       L"Z upper"};
  return measureTable(frame, rows, [&](const Vector& v) {
    // The limits are read from each column's own values, so two columns of one frame can have
    // different limits. The levels are fractions, 0.05 for the fifth percentile.
    const double lsl = percentile(v, lowerLevel), usl = percentile(v, upperLevel);
    return Vector{lsl,
                  usl,
                  sigmaCP(v, lsl, usl),
                  sigmaCPK(v, lsl, usl),
                  sigmaCPKLower(v, lsl),
                  sigmaCPKUpper(v, usl),
                  sigmaCPM(v, lsl, usl, target),
                  sigmaDefectPPM(v, lsl, usl),
                  sigmaDefectShiftPPM(v, lsl, usl, shift),
                  sigmaK(v, lsl, usl),
                  sigmaLowerBound(v, k),
                  sigmaUpperBound(v, k),
                  sigmaSigmaLevel(v, lsl, usl, shift),
                  sigmaYield(v, lsl, usl, shift),
                  sigmaZLower(v, lsl),
                  sigmaZMin(v, lsl, usl),
                  sigmaZUpper(v, usl)};
  });
}

DataFrame sixSigmaSummary(const DataFrameColumn& column, double lowerLevel, double upperLevel,
                          double target, double k, double shift) {
  return sixSigmaSummary(frameOf(column), lowerLevel, upperLevel, target, k, shift);
}

DataFrame percentiles(const DataFrame& frame) {
  static const StringVector rows = [] {
    StringVector names;
    // The name is the level in whole percent: 0.05 gives P5. Rounding matters because 0.29 * 100
    // is slightly below 29 as a double, and a plain cast would name it P28.
    for (double level : percentileLevels().items()) {
      names.push_back(L"P" +
                      Convert::toString(static_cast<std::int32_t>(std::lround(level * 100))));
    }
    return names;
  }();
  // The list overload must give its values in the order of percentileLevels(), from which the row
  // names were made.
  return measureTable(frame, rows, [](const Vector& v) { return Util::percentiles(v); });
}

DataFrame percentiles(const DataFrameColumn& column) { return percentiles(frameOf(column)); }
DataFrame percentilesDF(const Vector& values) {
  return percentiles(DataFrameColumn(L"Values", values));
}

DataFrame sigmaDF(const Vector& values) {
  return sixSigmaSummary(DataFrameColumn(L"Values", values));
}

}  // namespace Vexaro::Util
