#pragma once
// Smoothing forecasters: simple exponential smoothing (level from the first
// value), double exponential smoothing (level from the first value, trend
// from the first step; "optimize" fits both parameters with the numeric
// core's exponential smoothing engine), the trailing moving average and the
// three Holt-Winters methods. Holt-Winters starts from the first season:
// level its mean, trend the step from its mean to the second season's mean
// divided by the period, seasonal indices its values against that level
// (differences when additive, ratios when multiplicative); the recursions
// run from the second season, and the first season's fitted values are the
// series itself. The no-trend method has multiplicative seasons.
//
// A fitted model reruns its method with its parameters on any series:
// transform gives the one-step fitted values ("actual", "fitted",
// "residual"), forecast the next getNumForecasts() values ("step",
// "forecast", "lower", "upper"), the interval at the confidence level
// being forecast -+ z s sqrt(h), s the root mean square of the one-step
// residuals.

#include "platform/pellum/DataFrameColumn.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <string>
#include <utility>

#include <vector>

namespace Vexaro::Smoothing {

// The parameters a model was fitted with, by name.
using SmoothingParameters = std::vector<std::pair<std::string, double>>;

// The one-step fitted values of a series, its forecasts and the final
// states of the recursions: the level (the last window's mean for the
// moving average), the trend, and the seasonal indices that the next
// season's periods take, in order.
struct SmoothedSeries {
  std::vector<double> fitted;
  std::vector<double> forecasts;
  double level = 0.0;
  double trend = 0.0;
  std::vector<double> seasons;
};

// The method named algorithm with its parameters run over series; a series
// too short for the method or parameters out of range throw.
SmoothedSeries smoothedSeries(const WString& algorithm, const SmoothingParameters& parameters,
                              const std::vector<double>& series, int numForecasts);

// The fitted series of any smoothing method: one-step fitted values and
// the forecasts past the end.
class Model : public TimeSeries::Forecastable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // series: the values fitted (none for a model read back from JSON, which
  // then has no PMML form).
  Model(WString algorithm, std::vector<double> fitted, std::vector<double> forecasts,
        SmoothingParameters parameters, std::vector<double> series = {});

  const std::vector<double>& forecasts() const override { return forecasts_; }
  const std::vector<double>& fittedValues() const override { return fitted_; }
  WString toKelvo() const override;
  void fromKelvoString(const WString&) override {}
  DataFrame toDataFrame() const;

  int getNumForecasts() const { return numForecasts_; }
  double getConfidenceLevel() const { return confidence_; }
  // The model's method rerun on a series (a frame's first column).
  DataFrame forecast(const DataFrameColumn& series) const;
  DataFrame forecast(const DataFrame& series) const;
  DataFrame transform(const DataFrameColumn& series) const;
  DataFrame transform(const DataFrame& series) const override;
  // One row: "MSE", "RMSE", "MAE", "MAPE" (percent) of the predicted
  // against the actual values (first columns, of equal length).
  DataFrame errorMeasures(const DataFrame& actual, const DataFrame& predicted) const;
  // True without data; else the series can be smoothed.
  bool isValid() const { return true; }
  bool isValid(const DataFrameColumn& series) const;
  // Back to the fitted forecast settings.
  void reset();

 protected:
  // A model of the method's defaults that has seen no series.
  Model(WString algorithm, SmoothingParameters parameters);
  // The named parameter (0 when the model has none of that name).
  double parameter(const char* name) const;
  // A count below 1 throws.
  void storeNumForecasts(int count);
  // A level outside (0, 1) throws.
  void storeConfidenceLevel(double level);

 private:
  WString modelJSON() const override;
  // A TimeSeriesModel with the series and the final smoothing states.
  WString modelPMML() const override;
  WString algorithm_;
  std::vector<double> series_;
  std::vector<double> fitted_;
  std::vector<double> forecasts_;
  SmoothingParameters parameters_;
  int numForecasts_;
  double confidence_ = 0.95;
};

