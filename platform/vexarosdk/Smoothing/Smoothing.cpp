/*
 * Smooths a series with exponential, Holt, moving average or Holt-Winters recursions and wraps the
 * outcome as models and estimators. An estimator's fit takes the series from a frame, takes the
 * weights from its own settings or from the ETS engine, and hands both to fittedSmoothingModel,
 * which runs smoothedSeries and builds the Model. smoothedSeries is the shared core: it picks the
 * recursion by algorithm name and reads its weights from a list of named parameters. A fitted
 * Model keeps the parameters and the training series but not the final level, trend or seasons, so
 * transform, forecast and modelPMML run the recursion again from the first value. Settings travel
 * as JSON text through toKelvo and fromKelvoString.
 */
#include "platform/vexarosdk/Smoothing/Smoothing.h"

#include "kelvomod/numeric/forecast/EtsForecast.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/FitSteps.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/Smoothing/ForecastTables.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Vexaro::Smoothing {
namespace {

void checkLength(const std::vector<double>& series, std::size_t minimum) {
  if (series.size() < minimum) {
    throwBadModelInput("The series needs at least " + std::to_string(minimum) + " values.");
  }
}

// Takes only the first column of X. The emptiness test has to come first, because column 0 is
// addressed right after it.
std::vector<double> seriesOf(const DataFrame& X, std::size_t minimum) {
  if (X.getNumCols() == 0 || X.empty()) throwBadModelInput("The series to smooth is empty.");
  std::vector<double> series = numericValues(X(Util::all, std::size_t{0}), "series");
  checkLength(series, minimum);
  return series;
}

// Linear search by name; the first match wins. An absent name gives 0, which smoothedSeries turns
// into an error for "movingAverageOrder" and "period" through their minimum checks, but which
// counts as a valid weight of 0 for the smoothing parameters.
double namedParameter(const SmoothingParameters& parameters, const char* name) {
  for (const auto& [key, value] : parameters) {
    if (key == name) return value;
  }
  return 0.0;
}

// The parameters the engine fits to the series (period 0: no season).
kelvo::EtsModel fittedEtsModel(const std::vector<double>& series, int period) {
  // The engine wants a time for each value, so the series gets 1, 2, ..., n and the single
  // forecast target is n + 1. For 5 values the timeline is 1 to 5 and the target 6.
  std::vector<double> timeline(series.size());
  std::iota(timeline.begin(), timeline.end(), 1.0);
  kelvo::EtsModel fitted;
  const double target = static_cast<double>(series.size() + 1);
  // Passes the engine's trial counter on as fit progress; it has no influence on the parameters
  // found.
  const auto step = [](int trial, int trials) {
    fitStep("trial", static_cast<std::size_t>(trial), static_cast<std::size_t>(trials));
  };
  if (kelvo::fitEtsModel({&target, 1}, series, timeline, period, fitted, step) != kelvo::kEtsOk) {
    throwBadModelInput("The smoothing parameters cannot be fitted to this series.");
  }
  return fitted;
}

// Simple exponential smoothing. The level starts at the first value, and each fitted value is the
// level before its own observation is mixed in. For 10, 20 with alpha 0.5 the fitted values are
// 10, 10, the final level is 15, and every forecast is that 15.
SmoothedSeries exponentialSeries(const std::vector<double>& series, double alpha,
                                 int numForecasts) {
  // series[0] is read next, so an empty series has to be stopped here.
  checkLength(series, 1);
  double level = series[0];
  SmoothedSeries result;
  for (double value : series) {
    result.fitted.push_back(level);
    level = alpha * value + (1.0 - alpha) * level;
  }
  result.forecasts.assign(static_cast<std::size_t>(numForecasts), level);
  result.level = level;
  return result;
}

// Trailing mean whose window ends at t and includes the value at t, so the fitted values are not
// one-step predictions as in the exponential recursions. The forecasts repeat the last mean.
SmoothedSeries movingAverageSeries(const std::vector<double>& series, int order, int numForecasts) {
  if (order < 1) throwBadModelInput("The moving average needs a window of at least 1.");
  checkLength(series, static_cast<std::size_t>(order));
  const auto window = static_cast<std::ptrdiff_t>(order);
  SmoothedSeries result;
  for (std::size_t t = 0; t < series.size(); ++t) {
    const std::ptrdiff_t end = static_cast<std::ptrdiff_t>(t) + 1;
    // The window is cut short at the start of the series. With order 3 and values 3, 6, 9, 12 the
    // means are 3, 4.5, 6 and 9, and dividing by end - begin instead of the order keeps the first
    // two right.
    const std::ptrdiff_t begin = std::max<std::ptrdiff_t>(0, end - window);
    result.fitted.push_back(std::accumulate(series.begin() + begin, series.begin() + end, 0.0) /
                            static_cast<double>(end - begin));
  }
  // back() needs at least one fitted value, which the checks order >= 1 and size >= order
  // guarantee.
  result.forecasts.assign(static_cast<std::size_t>(numForecasts), result.fitted.back());
  result.level = result.fitted.back();
  return result;
}

// Both bounds are allowed. The test is written as a negated range so that NaN, which fails every
// comparison, is rejected as well.
void checkSmoothingParameter(const wchar_t* name, double value) {
  if (!(value >= 0.0 && value <= 1.0))
    throwBadModelInput("The parameter " + quoted(name) + " must lie between 0 and 1.");
}

web::json::value parametersDocument(const SmoothingParameters& values) {
  // The true argument makes the JSON object keep its keys in the order they were added, so the
  // parameters are written in the order of the list.
  web::json::value parameters = web::json::value::object(true);
  for (const auto& [name, value] : values) parameters[name] = web::json::value::number(value);
  return parameters;
}

// Holt's recursions from level l and trend b after the first value.
SmoothedSeries holtSeries(const std::vector<double>& series, double alpha, double beta,
                          int numForecasts) {
  // The starting trend is the difference of the first two values, hence the minimum of 2.
  checkLength(series, 2);
  double level = series[0];
  double trend = series[1] - series[0];
  SmoothedSeries result;
  result.fitted.push_back(series[0]);
  for (std::size_t t = 1; t < series.size(); ++t) {
    // The prediction is stored before the level and trend see series[t]. For 10, 12, 15 with both
    // weights 0.5, the start is level 10 and trend 2; t = 1 predicts 12 and leaves both on course
    // at 12 and 2; t = 2 predicts 14 and moves them to 14.5 and 2.25, so the forecasts run 16.75,
    // 19, ...
    result.fitted.push_back(level + trend);
    // The trend update needs the step between the old and the new level, so the old one is saved
    // before it is overwritten.
    const double previous = level;
    level = alpha * series[t] + (1.0 - alpha) * (level + trend);
    trend = beta * (level - previous) + (1.0 - beta) * trend;
  }
  for (int h = 1; h <= numForecasts; ++h) result.forecasts.push_back(level + h * trend);
  result.level = level;
  result.trend = trend;
  return result;
}

// Holt-Winters with a starting state taken from the first season, then one update per later value.
// The seasons vector grows by one index per value, so seasons[t] belongs to time t and the index
// for time t is found one period back.
SmoothedSeries holtWintersSeries(const std::vector<double>& series, double alpha, double beta,
                                 double gamma, int period, bool withTrend, bool multiplicative,
                                 int numForecasts) {
  if (period < 2) throwBadModelInput("Holt-Winters smoothing needs a \"period\" of at least 2.");
  const auto m = static_cast<std::size_t>(period);
  // With a trend the start compares the means of the first two seasons, so both must be complete;
  // without one a full season and one more value are enough. A period of 12 needs 24 or 13 values.
  checkLength(series, withTrend ? 2 * m : m + 1);
  // The starting level and indices of the multiplicative form are used as divisors, and positive
  // values keep them all above zero.
  if (multiplicative &&
      std::any_of(series.begin(), series.end(), [](double v) { return v <= 0.0; })) {
    throwBadModelInput("Multiplicative seasons need a series of positive values.");
  }
  const auto seasonMean = [&](std::size_t first) {
    return std::accumulate(series.begin() + static_cast<std::ptrdiff_t>(first),
                           series.begin() + static_cast<std::ptrdiff_t>(first + m), 0.0) /
           static_cast<double>(m);
  };
  double level = seasonMean(0);
  // The two season means lie m steps apart, so their difference is divided by m to get the slope
  // per step. For 10, 14, 12, 16 with period 2 the means are 12 and 14 and the trend is 1. Without
  // a trend this is 0, and since smoothedSeries then passes beta 0 it stays 0 through the loop.
  double trend = withTrend ? (seasonMean(m) - level) / static_cast<double>(m) : 0.0;
  std::vector<double> seasons;
  // One starting index for each place in the season, relative to the first season's mean. With 10,
  // 14 and mean 12 they are -2 and 2 when additive, about 0.83 and 1.17 when multiplicative.
  for (std::size_t t = 0; t < m; ++t)
    seasons.push_back(multiplicative ? series[t] / level : series[t] - level);
  const auto seasonal = [&](double base, double index) {
    return multiplicative ? base * index : base + index;
  };
  const auto deseasoned = [&](double value, double index) {
    return multiplicative ? value / index : value - index;
  };
  SmoothedSeries result;
  // The first season served to set up the state, so it has no prediction of its own; its values
  // stand in as fitted, give zero errors, and keep fitted as long as the series.
  result.fitted.assign(series.begin(), series.begin() + static_cast<std::ptrdiff_t>(m));
  for (std::size_t t = m; t < series.size(); ++t) {
    // At step t the vector holds exactly t indices, so t - m is always in range. In the additive
    // example above, t = 2 uses index -2 and predicts 12 + 1 - 2 = 11.
    const double index = seasons[t - m];
    result.fitted.push_back(seasonal(level + trend, index));
    const double previous = level;
    level = alpha * deseasoned(series[t], index) + (1.0 - alpha) * (level + trend);
    trend = beta * (level - previous) + (1.0 - beta) * trend;
    // deseasoned is used here with the new level in place of an index: taking the level out of the
    // value leaves the season. The level therefore has to be updated before this line.
    seasons.push_back(gamma * deseasoned(series[t], level) + (1.0 - gamma) * index);
  }
  // The last m indices are the newest for each place in the season. The first of them belongs to
  // the time one period before the first forecast, so h = 1 starts there and the remainder wraps
  // round: with m = 4, h = 5 uses the same index as h = 1.
  const std::size_t lastSeason = seasons.size() - m;
  for (int h = 1; h <= numForecasts; ++h) {
    const double index = seasons[lastSeason + static_cast<std::size_t>(h - 1) % m];
    result.forecasts.push_back(seasonal(level + h * trend, index));
  }
  result.level = level;
  result.trend = trend;
  result.seasons.assign(seasons.begin() + static_cast<std::ptrdiff_t>(lastSeason), seasons.end());
  return result;
}

// The model of an estimator's fit, named after it.
std::shared_ptr<Model> fittedSmoothingModel(const WString& algorithm,
                                            const std::vector<double>& series,
                                            SmoothingParameters parameters, int numForecasts,
                                            const WString& name) {
  // The run only reads the parameters, so it must come before they are moved into the model.
  SmoothedSeries smoothed = smoothedSeries(algorithm, parameters, series, numForecasts);
  auto model =
      std::make_shared<Model>(algorithm, std::move(smoothed.fitted), std::move(smoothed.forecasts),
                              std::move(parameters), series);
  model->setName(name);
  return model;
}

}  // namespace

