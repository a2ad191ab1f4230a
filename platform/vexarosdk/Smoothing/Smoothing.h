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

#include "platform/vexarosdk/Unsupervised.h"

#include <string>
#include <utility>

#include <vector>

namespace Vexaro::Smoothing {

// The parameters a model was fitted with, by name.
using SmoothingParameters = std::vector<std::pair<std::string, double>>;

// The fitted series of any smoothing method: one-step fitted values and
// the forecasts past the end.
class Model : public TimeSeries::Forecastable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  Model(WString algorithm, std::vector<double> fitted, std::vector<double> forecasts, SmoothingParameters parameters);

  const std::vector<double>& forecasts() const override { return forecasts_; }
  const std::vector<double>& fittedValues() const override { return fitted_; }
  WString toKelvo() const override;
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;
  WString algorithm_;
  std::vector<double> fitted_;
  std::vector<double> forecasts_;
  SmoothingParameters parameters_;
};

namespace Exponential {

class Estimator : public TimeSeries::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  std::shared_ptr<TimeSeries::Forecastable> fit(const DataFrame& X) const override;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  double level_ = 0.5;
  int numForecasts_ = 1;
};

}  // namespace Exponential

namespace DoubleExponential {

class Estimator : public TimeSeries::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  std::shared_ptr<TimeSeries::Forecastable> fit(const DataFrame& X) const override;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  double level_ = 0.5;
  double trend_ = 0.5;
  bool optimize_ = false;
  int numForecasts_ = 1;
};

}  // namespace DoubleExponential

namespace MovingAverage {

class Estimator : public TimeSeries::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  std::shared_ptr<TimeSeries::Forecastable> fit(const DataFrame& X) const override;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  int order_ = 3;
  int numForecasts_ = 1;
};

}  // namespace MovingAverage

// The estimator shared by the three Holt-Winters methods. Settings:
// "levelParam", "trendParam", "seasonalityParam" (0.5 each), "period"
// (needed, at least 2), "numForecasts" (1), "optimize" (the additive method
// only: the three parameters fitted by the numeric core's engine).
class HoltWintersEstimator : public TimeSeries::Estimatable {
 public:
  std::shared_ptr<TimeSeries::Forecastable> fit(const DataFrame& X) const override;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 protected:
  enum class Season { Additive, Multiplicative };
  HoltWintersEstimator(const WString& algorithm, bool withTrend, Season season);

 private:
  WString algorithm_;
  bool withTrend_;
  Season season_;
  double level_ = 0.5;
  double trend_ = 0.5;
  double seasonality_ = 0.5;
  int period_ = 0;
  bool optimize_ = false;
  int numForecasts_ = 1;
};

namespace AddHoltWinters {

class Estimator : public HoltWintersEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator();
};

}  // namespace AddHoltWinters

namespace MulHoltWinters {

class Estimator : public HoltWintersEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator();
};

}  // namespace MulHoltWinters

namespace NoTrendHoltWinters {

class Estimator : public HoltWintersEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator();
};

}  // namespace NoTrendHoltWinters

}  // namespace Vexaro::Smoothing
