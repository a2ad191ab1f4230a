#pragma once
// The tables every forecaster answers: the one-step fit of a series, its
// forecasts with normal intervals, and the error measures of a prediction.

#include "platform/pellum/DataFrame.h"

#include <vector>

namespace Vexaro::TimeSeries {

// The values of a frame's first column (what names the frame in errors);
// an empty frame or a text value throws.
std::vector<double> seriesColumnValues(const DataFrame& frame, const char* what);

// Columns "actual", "fitted", "residual".
DataFrame residualTable(const std::vector<double>& actual, std::vector<double> fitted);

// Columns "step" (from 1), "forecast", "lower", "upper": forecast -+ z
// deviation, z the normal quantile of the two-sided confidence level.
DataFrame forecastTable(const std::vector<double>& forecasts, const std::vector<double>& deviations,
                        double confidenceLevel);

// One row: "MSE", "RMSE", "MAE", "MAPE" (percent) of the predicted against
// the actual values (first columns, of equal length).
DataFrame errorMeasureTable(const DataFrame& actual, const DataFrame& predicted);

}  // namespace Vexaro::TimeSeries