// Runs one algorithm over a series. In each branch the result has one fitted value per
// observation, and an empty series is refused; forecast and modelPMML rely on both when they
// compare the values one by one and divide by the length.
SmoothedSeries smoothedSeries(const WString& algorithm, const SmoothingParameters& parameters,
                              const std::vector<double>& series, int numForecasts) {
  using A = Kelvo::ModelAlgorithm;
  const auto value = [&](const char* name) { return namedParameter(parameters, name); };
  const std::pair<const char*, const wchar_t*> weights[] = {
      {"levelParam", L"levelParam"},
      {"trendParam", L"trendParam"},
      {"seasonalityParam", L"seasonalityParam"}};
  // Checks each weight that is present in the list, even one the chosen algorithm does not use.
  // Absent weights are not reported.
  for (const auto& [name, wideName] : weights) {
    for (const auto& [given, number] : parameters)
      if (given == name) checkSmoothingParameter(wideName, number);
  }
  if (algorithm == A::EXPONENTIAL)
    return exponentialSeries(series, value("levelParam"), numForecasts);
  if (algorithm == A::DOUBLE_EXPONENTIAL) {
    return holtSeries(series, value("levelParam"), value("trendParam"), numForecasts);
  }
  if (algorithm == A::MOVING_AVERAGE) {
    return movingAverageSeries(series, static_cast<int>(value("movingAverageOrder")), numForecasts);
  }
  // Any algorithm not matched above runs as Holt-Winters. Only ADD_HOLT_WINTERS has additive
  // seasons, so NO_TREND_HOLT_WINTERS is multiplicative too and needs positive values.
  const bool withTrend = algorithm != A::NO_TREND_HOLT_WINTERS;
  const bool multiplicative = algorithm != A::ADD_HOLT_WINTERS;
  return holtWintersSeries(series, value("levelParam"), withTrend ? value("trendParam") : 0.0,
                           value("seasonalityParam"), static_cast<int>(value("period")), withTrend,
                           multiplicative, numForecasts);
}

