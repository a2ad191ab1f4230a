#pragma once
// Summary tables of numeric columns: one row per measure (named), one column
// per numeric column of the frame, named after it. A frame without a numeric
// column throws Vexaro::Exception.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameColumn.h"

namespace Vexaro::Util {

// Count, mean, standard deviation, minimum, the quartiles (median the
// second) and maximum.
DataFrame summary(const DataFrameColumn& column);
DataFrame summary(const DataFrame& frame);

// The descriptive statistics of the values as a column named "Values": count,
// sum, mean, median, mode, variance, standard deviation and error,
// coefficient of variation, skewness, kurtosis, minimum, maximum and range.
DataFrame statsDF(const Vector& values);

// Count, mean, standard deviation, minimum, median, maximum, skewness,
// kurtosis, the bounds mean - lowerMultiple s and mean + upperMultiple s,
// the half-widths of the mean's and the standard deviation's intervals at
// their confidences, and the value at risk at riskConfidence.
DataFrame advancedSummary(const DataFrameColumn& column, double lowerMultiple = 2.0,
                          double upperMultiple = 2.0, double meanConfidence = 0.95,
                          double stdDeviationConfidence = 0.95, double riskConfidence = 0.95);
DataFrame advancedSummary(const DataFrame& frame, double lowerMultiple = 2.0,
                          double upperMultiple = 2.0, double meanConfidence = 0.95,
                          double stdDeviationConfidence = 0.95, double riskConfidence = 0.95);

// The capability measures with the lower and upper tolerance limits at the column's
// percentiles lowerLevel and upperLevel, the target, the multiple k of the
// bounds and the mean shift (in standard deviations).
DataFrame sixSigmaSummary(const DataFrameColumn& column, double lowerLevel = 0.05,
                          double upperLevel = 0.95, double target = 0.0, double k = 6.0,
                          double shift = 0.0);
DataFrame sixSigmaSummary(const DataFrame& frame, double lowerLevel = 0.05,
                          double upperLevel = 0.95, double target = 0.0, double k = 6.0,
                          double shift = 0.0);

// The percentiles at percentileLevels() of each numeric column, in rows
// named after the levels ("P0", "P1", "P5", ..., "P100"); of a list as a
// column named "Values".
DataFrame percentiles(const DataFrameColumn& column);
DataFrame percentiles(const DataFrame& frame);
DataFrame percentilesDF(const Vector& values);

// sixSigmaSummary with its defaults of the values as a column named "Values".
DataFrame sigmaDF(const Vector& values);

}  // namespace Vexaro::Util
