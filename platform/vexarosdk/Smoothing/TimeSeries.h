#pragma once
// ARIMA-style forecasting with seasonal orders. The library has no engine
// for it: the estimator keeps its settings and fitting throws "Unsupported
// algorithm: arima."; a model is only ever a copy of another, and every
// member that would read its fit throws the same. The series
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
  const std::vector<double>& forecasts() const override { refuse(); }
  const std::vector<double>& fittedValues() const override { refuse(); }
  WString toKelvo() const override { refuse(); }
  void fromKelvoString(const WString&) override { refuse(); }
  DataFrameVector toDataFrameVector() const { refuse(); }

  int getNumForecasts() const { refuse(); }
  Model& setNumForecasts(int) { refuse(); }
  double getConfidenceLevel() const { refuse(); }
  Model& setConfidenceLevel(double) { refuse(); }
  DataFrame forecast(const DataFrameColumn&) const { refuse(); }
  DataFrame forecast(const DataFrame&) const { refuse(); }
  DataFrame transform(const DataFrameColumn&) const { refuse(); }
  DataFrame transform(const DataFrame&) const { refuse(); }
  DataFrame errorMeasures(const DataFrame&, const DataFrame&) const { refuse(); }
  // Nothing fitted is ever valid.
  bool isValid() const { return false; }
  void reset() { refuse(); }

  int getAutoRegressiveOrder() const { refuse(); }
  int getDifference() const { refuse(); }
  int getMovingAverageOrder() const { refuse(); }
  int getSeasonalAutoRegressiveOrder() const { refuse(); }
  int getSeasonalDifference() const { refuse(); }
  int getSeasonalMovingAverageOrder() const { refuse(); }
  int getNumIterations() const { refuse(); }
  double getAIC() const { refuse(); }
  double getAICC() const { refuse(); }
  double getBIC() const { refuse(); }
  double getLogLikelihood() const { refuse(); }
  double getMean() const { refuse(); }
  double getIntercept() const { refuse(); }
  double getVariance() const { refuse(); }
  Vector getAutoRegressiveCoefficients() const { refuse(); }
  Vector getMovingAverageCoefficients() const { refuse(); }
  Vector getSeasonalAutoRegressiveCoefficients() const { refuse(); }
  Vector getSeasonalMovingAverageCoefficients() const { refuse(); }
  DataFrame getCoefficientsInfo() const { refuse(); }
  DataFrame getLjungBoxInfo() const { refuse(); }
  DataFrame getVarCovarMatrix() const { refuse(); }

 private:
  Model() = default;
  [[noreturn]] static void refuse();
  WString modelJSON() const override { refuse(); }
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