DataFrame seriesFrame(const DataFrameColumn& series) {
  DataFrame frame;
  frame.append(series);
  return frame;
}

// numForecasts_ is computed from the member forecasts_, not from the argument, which has been
// moved from by then. Members are initialised in the order of their declaration, so forecasts_
// must stay declared ahead of numForecasts_.
Model::Model(WString algorithm, std::vector<double> fitted, std::vector<double> forecasts,
             SmoothingParameters parameters, std::vector<double> series)
    : algorithm_(std::move(algorithm)),
      series_(std::move(series)),
      fitted_(std::move(fitted)),
      forecasts_(std::move(forecasts)),
      parameters_(std::move(parameters)),
      numForecasts_(std::max<int>(1, static_cast<int>(forecasts_.size()))) {}

// A model with parameters but no training series; modelPMML takes its base-class path for it.
Model::Model(WString algorithm, SmoothingParameters parameters)
    : algorithm_(std::move(algorithm)), parameters_(std::move(parameters)), numForecasts_(1) {}

double Model::parameter(const char* name) const { return namedParameter(parameters_, name); }

void Model::storeNumForecasts(int count) {
  if (count < 1) throwBadModelInput("The number of forecasts must be at least 1.");
  numForecasts_ = count;
}

// Unlike the smoothing weights, both ends are excluded, and NaN is refused as well.
void Model::storeConfidenceLevel(double level) {
  if (!(level > 0.0 && level < 1.0))
    throwBadModelInput("The confidence level must lie between 0 and 1.");
  confidence_ = level;
}