// Inside a method's own model class: the constructors, the covariant
// setters and the parameter getters.
#define VEXARO_SMOOTHING_MODEL_AS(Self)                                                           \
  VEXARO_MODEL_NAMED_AS(Self)                                                                     \
  Self();                                                                                         \
  explicit Self(const ::Vexaro::Smoothing::Model& fitted) : ::Vexaro::Smoothing::Model(fitted) {} \
  Self& setNumForecasts(int count) {                                                              \
    storeNumForecasts(count);                                                                     \
    return *this;                                                                                 \
  }                                                                                               \
  Self& setConfidenceLevel(double level) {                                                        \
    storeConfidenceLevel(level);                                                                  \
    return *this;                                                                                 \
  }                                                                                               \
  double getLevelParam() const { return parameter("levelParam"); }                                \
  double getTrendParam() const { return parameter("trendParam"); }                                \
  double getSeasonalityParam() const { return parameter("seasonalityParam"); }                    \
  int getInterval() const { return static_cast<int>(parameter("movingAverageOrder")); }

// Inside a method's estimator: the fits that answer the method's model by
// value (the shared form stays the const fit of the interface).
#define VEXARO_SMOOTHING_FITS(ModelClass)                                             \
  ModelClass fit(const ::Vexaro::DataFrame& X) { return ModelClass(fittedModel(X)); } \
  ModelClass fit(const ::Vexaro::DataFrameColumn& series) const {                     \
    return ModelClass(fittedModel(::Vexaro::Smoothing::seriesFrame(series)));         \
  }                                                                                   \
  using ::Vexaro::TimeSeries::Estimatable::fit;                                       \
  bool isValid(const ::Vexaro::DataFrameColumn& series) const {                       \
    return isValid(::Vexaro::Smoothing::seriesFrame(series));                         \
  }

// A frame of the one column.
DataFrame seriesFrame(const DataFrameColumn& series);

// The smoothing estimators' shared by-value fit.
class SmoothingEstimator : public TimeSeries::Estimatable {
 public:
  int getNumForecasts() const { return numForecasts_; }

 protected:
  // The model the shared fit gives.
  Model fittedModel(const DataFrame& X) const;
  // A parameter outside 0 and 1 throws.
  static double checkedParameter(const wchar_t* name, double value);

  int numForecasts_ = 1;
};

namespace Exponential {

class Model : public Smoothing::Model {
 public:
  VEXARO_SMOOTHING_MODEL_AS(Model)
};

// "optimize" takes the level parameter of the numeric core's fit.
class Estimator : public SmoothingEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  VEXARO_SMOOTHING_FITS(Model)
  std::shared_ptr<TimeSeries::Forecastable> fit(const DataFrame& X) const override;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

  double getLevelParam() const { return level_; }
  Estimator& setLevelParam(double value) {
    level_ = checkedParameter(L"levelParam", value);
    return *this;
  }
  bool getOptimize() const { return optimize_; }
  Estimator& setOptimize(bool optimize) {
    optimize_ = optimize;
    return *this;
  }

 private:
  double level_ = 0.5;
  bool optimize_ = false;
};

}  // namespace Exponential

namespace DoubleExponential {

class Model : public Smoothing::Model {
 public:
  VEXARO_SMOOTHING_MODEL_AS(Model)
};

class Estimator : public SmoothingEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  VEXARO_SMOOTHING_FITS(Model)
  std::shared_ptr<TimeSeries::Forecastable> fit(const DataFrame& X) const override;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

  double getLevelParam() const { return level_; }
  Estimator& setLevelParam(double value) {
    level_ = checkedParameter(L"levelParam", value);
    return *this;
  }
  double getTrendParam() const { return trend_; }
  Estimator& setTrendParam(double value) {
    trend_ = checkedParameter(L"trendParam", value);
    return *this;
  }
  bool getOptimize() const { return optimize_; }
  Estimator& setOptimize(bool optimize) {
    optimize_ = optimize;
    return *this;
  }

 private:
  double level_ = 0.5;
  double trend_ = 0.5;
  bool optimize_ = false;
};

}  // namespace DoubleExponential

