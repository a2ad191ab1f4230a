/*
 * Fits seasonal ARIMA models to a series, forecasts with them, and offers the autocorrelation and
 * differencing tables used to choose their orders. The estimator's const fit passes its orders to
 * fitSeasonalArima and hands the result, with the series, to a Model; the by-value fits go through
 * that same path. A Model keeps the fit unchanged and calls runSeasonalArima again whenever it
 * needs values, either on its own series when the forecast count changes or on a series the caller
 * passes. Statistics, tables, JSON and PMML are derived from the stored fit and the results of
 * those runs. The static diagnostics need no model: they difference the first column and work on
 * what remains.
 */
#include "platform/vexarosdk/Smoothing/TimeSeries.h"

#include "kelvomod/numeric/special/GammaFamilyHelpers.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/Smoothing/ForecastTables.h"
#include "platform/vexarosdk/Smoothing/Smoothing.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vexaro::TimeSeries {
namespace {

// Each pass replaces the series by its lag-step differences and drops the first lag values, which
// have no predecessor. With lag 1, {1, 4, 9, 16} becomes {3, 5, 7} after one pass and {2, 2} after
// two. The lag must be at least 1, since with 0 the unsigned countdown below could not end. At
// least one value is left on return.
std::vector<double> differenced(std::vector<double> values, int order, std::size_t lag) {
  for (int pass = 0; pass < order; ++pass) {
    if (values.size() <= lag) throwBadModelInput("The series is too short to difference.");
    // Runs from the end so that values[t - lag] still holds this pass's undifferenced value; going
    // forwards would subtract values already changed.
    for (std::size_t t = values.size() - 1; t >= lag; --t) values[t] -= values[t - lag];
    values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(lag));
  }
  return values;
}

// Only the first column is read; further columns are ignored.
std::vector<double> seriesValues(const DataFrame& series) {
  if (series.getNumCols() == 0 || series.empty()) throwBadModelInput("The series is empty.");
  return numericValues(series(Util::all, std::size_t{0}), "series");
}

// gamma(0..numLags) of the differenced series.
std::vector<double> autocovariances(const DataFrame& series, int numLags, int differenceOrder) {
  if (differenceOrder < 0) throwBadModelInput("The difference order must not be negative.");
  const std::vector<double> x = differenced(seriesValues(series), differenceOrder, 1);
  // Checked against the differenced length, so each difference pass lowers the largest lag allowed
  // by one.
  if (numLags < 1 || static_cast<std::size_t>(numLags) >= x.size()) {
    throwBadModelInput("The number of lags must lie within 1 and " + std::to_string(x.size() - 1) +
                       ".");
  }
  double mean = 0.0;
  for (double value : x) mean += value;
  mean /= static_cast<double>(x.size());
  std::vector<double> gamma;
  for (std::size_t k = 0; k <= static_cast<std::size_t>(numLags); ++k) {
    double sum = 0.0;
    for (std::size_t t = 0; t + k < x.size(); ++t) sum += (x[t] - mean) * (x[t + k] - mean);
    // The divisor is the full length at every lag, not the number of products summed. For {1, 2,
    // 3, 4} the mean is 2.5, gamma(0) is 5/4 = 1.25 and gamma(1) is 1.25/4 = 0.3125. This scaling
    // keeps the sequence positive semidefinite, which the partial autocorrelation recursion relies
    // on.
    gamma.push_back(sum / static_cast<double>(x.size()));
  }
  // The callers divide by gamma[0]. The negated comparison also rejects NaN, which a plain "<= 0"
  // would let through.
  if (!(gamma[0] > 0.0)) throwBadModelInput("A constant series has no autocorrelation.");
  return gamma;
}

// Row k gets lag firstLag + k: autocovariances and autocorrelations start at lag 0, partial
// autocorrelations at lag 1.
DataFrame lagTable(const wchar_t* name, std::size_t firstLag, std::vector<double> values) {
  std::vector<int> lags;
  for (std::size_t k = 0; k < values.size(); ++k) lags.push_back(static_cast<int>(firstLag + k));
  DataFrame frame;
  frame.append(DataFrameColumn(L"lag", IntVector(std::move(lags))));
  frame.append(DataFrameColumn(name, Vector(std::move(values))));
  return frame;
}