// Goes back to the horizon of the fit: a model built with 12 forecasts returns to 12, one without
// any to 1.
void Model::reset() {
  numForecasts_ = std::max<int>(1, static_cast<int>(forecasts_.size()));
  confidence_ = 0.95;
}

DataFrame Model::toDataFrame() const { return settingsFrame(toKelvo()); }

DataFrame Model::transform(const DataFrameColumn& series) const {
  return transform(seriesFrame(series));
}

// Smooths the given series from its own first value with the stored parameters; nothing of the
// training series' state is carried over. Only the fitted values are used, so the horizon of 1 is
// a mere placeholder.
DataFrame Model::transform(const DataFrame& series) const {
  const std::vector<double> actual = TimeSeries::seriesColumnValues(series, "series");
  return TimeSeries::residualTable(actual,
                                   smoothedSeries(algorithm_, parameters_, actual, 1).fitted);
}

DataFrame Model::forecast(const DataFrameColumn& series) const {
  return forecast(seriesFrame(series));
}

// Forecasts from the end of the given series, not of the training series. The spread is the root
// mean square of the fitted errors, and it grows with the square root of the horizon: a spread of
// 2 gives a deviation of 2 at h = 1 and 4 at h = 4.
DataFrame Model::forecast(const DataFrame& series) const {
  const std::vector<double> actual = TimeSeries::seriesColumnValues(series, "series");
  const SmoothedSeries smoothed = smoothedSeries(algorithm_, parameters_, actual, numForecasts_);
  double squares = 0.0;
  for (std::size_t t = 0; t < actual.size(); ++t)
    squares += std::pow(actual[t] - smoothed.fitted[t], 2);
  const double spread = std::sqrt(squares / static_cast<double>(actual.size()));
  std::vector<double> deviations;
  for (std::size_t h = 1; h <= smoothed.forecasts.size(); ++h)
    deviations.push_back(spread * std::sqrt(static_cast<double>(h)));
  return TimeSeries::forecastTable(smoothed.forecasts, deviations, confidence_);
}

