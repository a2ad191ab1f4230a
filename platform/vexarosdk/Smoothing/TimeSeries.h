#pragma once
// ARIMA-style forecasting with seasonal orders. The library has no engine
// for it: the estimator keeps its settings and fitting throws "Unsupported
// algorithm: arima."; a model is only ever a copy of another. The series
// analyses are closed forms over a frame's first column or one column,
// after differencing it differenceOrder times at lag 1:
// autocovariance gamma(k) = sum (x_t - mean)(x_t+k - mean) / n at lags
// 0..numLags, autocorrelation gamma(k) / gamma(0), and the partial
// autocorrelation at lags 1..numLags by the Durbin-Levinson recursion.

#include "platform/pellum/DataFrameColumn.h"
#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/Vector.h"
#include "platform/vexarosdk/Unsupervised.h"

namespace Vexaro::TimeSeries {

// The fitted orders and statistics of an ARIMA model.
class Model : public Forecastable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  const std::vector<double>& forecasts() const override { return values_; }
  const std::vector<double>& fittedValues() const override { return values_; }
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}
  DataFrameVector toDataFrameVector() const { return {}; }

  int getAutoRegressiveOrder() const { return 0; }
  int getDifference() const { return 0; }
  int getMovingAverageOrder() const { return 0; }
  int getSeasonalAutoRegressiveOrder() const { return 0; }
  int getSeasonalDifference() const { return 0; }
  int getSeasonalMovingAverageOrder() const { return 0; }
  int getNumIterations() const { return 0; }

 private:
  Model() = default;
  WString modelJSON() const override;

  std::vector<double> values_;
};

class Estimator : public Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  std::shared_ptr<Forecastable> fit(const DataFrame& X) const override;
  // Throws: the library cannot fit the model.
  Model fit(const DataFrame& X);
  Model fit(const DataFrameColumn& series) const;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

#define VEXARO_ARIMA_SETTING(Name, member) \
  int get##Name() const { return member; } \
  Estimator& set##Name(int value) {        \
    member = checkedOrder(#Name, value);   \
    return *this;                          \
  }
  VEXARO_ARIMA_SETTING(AutoRegressiveOrder, p_)
  VEXARO_ARIMA_SETTING(Difference, d_)
  VEXARO_ARIMA_SETTING(MovingAverageOrder, q_)
  VEXARO_ARIMA_SETTING(SeasonalAutoRegressiveOrder, seasonalP_)
  VEXARO_ARIMA_SETTING(SeasonalDifference, seasonalD_)
  VEXARO_ARIMA_SETTING(SeasonalMovingAverageOrder, seasonalQ_)
  VEXARO_ARIMA_SETTING(Period, period_)
  VEXARO_ARIMA_SETTING(MaxNumIteration, maxIterations_)
#undef VEXARO_ARIMA_SETTING

  // Columns "lag" and "autocorrelation" (or "partialAutocorrelation",
  // "autocovariance"); numLags within 1 and the differenced length - 1,
  // differenceOrder not negative.
  static DataFrame autocorrelation(const DataFrameColumn& series, int numLags, int differenceOrder);
  static DataFrame autocorrelation(const DataFrame& series, int numLags, int differenceOrder);
  static DataFrame partialAutocorrelation(const DataFrameColumn& series, int numLags,
                                          int differenceOrder);
  static DataFrame partialAutocorrelation(const DataFrame& series, int numLags,
                                          int differenceOrder);
  static DataFrame autocovariance(const DataFrameColumn& series, int numLags, int differenceOrder);
  static DataFrame autocovariance(const DataFrame& series, int numLags, int differenceOrder);
  // The series differenced order times at lag 1, then seasonalOrder times
  // at lag period; one column named after the series.
  static DataFrame difference(const DataFrameColumn& series, int order, int seasonalOrder,
                              int period);
  static DataFrame difference(const DataFrame& series, int order, int seasonalOrder, int period);
  static DataFrame difference(const DataFrameColumn& series, int order);
  static DataFrame difference(const DataFrame& series, int order);

 private:
  // A negative value throws.
  static int checkedOrder(const char* name, int value);

  int p_ = 1;
  int d_ = 0;
  int q_ = 0;
  int seasonalP_ = 0;
  int seasonalD_ = 0;
  int seasonalQ_ = 0;
  int period_ = 0;
  int maxIterations_ = 100;
};

}  // namespace Vexaro::TimeSeries