// Widens byte by byte without decoding, so it is right only for ASCII term names.
StringVector wideTerms(const std::vector<std::string>& terms) {
  StringVector names;
  for (const std::string& term : terms)
    names.push_back(WString(std::wstring(term.begin(), term.end())));
  return names;
}

void checkNumForecasts(int count) {
  if (count < 1) throwBadModelInput("The number of forecasts must be at least 1.");
}

void checkConfidenceLevel(double level) {
  // Both ends are excluded, and NaN fails the comparison and throws too.
  if (!(level > 0.0 && level < 1.0))
    throwBadModelInput("The confidence level must lie between 0 and 1.");
}

}  // namespace

// The run reads the members, because the parameters have been moved from by then. fittedForecasts_
// keeps the original count for reset().
Model::Model(ArimaFit fit, std::vector<double> series, int numForecasts)
    : fit_(std::move(fit)),
      series_(std::move(series)),
      fittedForecasts_(numForecasts),
      numForecasts_(numForecasts) {
  checkNumForecasts(numForecasts);
  ArimaRun run = runSeasonalArima(fit_.orders, fit_.coefficients, series_, numForecasts_);
  fitted_ = std::move(run.fitted);
  standardizedErrors_ = std::move(run.standardizedErrors);
  forecasts_ = std::move(run.forecasts);
}

// Replaces the forecasts alone; the fitted values and standardized errors stay as the constructor
// set them.
void Model::forecastFittedSeries() {
  forecasts_ = runSeasonalArima(fit_.orders, fit_.coefficients, series_, numForecasts_).forecasts;
}

// The check comes first so that a bad count leaves the model unchanged, and the store comes before
// the rerun because the rerun reads numForecasts_.
Model& Model::setNumForecasts(int count) {
  checkNumForecasts(count);
  numForecasts_ = count;
  forecastFittedSeries();
  return *this;
}

// Needs no rerun: the stored forecasts carry no interval, and the level is applied when forecast()
// builds its table.
Model& Model::setConfidenceLevel(double level) {
  checkConfidenceLevel(level);
  confidence_ = level;
  return *this;
}

void Model::reset() {
  confidence_ = 0.95;
  setNumForecasts(fittedForecasts_);
}

// Writes only the two adjustable forecast settings, not the fit, so the text cannot rebuild a
// model by itself.
WString Model::toKelvo() const {
  web::json::value settings = web::json::value::object(true);
  settings["numForecasts"] = web::json::value::number(numForecasts_);
  settings["confidenceLevel"] = web::json::value::number(confidence_);
  return serializedDocument(settings);
}

void Model::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  // Both locals start at the current values, so a setting that is not read keeps its value.
  int count = numForecasts_;
  double level = confidence_;
  settings.read(L"numForecasts", count);
  settings.read(L"confidenceLevel", level);
  checkConfidenceLevel(level);
  confidence_ = level;
  // An unchanged count skips the rerun over the whole series.
  if (count != numForecasts_) setNumForecasts(count);
}

// Reads the column with the same helper as Estimator::fit, so new series are taken in the way the
// fitted one was.
std::vector<double> Model::seriesOf(const DataFrame& series) const {
  return seriesColumnValues(series, "series");
}

// Applies the fitted coefficients to the given series without estimating again; the model's own
// series and stored forecasts are not touched.
DataFrame Model::forecast(const DataFrame& series) const {
  const ArimaRun run =
      runSeasonalArima(fit_.orders, fit_.coefficients, seriesOf(series), numForecasts_);
  return forecastTable(run.forecasts, run.forecastDeviations, confidence_);
}

DataFrame Model::forecast(const DataFrameColumn& series) const {
  return forecast(Smoothing::seriesFrame(series));
}

DataFrame Model::transform(const DataFrame& series) const {
  const std::vector<double> actual = seriesOf(series);
  // Zero forecasts are asked for because only the one-step fitted values go into the table.
  return residualTable(actual, runSeasonalArima(fit_.orders, fit_.coefficients, actual, 0).fitted);
}