// Tries a whole transform and drops its table, so a series is judged by the same length and sign
// rules that smoothing applies.
bool Model::isValid(const DataFrameColumn& series) const {
  return succeeds([&] { transform(series); });
}

DataFrame Model::errorMeasures(const DataFrame& actual, const DataFrame& predicted) const {
  return TimeSeries::errorMeasureTable(actual, predicted);
}

Model SmoothingEstimator::fittedModel(const DataFrame& X) const {
  // The call goes through the Estimatable interface to obtain the shared pointer. The downcast
  // after it is unchecked and holds because the fit methods here return what fittedSmoothingModel
  // makes; a fit returning another Forecastable would break it. The model is returned by value, so
  // it outlives the pointer.
  const std::shared_ptr<TimeSeries::Forecastable> fitted =
      static_cast<const TimeSeries::Estimatable&>(*this).fit(X);
  return static_cast<const Model&>(*fitted);
}

double SmoothingEstimator::checkedParameter(const wchar_t* name, double value) {
  checkSmoothingParameter(name, value);
  return value;
}

// Writes the fitted values and forecasts stored at construction; a later storeNumForecasts does
// not change them.
WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::TIME_SERIES, algorithm_, getName(), getModelName(), {});
  document["parameters"] = parametersDocument(parameters_);
  document["fittedValues"] = jsonNumbers(fitted_);
  document["forecasts"] = jsonNumbers(forecasts_);
  return serializedDocument(document);
}

// Replays the training series to recover the final level, trend and seasons, which the model does
// not store, and takes the root mean square error from the same run.
WString Model::modelPMML() const {
  if (series_.empty()) return PMML::Exportable::modelPMML();
  const SmoothedSeries smoothed = smoothedSeries(algorithm_, parameters_, series_, 1);
  double squares = 0.0;
  for (std::size_t t = 0; t < series_.size(); ++t)
    squares += std::pow(series_[t] - smoothed.fitted[t], 2);
  using A = Kelvo::ModelAlgorithm;
  PmmlSmoothing states;
  states.rmse = std::sqrt(squares / static_cast<double>(series_.size()));
  states.hasAlpha = algorithm_ != A::MOVING_AVERAGE;
  states.alpha = parameter("levelParam");
  states.level = smoothed.level;
  states.hasTrend = algorithm_ != A::EXPONENTIAL && algorithm_ != A::MOVING_AVERAGE &&
                    algorithm_ != A::NO_TREND_HOLT_WINTERS;
  // The letters shift against the recursions above: here gamma is the trend weight and delta the
  // seasonal weight, while holtWintersSeries calls them beta and gamma.
  states.gamma = parameter("trendParam");
  states.trend = smoothed.trend;
  // Only the Holt-Winters recursion fills seasons, so the other algorithms leave the seasonality
  // unset.
  if (!smoothed.seasons.empty())
    states.seasonality = algorithm_ == A::ADD_HOLT_WINTERS ? "additive" : "multiplicative";
  states.delta = parameter("seasonalityParam");
  states.seasons = smoothed.seasons;
  if (algorithm_ == A::MOVING_AVERAGE)
    states.movingAverageOrder = static_cast<int>(parameter("movingAverageOrder"));
  return timeSeriesPmml({getModelName(), algorithm_, series_, nullptr, &states, forecasts_});
}

WString Model::toKelvo() const { return serializedDocument(parametersDocument(parameters_)); }

namespace Exponential {

Model::Model() : Smoothing::Model(Kelvo::ModelAlgorithm::EXPONENTIAL, {{"levelParam", 0.5}}) {}

// Optimising asks for at least 2 values, a given weight for 1. The weight found goes into the
// model only; level_ keeps its setting, so fitting again with another series starts from the same
// estimator.
std::shared_ptr<TimeSeries::Forecastable> Estimator::fit(const DataFrame& X) const {
  const std::vector<double> series = seriesOf(X, optimize_ ? 2 : 1);
  const double alpha = optimize_ ? fittedEtsModel(series, 0).alpha : level_;
  return fittedSmoothingModel(Kelvo::ModelAlgorithm::EXPONENTIAL, series, {{"levelParam", alpha}},
                              numForecasts_, getName());
}

WString Estimator::toKelvo() const {
  return L"{\"levelParam\":" + std::to_wstring(level_) + L",\"optimize\":" +
         (optimize_ ? L"true" : L"false") + L",\"numForecasts\":" + std::to_wstring(numForecasts_) +
         L"}";
}

void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  settings.read(L"levelParam", level_);
  checkSmoothingParameter(L"levelParam", level_);
  settings.read(L"optimize", optimize_);
  settings.readAtLeast(L"numForecasts", 1, numForecasts_);
}

}  // namespace Exponential

