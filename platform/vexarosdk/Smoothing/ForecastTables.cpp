/*
 * Builds the forecasters' result tables: observed against fitted values, forecasts with bounds,
 * and one row of error measures. errorMeasureTable reads its numbers through seriesColumnValues,
 * which refuses empty frames, while the other two functions rely on the caller for vectors of
 * matching length.
 */
#include "platform/vexarosdk/Smoothing/ForecastTables.h"

#include "platform/pellum/NormalDistribution.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <cmath>
#include <string>

namespace Vexaro::TimeSeries {

std::vector<double> seriesColumnValues(const DataFrame& frame, const char* what) {
  if (frame.getNumCols() == 0 || frame.empty())
    throwBadModelInput(std::string("The ") + what + " is empty.");
  return numericValues(frame(Util::all, std::size_t{0}), what);
}

DataFrame residualTable(const std::vector<double>& actual, std::vector<double> fitted) {
  std::vector<double> residuals;
  // fitted is read at each index of actual, so it must be as long; it is moved into the frame only
  // after this loop.
  for (std::size_t t = 0; t < actual.size(); ++t) residuals.push_back(actual[t] - fitted[t]);
  DataFrame frame;
  frame.append(DataFrameColumn(L"actual", Vector(actual)));
  frame.append(DataFrameColumn(L"fitted", Vector(std::move(fitted))));
  frame.append(DataFrameColumn(L"residual", Vector(std::move(residuals))));
  return frame;
}

DataFrame forecastTable(const std::vector<double>& forecasts, const std::vector<double>& deviations,
                        double confidenceLevel) {
  // A level of 0.8 asks for the quantile at 0.9, about 1.28. With a deviation of 5, a forecast of
  // 100 then gets bounds of about 93.6 and 106.4.
  const double z = normalQuantile(0.5 + confidenceLevel / 2.0);
  std::vector<int> steps;
  std::vector<double> lower;
  std::vector<double> upper;
  for (std::size_t h = 0; h < forecasts.size(); ++h) {
    steps.push_back(static_cast<int>(h + 1));
    lower.push_back(forecasts[h] - z * deviations[h]);
    upper.push_back(forecasts[h] + z * deviations[h]);
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"step", IntVector(std::move(steps))));
  frame.append(DataFrameColumn(L"forecast", Vector(forecasts)));
  frame.append(DataFrameColumn(L"lower", Vector(std::move(lower))));
  frame.append(DataFrameColumn(L"upper", Vector(std::move(upper))));
  return frame;
}

DataFrame errorMeasureTable(const DataFrame& actual, const DataFrame& predicted) {
  const std::vector<double> a = seriesColumnValues(actual, "actual series");
  const std::vector<double> p = seriesColumnValues(predicted, "predicted series");
  if (a.size() != p.size()) throwBadModelInput("The actual and predicted series differ in length.");
  double squares = 0.0;
  double absolute = 0.0;
  double percent = 0.0;
  // For actual 10, 20 and predicted 12, 16 the sums are 20, 6 and 0.4, which give MSE 10, RMSE
  // about 3.16, MAE 3 and MAPE 20.
  for (std::size_t t = 0; t < a.size(); ++t) {
    squares += (a[t] - p[t]) * (a[t] - p[t]);
    absolute += std::abs(a[t] - p[t]);
    percent += std::abs((a[t] - p[t]) / a[t]);
  }
  const auto n = static_cast<double>(a.size());
  DataFrame frame;
  frame.append(DataFrameColumn(L"MSE", Vector{squares / n}));
  frame.append(DataFrameColumn(L"RMSE", Vector{std::sqrt(squares / n)}));
  frame.append(DataFrameColumn(L"MAE", Vector{absolute / n}));
  frame.append(DataFrameColumn(L"MAPE", Vector{100.0 * percent / n}));
  return frame;
}

}  // namespace Vexaro::TimeSeries