DataFrame Model::transform(const DataFrameColumn& series) const {
  return transform(Smoothing::seriesFrame(series));
}

DataFrame Model::errorMeasures(const DataFrame& actual, const DataFrame& predicted) const {
  return errorMeasureTable(actual, predicted);
}

// The penalty counts the fitted terms. A log-likelihood of -100 with 3 terms gives 200 + 6 = 206.
double Model::getAIC() const {
  return -2.0 * fit_.logLikelihood + 2.0 * static_cast<double>(fit_.terms.size());
}

// Adds the small-sample correction: with 3 terms and 30 observations it is 24/26, about 0.92. It
// is meaningful only when the observations exceed the terms by more than one.
double Model::getAICC() const {
  const auto k = static_cast<double>(fit_.terms.size());
  return getAIC() + 2.0 * k * (k + 1.0) / (fit_.numObservations - k - 1.0);
}

// Here each term costs ln(n) instead of 2, so beyond 7 observations the penalty is heavier than in
// getAIC().
double Model::getBIC() const {
  return -2.0 * fit_.logLikelihood + static_cast<double>(fit_.terms.size()) *
                                         std::log(static_cast<double>(fit_.numObservations));
}

// Relies on terms, estimates and the covariance rows sharing one order. Standard errors are the
// roots of the covariance diagonal.
DataFrame Model::getCoefficientsInfo() const {
  std::vector<double> errors;
  std::vector<double> z;
  std::vector<double> p;
  for (std::size_t i = 0; i < fit_.terms.size(); ++i) {
    errors.push_back(std::sqrt(fit_.covariance[i][i]));
    z.push_back(fit_.estimates[i] / errors.back());
    // Two-sided p-value under the standard normal distribution: a z of 1.96 or -1.96 gives about
    // 0.05.
    p.push_back(std::erfc(std::abs(z.back()) / std::sqrt(2.0)));
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"term", wideTerms(fit_.terms)));
  frame.append(DataFrameColumn(L"coefficient", Vector(fit_.estimates)));
  frame.append(DataFrameColumn(L"standardError", Vector(std::move(errors))));
  frame.append(DataFrameColumn(L"zValue", Vector(std::move(z))));
  frame.append(DataFrameColumn(L"pValue", Vector(std::move(p))));
  return frame;
}

// Tests the standardized one-step errors for remaining autocorrelation. Statistics accumulate, so
// row k tests lags 1 to k together; a small p-value means the model has left structure in the
// errors.
DataFrame Model::getLjungBoxInfo() const {
  const std::vector<double>& e = standardizedErrors_;
  const auto n = static_cast<double>(e.size());
  // One fifth of the length, held within 1 and 10: 30 errors give 6 lags, 100 give 10 and 3 give
  // 1.
  const std::size_t lags = std::max<std::size_t>(1, std::min<std::size_t>(10, e.size() / 5));
  double mean = 0.0;
  for (double value : e) mean += value;
  mean /= n;
  double variance = 0.0;
  for (double value : e) variance += (value - mean) * (value - mean);
  std::vector<int> lagColumn;
  std::vector<double> statistics;
  std::vector<double> pValues;
  double q = 0.0;
  for (std::size_t k = 1; k <= lags && k < e.size(); ++k) {
    double covariance = 0.0;
    for (std::size_t t = 0; t + k < e.size(); ++t) covariance += (e[t] - mean) * (e[t + k] - mean);
    // Both are plain sums, so the common divisor n cancels and is left out.
    const double rho = covariance / variance;
    // With n = 30 and rho = 0.2 at lag 1, this adds 30 * 32 * 0.04 / 29, about 1.32.
    q += n * (n + 2.0) * rho * rho / (n - static_cast<double>(k));
    lagColumn.push_back(static_cast<int>(k));
    statistics.push_back(q);
    pValues.push_back(kelvo::chiSquareCdfUpper(static_cast<double>(k), q));
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"lag", IntVector(std::move(lagColumn))));
  frame.append(DataFrameColumn(L"statistic", Vector(std::move(statistics))));
  frame.append(DataFrameColumn(L"pValue", Vector(std::move(pValues))));
  return frame;
}