namespace DoubleExponential {

Model::Model()
    : Smoothing::Model(Kelvo::ModelAlgorithm::DOUBLE_EXPONENTIAL,
                       {{"levelParam", 0.5}, {"trendParam", 0.5}}) {}

// Both weights come from one engine fit without a season, or both from the settings; they are not
// mixed.
std::shared_ptr<TimeSeries::Forecastable> Estimator::fit(const DataFrame& X) const {
  const std::vector<double> series = seriesOf(X, 2);
  double alpha = level_;
  double beta = trend_;
  if (optimize_) {
    const kelvo::EtsModel fitted = fittedEtsModel(series, 0);
    alpha = fitted.alpha;
    beta = fitted.beta;
  }
  return fittedSmoothingModel(Kelvo::ModelAlgorithm::DOUBLE_EXPONENTIAL, series,
                              {{"levelParam", alpha}, {"trendParam", beta}}, numForecasts_,
                              getName());
}

WString Estimator::toKelvo() const {
  return L"{\"levelParam\":" + std::to_wstring(level_) + L",\"trendParam\":" +
         std::to_wstring(trend_) + L",\"optimize\":" + (optimize_ ? L"true" : L"false") +
         L",\"numForecasts\":" + std::to_wstring(numForecasts_) + L"}";
}

void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  settings.read(L"levelParam", level_);
  checkSmoothingParameter(L"levelParam", level_);
  settings.read(L"trendParam", trend_);
  checkSmoothingParameter(L"trendParam", trend_);
  settings.read(L"optimize", optimize_);
  settings.readAtLeast(L"numForecasts", 1, numForecasts_);
}

}  // namespace DoubleExponential

namespace MovingAverage {

Model::Model()
    : Smoothing::Model(Kelvo::ModelAlgorithm::MOVING_AVERAGE, {{"movingAverageOrder", 3}}) {}

// There is nothing to optimise, so the order is used as set. The minimum of 1 here only rules out
// an empty series; movingAverageSeries then asks for a full window.
std::shared_ptr<TimeSeries::Forecastable> Estimator::fit(const DataFrame& X) const {
  return fittedSmoothingModel(Kelvo::ModelAlgorithm::MOVING_AVERAGE, seriesOf(X, 1),
                              {{"movingAverageOrder", order_}}, numForecasts_, getName());
}

Estimator& Estimator::setInterval(int order) {
  if (order < 1) throwBadModelInput("The moving average needs a window of at least 1.");
  order_ = order;
  return *this;
}

WString Estimator::toKelvo() const {
  return L"{\"movingAverageOrder\":" + std::to_wstring(order_) + L",\"numForecasts\":" +
         std::to_wstring(numForecasts_) + L"}";
}

void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  settings.readAtLeast(L"movingAverageOrder", 1, order_);
  settings.readAtLeast(L"numForecasts", 1, numForecasts_);
}

}  // namespace MovingAverage

// withTrend must agree with the algorithm, because smoothedSeries works out the trend from the
// algorithm name alone while fit uses this flag to decide whether to store "trendParam".
HoltWintersEstimator::HoltWintersEstimator(const WString& algorithm, bool withTrend)
    : algorithm_(algorithm), withTrend_(withTrend) {}

