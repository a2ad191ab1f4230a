#include "platform/vexarosdk/Smoothing/Smoothing.h"

#include "kelvomod/numeric/forecast/EtsForecast.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <numeric>

namespace Vexaro::Smoothing {
namespace {

std::vector<double> seriesOf(const DataFrame& X, std::size_t minimum) {
  if (X.getNumCols() == 0 || X.empty()) throwBadModelInput("The series to smooth is empty.");
  std::vector<double> series = numericValues(X(Util::all, std::size_t{0}), "series");
  if (series.size() < minimum) {
    throwBadModelInput("The series needs at least " + std::to_string(minimum) + " values.");
  }
  return series;
}

void checkSmoothingParameter(const wchar_t* name, double value) {
  if (!(value >= 0.0 && value <= 1.0)) throwBadModelInput("The parameter " + quoted(name) + " must lie between 0 and 1.");
}

web::json::value parametersDocument(const SmoothingParameters& values) {
  web::json::value parameters = web::json::value::object(true);
  for (const auto& [name, value] : values) parameters[name] = web::json::value::number(value);
  return parameters;
}

// Holt's recursions from level l and trend b after the first value.
std::shared_ptr<Model> holtModel(const std::vector<double>& series, double alpha, double beta, int numForecasts) {
  double level = series[0];
  double trend = series[1] - series[0];
  std::vector<double> fitted{series[0]};
  for (std::size_t t = 1; t < series.size(); ++t) {
    fitted.push_back(level + trend);
    const double previous = level;
    level = alpha * series[t] + (1.0 - alpha) * (level + trend);
    trend = beta * (level - previous) + (1.0 - beta) * trend;
  }
  std::vector<double> forecasts;
  for (int h = 1; h <= numForecasts; ++h) forecasts.push_back(level + h * trend);
  return std::make_shared<Model>(Kelvo::ModelAlgorithm::DOUBLE_EXPONENTIAL, std::move(fitted), std::move(forecasts),
                                 SmoothingParameters({{"levelParam", alpha}, {"trendParam", beta}}));
}

}  // namespace

Model::Model(WString algorithm, std::vector<double> fitted, std::vector<double> forecasts, SmoothingParameters parameters)
    : algorithm_(std::move(algorithm)),
      fitted_(std::move(fitted)),
      forecasts_(std::move(forecasts)),
      parameters_(std::move(parameters)) {}

WString Model::modelJSON() const {
  web::json::value document = modelDocument(Kelvo::ModelType::TIME_SERIES, algorithm_, getName(), getModelName(), {});
  document["parameters"] = parametersDocument(parameters_);
  document["fittedValues"] = jsonNumbers(fitted_);
  document["forecasts"] = jsonNumbers(forecasts_);
  return serializedDocument(document);
}

WString Model::toKelvo() const { return serializedDocument(parametersDocument(parameters_)); }

namespace Exponential {

std::shared_ptr<TimeSeries::Forecastable> Estimator::fit(const DataFrame& X) const {
  const std::vector<double> series = seriesOf(X, 1);
  double level = series[0];
  std::vector<double> fitted;
  for (double value : series) {
    fitted.push_back(level);
    level = level_ * value + (1.0 - level_) * level;
  }
  auto model = std::make_shared<Model>(Kelvo::ModelAlgorithm::EXPONENTIAL, std::move(fitted),
                                       std::vector<double>(static_cast<std::size_t>(numForecasts_), level),
                                       SmoothingParameters({{"levelParam", level_}}));
  model->setName(getName());
  return model;
}

WString Estimator::toKelvo() const {
  return L"{\"levelParam\":" + std::to_wstring(level_) + L",\"numForecasts\":" + std::to_wstring(numForecasts_) + L"}";
}

void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  settings.read(L"levelParam", level_);
  checkSmoothingParameter(L"levelParam", level_);
  settings.readAtLeast(L"numForecasts", 1, numForecasts_);
}

}  // namespace Exponential