DataFrame Model::getVarCovarMatrix() const {
  const StringVector terms = wideTerms(fit_.terms);
  DataFrame frame;
  frame.append(DataFrameColumn(L"term", terms));
  for (std::size_t j = 0; j < terms.size(); ++j) {
    std::vector<double> column;
    // Column j collects entry j of every row, so rows and columns both follow the order of the
    // terms.
    for (const auto& row : fit_.covariance) column.push_back(row[j]);
    frame.append(DataFrameColumn(terms[j], Vector(std::move(column))));
  }
  return frame;
}

DataFrameVector Model::toDataFrameVector() const {
  DataFrame coefficients = getCoefficientsInfo();
  coefficients.setName(L"coefficients");
  DataFrame statistics;
  statistics.append(DataFrameColumn(L"logLikelihood", Vector{getLogLikelihood()}));
  statistics.append(DataFrameColumn(L"AIC", Vector{getAIC()}));
  statistics.append(DataFrameColumn(L"AICC", Vector{getAICC()}));
  statistics.append(DataFrameColumn(L"BIC", Vector{getBIC()}));
  statistics.append(DataFrameColumn(L"variance", Vector{getVariance()}));
  statistics.append(DataFrameColumn(L"numIterations", IntVector{getNumIterations()}));
  statistics.setName(L"statistics");
  DataFrame ljungBox = getLjungBoxInfo();
  ljungBox.setName(L"ljungBox");
  DataFrameVector frames;
  frames.push_back(std::move(coefficients));
  frames.push_back(std::move(statistics));
  frames.push_back(std::move(ljungBox));
  return frames;
}

WString Model::modelJSON() const {
  web::json::value document = modelDocument(
      Kelvo::ModelType::TIME_SERIES, Kelvo::ModelAlgorithm::ARIMA, getName(), getModelName(), {});
  web::json::value orders = web::json::value::object(true);
  orders["autoRegressiveOrder"] = web::json::value::number(fit_.orders.p);
  orders["difference"] = web::json::value::number(fit_.orders.d);
  orders["movingAverageOrder"] = web::json::value::number(fit_.orders.q);
  orders["seasonalAutoRegressiveOrder"] = web::json::value::number(fit_.orders.seasonalP);
  orders["seasonalDifference"] = web::json::value::number(fit_.orders.seasonalD);
  orders["seasonalMovingAverageOrder"] = web::json::value::number(fit_.orders.seasonalQ);
  orders["period"] = web::json::value::number(fit_.orders.period);
  document["orders"] = orders;
  web::json::value parameters = web::json::value::object(true);
  // Estimates are keyed by term name, so the names must be unique or a later one would overwrite
  // an earlier one.
  for (std::size_t i = 0; i < fit_.terms.size(); ++i)
    parameters[fit_.terms[i]] = web::json::value::number(fit_.estimates[i]);
  document["parameters"] = parameters;
  document["logLikelihood"] = web::json::value::number(fit_.logLikelihood);
  document["fittedValues"] = jsonNumbers(fitted_);
  document["forecasts"] = jsonNumbers(forecasts_);
  return serializedDocument(document);
}

WString Model::modelPMML() const {
  const ArimaOrders& orders = fit_.orders;
  const ArimaCoefficients& c = fit_.coefficients;
  // The last count one-step errors of the fitted series, oldest first.
  const auto lastErrors = [this](std::size_t count) {
    // A series shorter than the count yields all its errors, and the cap keeps the unsigned start
    // index below from wrapping. For 100 values and a count of 2, the errors at 98 and 99 are
    // taken.
    count = std::min(count, series_.size());
    std::vector<double> errors;
    for (std::size_t t = series_.size() - count; t < series_.size(); ++t)
      errors.push_back(series_[t] - fitted_[t]);
    return errors;
  };
  PmmlArima arima;
  arima.constantTerm = c.intercept();
  arima.rmse = std::sqrt(c.variance);
  arima.p = orders.p;
  arima.d = orders.d;
  arima.q = orders.q;
  arima.seasonalP = orders.seasonalP;
  arima.seasonalD = orders.seasonalD;
  arima.seasonalQ = orders.seasonalQ;
  arima.period = orders.period;
  arima.ar = c.ar;
  arima.ma = c.ma;
  arima.seasonalAr = c.seasonalAr;
  arima.seasonalMa = c.seasonalMa;
  arima.residuals = lastErrors(static_cast<std::size_t>(orders.q));
  // Seasonal terms reach back whole periods: a seasonal order of 1 with period 12 needs the last
  // 12 errors.
  arima.seasonalResiduals = lastErrors(static_cast<std::size_t>(orders.seasonalQ * orders.period));
  // The document gets a pointer to the local arima, which therefore has to live until this call
  // returns.
  return timeSeriesPmml(
      {getModelName(), Kelvo::ModelAlgorithm::ARIMA, series_, &arima, nullptr, forecasts_});
}

