#include "platform/vexarosdk/Smoothing/TimeSeries.h"

#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/Smoothing/Smoothing.h"

#include <string>

namespace Vexaro::TimeSeries {
namespace {

std::vector<double> differenced(std::vector<double> values, int order, std::size_t lag) {
  for (int pass = 0; pass < order; ++pass) {
    if (values.size() <= lag) throwBadModelInput("The series is too short to difference.");
    for (std::size_t t = values.size() - 1; t >= lag; --t) values[t] -= values[t - lag];
    values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(lag));
  }
  return values;
}

std::vector<double> seriesValues(const DataFrame& series) {
  if (series.getNumCols() == 0 || series.empty()) throwBadModelInput("The series is empty.");
  return numericValues(series(Util::all, std::size_t{0}), "series");
}

// gamma(0..numLags) of the differenced series.
std::vector<double> autocovariances(const DataFrame& series, int numLags, int differenceOrder) {
  if (differenceOrder < 0) throwBadModelInput("The difference order must not be negative.");
  const std::vector<double> x = differenced(seriesValues(series), differenceOrder, 1);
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
    gamma.push_back(sum / static_cast<double>(x.size()));
  }
  if (!(gamma[0] > 0.0)) throwBadModelInput("A constant series has no autocorrelation.");
  return gamma;
}

DataFrame lagTable(const wchar_t* name, std::size_t firstLag, std::vector<double> values) {
  std::vector<int> lags;
  for (std::size_t k = 0; k < values.size(); ++k) lags.push_back(static_cast<int>(firstLag + k));
  DataFrame frame;
  frame.append(DataFrameColumn(L"lag", IntVector(std::move(lags))));
  frame.append(DataFrameColumn(name, Vector(std::move(values))));
  return frame;
}

}  // namespace

void Model::refuse() { throwUnsupportedAlgorithm(Kelvo::ModelAlgorithm::ARIMA); }

std::shared_ptr<Forecastable> Estimator::fit(const DataFrame&) const {
  throwUnsupportedAlgorithm(Kelvo::ModelAlgorithm::ARIMA);
}

Model Estimator::fit(const DataFrame&) { throwUnsupportedAlgorithm(Kelvo::ModelAlgorithm::ARIMA); }

Model Estimator::fit(const DataFrameColumn&) const {
  throwUnsupportedAlgorithm(Kelvo::ModelAlgorithm::ARIMA);
}

int Estimator::checkedOrder(const char* name, int value) {
  if (value < 0) throwBadModelInput(std::string("The setting ") + name + " must not be negative.");
  return value;
}

WString Estimator::toKelvo() const {
  return L"{\"autoRegressiveOrder\":" + std::to_wstring(p_) + L",\"difference\":" +
         std::to_wstring(d_) + L",\"movingAverageOrder\":" + std::to_wstring(q_) +
         L",\"seasonalAutoRegressiveOrder\":" + std::to_wstring(seasonalP_) +
         L",\"seasonalDifference\":" + std::to_wstring(seasonalD_) +
         L",\"seasonalMovingAverageOrder\":" + std::to_wstring(seasonalQ_) + L",\"period\":" +
         std::to_wstring(period_) + L",\"maxNumIteration\":" + std::to_wstring(maxIterations_) +
         L"}";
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
  settings.readAtLeast(L"maxNumIteration", 0, maxIterations_);
}

DataFrame Estimator::autocovariance(const DataFrame& series, int numLags, int differenceOrder) {
  return lagTable(L"autocovariance", 0, autocovariances(series, numLags, differenceOrder));
}

DataFrame Estimator::autocorrelation(const DataFrame& series, int numLags, int differenceOrder) {
  std::vector<double> rho = autocovariances(series, numLags, differenceOrder);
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
  double error = gamma[0];
  for (std::size_t k = 1; k < gamma.size(); ++k) {
    double numerator = gamma[k];
    for (std::size_t j = 1; j < k; ++j) numerator -= phi[j - 1] * gamma[k - j];
    const double reflection = numerator / error;
    std::vector<double> next(k);
    for (std::size_t j = 1; j < k; ++j) next[j - 1] = phi[j - 1] - reflection * phi[k - j - 1];
    next[k - 1] = reflection;
    phi = std::move(next);
    error *= 1.0 - reflection * reflection;
    partial.push_back(reflection);
  }
  return lagTable(L"partialAutocorrelation", 1, std::move(partial));
}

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

DataFrame Estimator::difference(const DataFrame& series, int order) {
  return difference(series, order, 0, 0);
}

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