namespace DoubleExponential {

std::shared_ptr<TimeSeries::Forecastable> Estimator::fit(const DataFrame& X) const {
  const std::vector<double> series = seriesOf(X, 2);
  double alpha = level_;
  double beta = trend_;
  if (optimize_) {
    std::vector<double> timeline(series.size());
    std::iota(timeline.begin(), timeline.end(), 1.0);
    kelvo::EtsModel fitted;
    const double target = static_cast<double>(series.size() + 1);
    if (kelvo::fitEtsModel({&target, 1}, series, timeline, 0, fitted) != kelvo::kEtsOk) {
      throwBadModelInput("The smoothing parameters cannot be fitted to this series.");
    }
    alpha = fitted.alpha;
    beta = fitted.beta;
  }
  auto model = holtModel(series, alpha, beta, numForecasts_);
  model->setName(getName());
  return model;
}

WString Estimator::toKelvo() const {
  return L"{\"levelParam\":" + std::to_wstring(level_) + L",\"trendParam\":" + std::to_wstring(trend_) +
         L",\"optimize\":" + (optimize_ ? L"true" : L"false") + L",\"numForecasts\":" + std::to_wstring(numForecasts_) +
         L"}";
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

std::shared_ptr<TimeSeries::Forecastable> Estimator::fit(const DataFrame& X) const {
  const std::vector<double> series = seriesOf(X, static_cast<std::size_t>(order_));
  const auto window = static_cast<std::ptrdiff_t>(order_);
  std::vector<double> fitted;
  for (std::size_t t = 0; t < series.size(); ++t) {
    const std::ptrdiff_t end = static_cast<std::ptrdiff_t>(t) + 1;
    const std::ptrdiff_t begin = std::max<std::ptrdiff_t>(0, end - window);
    fitted.push_back(std::accumulate(series.begin() + begin, series.begin() + end, 0.0) /
                     static_cast<double>(end - begin));
  }
  auto model = std::make_shared<Model>(Kelvo::ModelAlgorithm::MOVING_AVERAGE, fitted,
                                       std::vector<double>(static_cast<std::size_t>(numForecasts_), fitted.back()),
                                       SmoothingParameters({{"movingAverageOrder", order_}}));
  model->setName(getName());
  return model;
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

HoltWintersEstimator::HoltWintersEstimator(const WString& algorithm, bool withTrend, Season season)
    : algorithm_(algorithm), withTrend_(withTrend), season_(season) {}

std::shared_ptr<TimeSeries::Forecastable> HoltWintersEstimator::fit(const DataFrame& X) const {
  if (period_ < 2) throwBadModelInput("Holt-Winters smoothing needs a \"period\" of at least 2.");
  const auto m = static_cast<std::size_t>(period_);
  const std::vector<double> series = seriesOf(X, withTrend_ ? 2 * m : m + 1);
  const bool multiplicative = season_ == Season::Multiplicative;
  if (multiplicative && std::any_of(series.begin(), series.end(), [](double v) { return v <= 0.0; })) {
    throwBadModelInput("Multiplicative seasons need a series of positive values.");
  }
  double alpha = level_;
  double beta = withTrend_ ? trend_ : 0.0;
  double gamma = seasonality_;
  if (optimize_) {
    std::vector<double> timeline(series.size());
    std::iota(timeline.begin(), timeline.end(), 1.0);
    kelvo::EtsModel fitted;
    const double target = static_cast<double>(series.size() + 1);
    if (kelvo::fitEtsModel({&target, 1}, series, timeline, period_, fitted) != kelvo::kEtsOk) {
      throwBadModelInput("The smoothing parameters cannot be fitted to this series.");
    }
    alpha = fitted.alpha;
    beta = fitted.beta;
    gamma = fitted.gamma;
  }
  const auto seasonMean = [&](std::size_t first) {
    return std::accumulate(series.begin() + static_cast<std::ptrdiff_t>(first),
                           series.begin() + static_cast<std::ptrdiff_t>(first + m), 0.0) /
           static_cast<double>(m);
  };
  double level = seasonMean(0);
  double trend = withTrend_ ? (seasonMean(m) - level) / static_cast<double>(m) : 0.0;
  std::vector<double> seasons;
  for (std::size_t t = 0; t < m; ++t) seasons.push_back(multiplicative ? series[t] / level : series[t] - level);
  const auto seasonal = [&](double base, double index) { return multiplicative ? base * index : base + index; };
  const auto deseasoned = [&](double value, double index) { return multiplicative ? value / index : value - index; };
  std::vector<double> fitted(series.begin(), series.begin() + static_cast<std::ptrdiff_t>(m));
  for (std::size_t t = m; t < series.size(); ++t) {
    const double index = seasons[t - m];
    fitted.push_back(seasonal(level + trend, index));
    const double previous = level;
    level = alpha * deseasoned(series[t], index) + (1.0 - alpha) * (level + trend);
    trend = beta * (level - previous) + (1.0 - beta) * trend;
    seasons.push_back(gamma * deseasoned(series[t], level) + (1.0 - gamma) * index);
  }
  std::vector<double> forecasts;
  const std::size_t lastSeason = seasons.size() - m;
  for (int h = 1; h <= numForecasts_; ++h) {
    const double index = seasons[lastSeason + static_cast<std::size_t>(h - 1) % m];
    forecasts.push_back(seasonal(level + h * trend, index));
  }
  SmoothingParameters parameters{{"levelParam", alpha}};
  if (withTrend_) parameters.emplace_back("trendParam", beta);
  parameters.emplace_back("seasonalityParam", gamma);
  parameters.emplace_back("period", period_);
  auto model = std::make_shared<Model>(algorithm_, std::move(fitted), std::move(forecasts), std::move(parameters));
  model->setName(getName());
  return model;
}

WString HoltWintersEstimator::toKelvo() const {
  return L"{\"levelParam\":" + std::to_wstring(level_) + L",\"trendParam\":" + std::to_wstring(trend_) +
         L",\"seasonalityParam\":" + std::to_wstring(seasonality_) + L",\"period\":" + std::to_wstring(period_) +
         L",\"optimize\":" + (optimize_ ? L"true" : L"false") + L",\"numForecasts\":" +
         std::to_wstring(numForecasts_) + L"}";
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
  bool optimize = optimize_;
  settings.read(L"optimize", optimize);
  if (optimize && algorithm_ != Kelvo::ModelAlgorithm::ADD_HOLT_WINTERS) {
    throwBadModelInput("Only additive Holt-Winters smoothing fits its parameters (\"optimize\").");
  }
  optimize_ = optimize;
  settings.readAtLeast(L"numForecasts", 1, numForecasts_);
}

AddHoltWinters::Estimator::Estimator()
    : HoltWintersEstimator(Kelvo::ModelAlgorithm::ADD_HOLT_WINTERS, true, Season::Additive) {}

MulHoltWinters::Estimator::Estimator()
    : HoltWintersEstimator(Kelvo::ModelAlgorithm::MUL_HOLT_WINTERS, true, Season::Multiplicative) {}

NoTrendHoltWinters::Estimator::Estimator()
    : HoltWintersEstimator(Kelvo::ModelAlgorithm::NO_TREND_HOLT_WINTERS, false, Season::Multiplicative) {}

}  // namespace Vexaro::Smoothing