std::shared_ptr<Forecastable> Estimator::fit(const DataFrame& X) const {
  std::vector<double> series = seriesColumnValues(X, "series");
  const ArimaOrders orders{p_, d_, q_, seasonalP_, seasonalD_, seasonalQ_, period_};
  // The fit must come before the next line, which moves the series into the model.
  ArimaFit fitted = fitSeasonalArima(series, orders, maxIterations_);
  auto model = std::make_shared<Model>(std::move(fitted), std::move(series), numForecasts_);
  model->setName(getName());
  return model;
}

// The cast to the const interface selects the shared fit; a plain fit(X) would pick this overload
// again and recurse without end. The downcast holds because that fit creates a Model, and the copy
// is made before the temporary pointer releases it.
Model Estimator::fit(const DataFrame& X) {
  return static_cast<const Model&>(*static_cast<const Estimatable&>(*this).fit(X));
}

Model Estimator::fit(const DataFrameColumn& series) const {
  return static_cast<const Model&>(
      *static_cast<const Estimatable&>(*this).fit(Smoothing::seriesFrame(series)));
}

int Estimator::checkedOrder(const char* name, int value) {
  if (value < 0) throwBadModelInput(std::string("The setting ") + name + " must not be negative.");
  return value;
}

// The values are all integers, so the text can be joined without escaping. The keys must stay
// those that fromKelvoString reads.
WString Estimator::toKelvo() const {
  return L"{\"autoRegressiveOrder\":" + std::to_wstring(p_) + L",\"difference\":" +
         std::to_wstring(d_) + L",\"movingAverageOrder\":" + std::to_wstring(q_) +
         L",\"seasonalAutoRegressiveOrder\":" + std::to_wstring(seasonalP_) +
         L",\"seasonalDifference\":" + std::to_wstring(seasonalD_) +
         L",\"seasonalMovingAverageOrder\":" + std::to_wstring(seasonalQ_) + L",\"period\":" +
         std::to_wstring(period_) + L",\"maxNumIteration\":" + std::to_wstring(maxIterations_) +
         L",\"numForecasts\":" + std::to_wstring(numForecasts_) + L"}";
}

void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  settings.readAtLeast(L"autoRegressiveOrder", 0, p_);
  settings.readAtLeast(L"difference", 0, d_);
  settings.readAtLeast(L"movingAverageOrder", 0, q_);
  settings.readAtLeast(L"seasonalAutoRegressiveOrder", 0, seasonalP_);
  settings.readAtLeast(L"seasonalDifference", 0, seasonalD_);
  settings.readAtLeast(L"seasonalMovingAverageOrder", 0, seasonalQ_);
  settings.readAtLeast(L"period", 0, period_);
  // A model names it "maxNumIterations"; the library's documents store
  // "maxNumIteration".
  settings.readAtLeast(L"maxNumIteration", 0, maxIterations_);
  // Both names fill the same member, so when a text has both, the one read here takes effect.
  settings.readAtLeast(L"maxNumIterations", 0, maxIterations_);
  settings.readAtLeast(L"numForecasts", 1, numForecasts_);
}

DataFrame Estimator::autocovariance(const DataFrame& series, int numLags, int differenceOrder) {
  return lagTable(L"autocovariance", 0, autocovariances(series, numLags, differenceOrder));
}

