#pragma once
// The exponential triple smoothing engine behind FORECAST.ETS and its
// companions, and the least-squares line behind FORECAST.LINEAR. An additive
// Holt-Winters model (Holt's linear model without a season) is fitted by a
// seeded random search of its smoothing parameters that minimises the
// symmetric mean absolute percentage error of the one-step fitted values.

#include <cstdint>
#include <functional>
#include <vector>

#include "kelvomod/numeric/forecast/SeriesStatistics.h"

namespace kelvo {

// Status of the operations. The worksheet entries turn any non-zero status
// into #N/A.
enum EtsStatus : std::int32_t {
  kEtsOk = 0,
  kEtsTimelineTooShort = 1,
  kEtsTooFewValues = 2,
  kEtsPeriodOutOfRange = 3,  // also a statistic code outside 1..8
  kEtsNoFiniteFit = 4,       // no trial reached a finite error (a series of zeros)
};

// Period: 0 no season, 1 detect, 2 or more the season length in steps.
struct EtsModel {
  double alpha = 0.0;
  double level = 0.0;
  double beta = 0.0;
  double trend = 0.0;
  double gamma = 0.0;
  std::vector<double> seasonalIndices;
  std::vector<double> forecasts;       // one per target
  std::vector<double> standardErrors;  // one per target
  std::vector<double> fittedValues;    // one per observation
};

// The values pair with the first values.size() entries of the timeline.
// beforeTrial, when given, hears of each trial of the search before it runs
// (its number from 0, and the number of trials); what it throws ends the
// fit.
using EtsTrialCallback = std::function<void(int trial, int trials)>;
std::int32_t fitEtsModel(Series targets, Series values, Series timeline, std::int32_t period,
                         EtsModel& model, const EtsTrialCallback& beforeTrial = {});

std::int32_t etsForecast(Series targets, Series values, Series timeline, std::int32_t period,
                         std::vector<double>& forecasts, std::vector<double>* standardErrors);

// z times each target's standard error, z the standard-normal quantile of (1 + c)/2.
std::int32_t etsConfidenceInterval(Series targets, Series values, Series timeline,
                                   std::int32_t period, double confidence,
                                   std::vector<double>& halfWidths);

// The season length found by a maximum-entropy (Burg) spectrum, 0 for none;
// period keeps its value when no length wins (every power NaN).
std::int32_t detectSeasonality(Series values, Series timeline, double& period);

// Codes 1 alpha, 2 beta, 3 gamma, 4 MASE, 5 SMAPE, 6 MAE, 7 RMSE, 8 the
// timeline step.
std::int32_t etsStatistic(Series values, Series timeline, std::int32_t code, std::int32_t period,
                          double& value);

std::int32_t linearForecast(Series targets, Series values, Series timeline,
                            std::vector<double>& forecasts, std::vector<double>* standardErrors);

}  // namespace kelvo