std::shared_ptr<TimeSeries::Forecastable> HoltWintersEstimator::fit(const DataFrame& X) const {
  if (period_ < 2) throwBadModelInput("Holt-Winters smoothing needs a \"period\" of at least 2.");
  // The minimum of 1 only rules out an empty series; the length needed for the period is checked
  // later in holtWintersSeries.
  const std::vector<double> series = seriesOf(X, 1);
  double alpha = level_;
  double beta = withTrend_ ? trend_ : 0.0;
  double gamma = seasonality_;
  if (optimize_) {
    const kelvo::EtsModel fitted = fittedEtsModel(series, period_);
    alpha = fitted.alpha;
    beta = fitted.beta;
    gamma = fitted.gamma;
  }
  SmoothingParameters parameters{{"levelParam", alpha}};
  // Without a trend the parameter is left out altogether, so the model's settings do not show a
  // weight that has no effect.
  if (withTrend_) parameters.emplace_back("trendParam", beta);
  parameters.emplace_back("seasonalityParam", gamma);
  // The period travels in the same list as the weights and is turned back into an int by
  // smoothedSeries.
  parameters.emplace_back("period", period_);
  return fittedSmoothingModel(algorithm_, series, std::move(parameters), numForecasts_, getName());
}

void HoltWintersEstimator::storePeriod(int period) {
  if (period < 2) throwBadModelInput("Holt-Winters smoothing needs a \"period\" of at least 2.");
  period_ = period;
}

// Switching it off is allowed for each algorithm, switching it on just for the additive one. The
// check compares algorithm_, which the constructor has already set.
void HoltWintersEstimator::storeOptimize(bool optimize) {
  if (optimize && algorithm_ != Kelvo::ModelAlgorithm::ADD_HOLT_WINTERS) {
    throwBadModelInput("Only additive Holt-Winters smoothing fits its parameters (\"optimize\").");
  }
  optimize_ = optimize;
}

WString HoltWintersEstimator::toKelvo() const {
  return L"{\"levelParam\":" + std::to_wstring(level_) + L",\"trendParam\":" +
         std::to_wstring(trend_) + L",\"seasonalityParam\":" + std::to_wstring(seasonality_) +
         L",\"period\":" + std::to_wstring(period_) + L",\"optimize\":" +
         (optimize_ ? L"true" : L"false") + L",\"numForecasts\":" + std::to_wstring(numForecasts_) +
         L"}";
}

void HoltWintersEstimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  settings.read(L"levelParam", level_);
  checkSmoothingParameter(L"levelParam", level_);
  settings.read(L"trendParam", trend_);
  checkSmoothingParameter(L"trendParam", trend_);
  settings.read(L"seasonalityParam", seasonality_);
  checkSmoothingParameter(L"seasonalityParam", seasonality_);
  settings.readAtLeast(L"period", 2, period_);
  // Read into a local copy so that storeOptimize can refuse the value before it reaches the
  // member.
  bool optimize = optimize_;
  settings.read(L"optimize", optimize);
  storeOptimize(optimize);
  settings.readAtLeast(L"numForecasts", 1, numForecasts_);
}

namespace {

// The default period of 2 is the smallest that holtWintersSeries accepts, so a default model can
// be run without further settings. Names and order match those that fit stores.
SmoothingParameters holtWintersDefaults(bool withTrend) {
  SmoothingParameters parameters{{"levelParam", 0.5}};
  if (withTrend) parameters.emplace_back("trendParam", 0.5);
  parameters.emplace_back("seasonalityParam", 0.5);
  parameters.emplace_back("period", 2);
  return parameters;
}

}  // namespace

AddHoltWinters::Model::Model()
    : Smoothing::Model(Kelvo::ModelAlgorithm::ADD_HOLT_WINTERS, holtWintersDefaults(true)) {}

MulHoltWinters::Model::Model()
    : Smoothing::Model(Kelvo::ModelAlgorithm::MUL_HOLT_WINTERS, holtWintersDefaults(true)) {}

NoTrendHoltWinters::Model::Model()
    : Smoothing::Model(Kelvo::ModelAlgorithm::NO_TREND_HOLT_WINTERS, holtWintersDefaults(false)) {}

AddHoltWinters::Estimator::Estimator()
    : HoltWintersEstimator(Kelvo::ModelAlgorithm::ADD_HOLT_WINTERS, true) {}

MulHoltWinters::Estimator::Estimator()
    : HoltWintersEstimator(Kelvo::ModelAlgorithm::MUL_HOLT_WINTERS, true) {}

NoTrendHoltWinters::Estimator::Estimator()
    : HoltWintersEstimator(Kelvo::ModelAlgorithm::NO_TREND_HOLT_WINTERS, false) {}

}  // namespace Vexaro::Smoothing