DataFrame Estimator::autocorrelation(const DataFrame& series, int numLags, int differenceOrder) {
  std::vector<double> rho = autocovariances(series, numLags, differenceOrder);
  // Copied first because the loop overwrites rho[0], turning it into 1.
  const double variance = rho[0];
  for (double& value : rho) value /= variance;
  return lagTable(L"autocorrelation", 0, std::move(rho));
}

DataFrame Estimator::partialAutocorrelation(const DataFrame& series, int numLags,
                                            int differenceOrder) {
  const std::vector<double> gamma = autocovariances(series, numLags, differenceOrder);
  // Durbin-Levinson: phi holds the coefficients of the order-k fit.
  std::vector<double> phi;
  std::vector<double> partial;
  // The prediction error variance of the fit so far; with no coefficients it is the variance of
  // the series.
  double error = gamma[0];
  for (std::size_t k = 1; k < gamma.size(); ++k) {
    // What is left of gamma(k) once the order k-1 fit has explained its share. For {1, 2, 3, 4} at
    // lag 2 this is -0.375 - 0.25 * 0.3125 = -0.453, and divided by the error 1.172 it gives about
    // -0.387.
    double numerator = gamma[k];
    for (std::size_t j = 1; j < k; ++j) numerator -= phi[j - 1] * gamma[k - j];
    const double reflection = numerator / error;
    // A separate vector is needed because each new coefficient combines two old ones from opposite
    // ends of phi.
    std::vector<double> next(k);
    for (std::size_t j = 1; j < k; ++j) next[j - 1] = phi[j - 1] - reflection * phi[k - j - 1];
    next[k - 1] = reflection;
    phi = std::move(next);
    // Must follow the division above, which needs the error of the order k-1 fit.
    error *= 1.0 - reflection * reflection;
    partial.push_back(reflection);
  }
  return lagTable(L"partialAutocorrelation", 1, std::move(partial));
}

// Ordinary differences are taken first, then seasonal ones. The result is shorter by order +
// seasonalOrder * period: 24 values with orders 1 and 1 and period 12 leave 11. The column keeps
// its name.
DataFrame Estimator::difference(const DataFrame& series, int order, int seasonalOrder, int period) {
  if (order < 0 || seasonalOrder < 0)
    throwBadModelInput("The difference orders must not be negative.");
  if (seasonalOrder > 0 && period < 1)
    throwBadModelInput("Seasonal differences need a period of at least 1.");
  std::vector<double> values = differenced(seriesValues(series), order, 1);
  values =
      differenced(std::move(values), seasonalOrder, static_cast<std::size_t>(std::max(period, 1)));
  DataFrame frame;
  frame.append(DataFrameColumn(series.getColNames()[0], Vector(std::move(values))));
  return frame;
}

// A period of 0 is accepted here because no seasonal pass is asked for.
DataFrame Estimator::difference(const DataFrame& series, int order) {
  return difference(series, order, 0, 0);
}

// The column forms from here on wrap the column in a one-column frame, so checks and results are
// those of the frame forms.
DataFrame Estimator::autocovariance(const DataFrameColumn& series, int numLags,
                                    int differenceOrder) {
  return autocovariance(Smoothing::seriesFrame(series), numLags, differenceOrder);
}

DataFrame Estimator::autocorrelation(const DataFrameColumn& series, int numLags,
                                     int differenceOrder) {
  return autocorrelation(Smoothing::seriesFrame(series), numLags, differenceOrder);
}

DataFrame Estimator::partialAutocorrelation(const DataFrameColumn& series, int numLags,
                                            int differenceOrder) {
  return partialAutocorrelation(Smoothing::seriesFrame(series), numLags, differenceOrder);
}

DataFrame Estimator::difference(const DataFrameColumn& series, int order, int seasonalOrder,
                                int period) {
  return difference(Smoothing::seriesFrame(series), order, seasonalOrder, period);
}

DataFrame Estimator::difference(const DataFrameColumn& series, int order) {
  return difference(Smoothing::seriesFrame(series), order, 0, 0);
}

}  // namespace Vexaro::TimeSeries