namespace MovingAverage {

class Model : public Smoothing::Model {
 public:
  VEXARO_SMOOTHING_MODEL_AS(Model)
};

class Estimator : public SmoothingEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  VEXARO_SMOOTHING_FITS(Model)
  std::shared_ptr<TimeSeries::Forecastable> fit(const DataFrame& X) const override;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

  // The window of the average; below 1 throws.
  int getInterval() const { return order_; }
  Estimator& setInterval(int order);

 private:
  int order_ = 3;
};

}  // namespace MovingAverage

// The estimator shared by the three Holt-Winters methods. Settings:
// "levelParam", "trendParam", "seasonalityParam" (0.5 each), "period"
// (needed, at least 2), "numForecasts" (1), "optimize" (the additive method
// only: the three parameters fitted by the numeric core's engine).
class HoltWintersEstimator : public SmoothingEstimator {
 public:
  std::shared_ptr<TimeSeries::Forecastable> fit(const DataFrame& X) const override;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;
  double getLevelParam() const { return level_; }
  double getTrendParam() const { return trend_; }
  double getSeasonalityParam() const { return seasonality_; }
  int getPeriod() const { return period_; }
  bool getOptimize() const { return optimize_; }

 protected:
  HoltWintersEstimator(const WString& algorithm, bool withTrend);
  void storeLevel(double value) { level_ = checkedParameter(L"levelParam", value); }
  void storeTrend(double value) { trend_ = checkedParameter(L"trendParam", value); }
  void storeSeasonality(double value) {
    seasonality_ = checkedParameter(L"seasonalityParam", value);
  }
  // Below 2 throws.
  void storePeriod(int period);
  // Only the additive method fits its parameters; otherwise true throws.
  void storeOptimize(bool optimize);

 private:
  WString algorithm_;
  bool withTrend_;
  double level_ = 0.5;
  double trend_ = 0.5;
  double seasonality_ = 0.5;
  int period_ = 0;
  bool optimize_ = false;
};

// Inside a Holt-Winters method's estimator: the covariant setters.
#define VEXARO_HOLT_WINTERS_SETTERS(Self)   \
  Self& setLevelParam(double value) {       \
    storeLevel(value);                      \
    return *this;                           \
  }                                         \
  Self& setTrendParam(double value) {       \
    storeTrend(value);                      \
    return *this;                           \
  }                                         \
  Self& setSeasonalityParam(double value) { \
    storeSeasonality(value);                \
    return *this;                           \
  }                                         \
  Self& setPeriod(int period) {             \
    storePeriod(period);                    \
    return *this;                           \
  }                                         \
  Self& setOptimize(bool optimize) {        \
    storeOptimize(optimize);                \
    return *this;                           \
  }

namespace AddHoltWinters {

class Model : public Smoothing::Model {
 public:
  VEXARO_SMOOTHING_MODEL_AS(Model)
};

class Estimator : public HoltWintersEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  VEXARO_HOLT_WINTERS_SETTERS(Estimator)
  VEXARO_SMOOTHING_FITS(Model)
  Estimator();
};

}  // namespace AddHoltWinters

namespace MulHoltWinters {

class Model : public Smoothing::Model {
 public:
  VEXARO_SMOOTHING_MODEL_AS(Model)
};

class Estimator : public HoltWintersEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  VEXARO_HOLT_WINTERS_SETTERS(Estimator)
  VEXARO_SMOOTHING_FITS(Model)
  Estimator();
};

}  // namespace MulHoltWinters

namespace NoTrendHoltWinters {

class Model : public Smoothing::Model {
 public:
  VEXARO_SMOOTHING_MODEL_AS(Model)
};

class Estimator : public HoltWintersEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  VEXARO_HOLT_WINTERS_SETTERS(Estimator)
  VEXARO_SMOOTHING_FITS(Model)
  Estimator();
};

}  // namespace NoTrendHoltWinters

}  // namespace Vexaro::Smoothing
