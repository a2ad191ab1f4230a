#pragma once
// Seasonal ARIMA forecasting (SeasonalArima.h) and the series analyses. A
// model keeps its fit and the series it was fitted on: forecasts() holds
// the next getNumForecasts() values of that series, fittedValues() its
// one-step predictions; forecast and transform run the fitted coefficients
// over any series. The series analyses are closed forms over a frame's
// first column or one column, after differencing it differenceOrder times
// at lag 1: autocovariance gamma(k) = sum (x_t - mean)(x_t+k - mean) / n at
// lags 0..numLags, autocorrelation gamma(k) / gamma(0), and the partial
// autocorrelation at lags 1..numLags by the Durbin-Levinson recursion.

#include "platform/pellum/DataFrameColumn.h"
#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/Vector.h"
#include "platform/vexarosdk/Smoothing/SeasonalArima.h"
#include "platform/vexarosdk/Unsupervised.h"

namespace Vexaro::TimeSeries {

// The fitted orders and statistics of an ARIMA model.
class Model : public Forecastable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // The fit of series, forecasting numForecasts values.
  Model(ArimaFit fit, std::vector<double> series, int numForecasts);
  const std::vector<double>& forecasts() const override { return forecasts_; }
  const std::vector<double>& fittedValues() const override { return fitted_; }
  // "numForecasts" and "confidenceLevel".
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;
  // The frames "coefficients", "statistics" and "ljungBox".
  DataFrameVector toDataFrameVector() const;

  int getNumForecasts() const { return numForecasts_; }
  // Below 1 throws.
  Model& setNumForecasts(int count);
  double getConfidenceLevel() const { return confidence_; }
  // Outside (0, 1) throws.
  Model& setConfidenceLevel(double level);
  // Columns "step", "forecast", "lower", "upper" after the series.
  DataFrame forecast(const DataFrameColumn& series) const;
  DataFrame forecast(const DataFrame& series) const;
  // Columns "actual", "fitted", "residual" of the series.
  DataFrame transform(const DataFrameColumn& series) const;
  DataFrame transform(const DataFrame& series) const override;
  DataFrame errorMeasures(const DataFrame& actual, const DataFrame& predicted) const;
  // A model only comes from a fit.
  bool isValid() const { return true; }
  // Back to the fitted number of forecasts and the level 0.95.
  void reset();

  int getAutoRegressiveOrder() const { return fit_.orders.p; }
  int getDifference() const { return fit_.orders.d; }
  int getMovingAverageOrder() const { return fit_.orders.q; }
  int getSeasonalAutoRegressiveOrder() const { return fit_.orders.seasonalP; }
  int getSeasonalDifference() const { return fit_.orders.seasonalD; }
  int getSeasonalMovingAverageOrder() const { return fit_.orders.seasonalQ; }
  int getNumIterations() const { return fit_.iterations; }
  // -2 log L + 2k, k the coefficients with sigma2.
  double getAIC() const;
  // AIC + 2k(k+1) / (n - k - 1), n the differenced length.
  double getAICC() const;
  // -2 log L + k ln n.
  double getBIC() const;
  double getLogLikelihood() const { return fit_.logLikelihood; }
  // The mean and the intercept of the differenced series (0 when the model
  // differences).
  double getMean() const { return fit_.coefficients.mean; }
  double getIntercept() const { return fit_.coefficients.intercept(); }
  double getVariance() const { return fit_.coefficients.variance; }
  Vector getAutoRegressiveCoefficients() const { return Vector(fit_.coefficients.ar); }
  Vector getMovingAverageCoefficients() const { return Vector(fit_.coefficients.ma); }
  Vector getSeasonalAutoRegressiveCoefficients() const {
    return Vector(fit_.coefficients.seasonalAr);
  }
  Vector getSeasonalMovingAverageCoefficients() const {
    return Vector(fit_.coefficients.seasonalMa);
  }
  // Columns "term", "coefficient", "standardError", "zValue", "pValue"
  // (two-sided normal), one row per term of ArimaFit.
  DataFrame getCoefficientsInfo() const;
  // Columns "lag", "statistic", "pValue": the Ljung-Box test of the
  // standardized one-step errors at lags 1..max(1, min(10, n / 5)).
  DataFrame getLjungBoxInfo() const;
  // Column "term", then one column per term.
  DataFrame getVarCovarMatrix() const;

 private:
  WString modelJSON() const override;
  // A TimeSeriesModel with the fitted series and the ARIMA coefficients.
  WString modelPMML() const override;
  // The forecasts of the fitted series for the current count.
  void forecastFittedSeries();
  std::vector<double> seriesOf(const DataFrame& series) const;

  ArimaFit fit_;
  std::vector<double> series_;
  std::vector<double> fitted_;
  std::vector<double> standardizedErrors_;
  std::vector<double> forecasts_;
  int fittedForecasts_;
  int numForecasts_;
  double confidence_ = 0.95;
};

class Estimator : public Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  std::shared_ptr<Forecastable> fit(const DataFrame& X) const override;
  // The fit of the first column (SeasonalArima.h).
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
  // Kelvo setting "numForecasts" (at least 1).
  int numForecasts_ = 1;
};

}  // namespace Vexaro::TimeSeries
