/*
 * Forecasts a time series by additive exponential smoothing with an optional season, and by a
 * straight line. Smoothing parameters are found by random search: starting values come from a
 * regression, each trial runs the recursion over the whole series, and the trial of least SMAPE is
 * kept in the model. Forecasts, confidence widths and statistics each run that fit anew and read
 * the model it leaves. The season length can be given or detected from an autoregressive spectrum.
 * Results are handed back through reference arguments, with a status code that callers test first.
 */
#include "kelvomod/numeric/forecast/EtsForecast.h"

#include <cmath>
#include <limits>
#include <random>

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"

namespace kelvo {
namespace {

constexpr int kTrials = 5000;

// The seeded uniform stream of one fit: MT19937 from 12345, each draw from
// two successive 32-bit outputs.
class EtsRandomStream {
 public:
  // The top 21 bits of the first output become the low bits and the whole second output the high
  // ones, 53 in all, so u lies in [0, 1) and hi - lo is scaled by at most 1 - 2^-53. The two calls
  // stand in separate statements because their order fixes the stream.
  double uniform(double lo, double hi) {
    const std::uint32_t w1 = static_cast<std::uint32_t>(generator_());
    const std::uint32_t w2 = static_cast<std::uint32_t>(generator_());
    const double u = ((w1 >> 11) + w2 * 2097152.0) * 1.1102230246251565e-16;  // 2^21, 2^-53
    return lo + (hi - lo) * u;
  }

 private:
  std::mt19937 generator_{12345u};
};

// Two values are the least that the regressions and the Burg recursion can start from. A longer
// timeline is accepted; fitEtsModel and linearForecast cut it to the values.
std::int32_t checkShapes(Series values, Series timeline) {
  if (values.size() < 2) return kEtsTooFewValues;
  if (timeline.size() < values.size()) return kEtsTimelineTooShort;
  return kEtsOk;
}

// The running state of the smoothing recursion, carried from trial to trial.
struct SmoothingState {
  double level;
  double trend;
  std::vector<double> seasonal;
};

// One pass of the recursion over the series with the given parameters,
// writing the one-step fitted values.
void smooth(SmoothingState& s, Series values, double alpha, double beta, double gamma,
            std::vector<double>& fitted) {
  const std::size_t m = s.seasonal.size();
  for (std::size_t t = 0; t < values.size(); ++t) {
    // Season slots follow the index t, not the time, so slot 0 belongs to the first value;
    // seasonPosition relies on the same numbering.
    double* index = m ? &s.seasonal[t % m] : nullptr;
    const double season = index ? *index : 0.0;
    fitted[t] = s.level + s.trend + season;
    const double previous = s.level;
    // The order matters: the level still uses the old trend, the trend needs both the new level
    // and the previous one, and the season is measured against the new level.
    s.level = alpha * (values[t] - season) + (1.0 - alpha) * (s.level + s.trend);
    s.trend = beta * (s.level - previous) + (1.0 - beta) * s.trend;
    if (index) *index = gamma * (values[t] - s.level) + (1.0 - gamma) * season;
  }
}

// The season position of a target k steps after the last time, or -1 when it
// has none (a NaN or unbounded target).
long seasonPosition(double k, std::size_t n, std::size_t m) {
  // One step ahead is index n: with n = 10, m = 4 and k = 1 this gives 10, slot 2. A fractional k
  // is truncated here, while the trend term keeps its fraction.
  const double shifted = std::trunc(k - 1.0 + static_cast<double>(n));
  if (!std::isfinite(shifted)) return -1;
  double j = std::fmod(shifted, static_cast<double>(m));
  if (j < 0.0) j += static_cast<double>(m);  // targets before the first time
  return static_cast<long>(j);
}

void forecastTargets(Series targets, Series values, Series timeline, EtsModel& model) {
  const std::size_t n = values.size();
  const std::size_t m = model.seasonalIndices.size();
  const double last = timeline[n - 1];
  const double step = timelineStep(timeline);
  const double mse = meanSquaredError(values, model.fittedValues);
  model.forecasts.clear();
  model.standardErrors.clear();
  double variance = 1.0;
  for (std::size_t p = 0; p < targets.size(); ++p) {
    const double k = (targets[p] - last) / step;
    double forecast = model.level + k * model.trend;
    if (m) {
      const long j = seasonPosition(k, n, m);
      forecast =
          j < 0 ? std::numeric_limits<double>::quiet_NaN() : forecast + model.seasonalIndices[j];
    }
    // The variance grows with the place p in targets, not with k. With alpha 0.5, beta 0.2 and no
    // season it runs 1, then 1 + 0.6^2 = 1.36, then 1.36 + 0.7^2 = 1.85.
    if (p > 0) {
      const double i = static_cast<double>(p);
      double c = model.alpha * (1.0 + i * model.beta);
      if (p == m) c += model.gamma;
      variance += c * c;
    }
    model.forecasts.push_back(forecast);
    model.standardErrors.push_back(std::sqrt(mse * variance));
  }
}

}  // namespace

std::int32_t fitEtsModel(Series targets, Series values, Series timeline, std::int32_t period,
                         EtsModel& model, const EtsTrialCallback& beforeTrial) {
  model = EtsModel{};
  if (std::int32_t s = checkShapes(values, timeline)) return s;
  const std::size_t n = values.size();
  timeline = timeline.first(n);
  // Period 0 means no season and 1 asks for detection. The upper bound keeps the reads of the
  // first m values below inside the series.
  if (period < 0 || static_cast<std::size_t>(period) > n) return kEtsPeriodOutOfRange;
  if (period == 1) {
    double detected = 0.0;
    if (std::int32_t s = detectSeasonality(values, timeline, detected)) return s;
    period = static_cast<std::int32_t>(detected);
  }
  const std::size_t m = period >= 2 ? static_cast<std::size_t>(period) : 0;

  SmoothingState state;
  if (m) {
    std::vector<double> t0, y0;
    // One point per season, at most four, so the line follows the trend without the seasonal
    // swing: n = 10 and m = 4 take indices 0, 4 and 8.
    for (std::size_t i = 0; i < std::min(n, 4 * m); i += m) {
      t0.push_back(timeline[i]);
      y0.push_back(values[i]);
    }
    const LinearFit line = linearRegression(t0, y0);
    state.level = line.intercept;
    state.trend = line.slope;
    for (std::size_t j = 0; j < m; ++j)
      state.seasonal.push_back(values[j] - (state.level + state.trend * timeline[j]));
  } else {
    // Without a season the first half of the series sets the start, but at least two points: n = 9
    // takes 4, n = 3 takes 2.
    const std::size_t h = std::max<std::size_t>(n / 2, 2);
    const LinearFit line = linearRegression(timeline.first(h), values.first(h));
    state.level = line.intercept;
    state.trend = line.slope;
  }

  EtsRandomStream random;
  std::vector<double> fitted(n);
  double best = kDoubleMax;
  bool found = false;
  for (int trial = 0; trial < kTrials; ++trial) {
    if (beforeTrial) beforeTrial(trial, kTrials);
    const double alpha = random.uniform(0.0, 1.0);
    const double beta = random.uniform(0.0, 1.0);
    // Without a season no third number is drawn, so the stream advances by two draws a trial
    // instead of three.
    const double gamma = m ? random.uniform(0.0, 1.0 - alpha) : 0.0;
    // The state is not reset, so each trial starts where the last one ended. The result therefore
    // depends on the number and order of trials, and the best state must be copied out at once.
    smooth(state, values, alpha, beta, gamma, fitted);
    const double error = smapeError(values, fitted);
    // A NaN or infinite error never passes this test; if no trial passes, found stays false and
    // the fit fails. Equal errors keep the earlier trial.
    if (error < best) {
      best = error;
      found = true;
      model.alpha = alpha;
      model.beta = beta;
      model.gamma = gamma;
      model.level = state.level;
      model.trend = state.trend;
      model.seasonalIndices = state.seasonal;
      model.fittedValues = fitted;
    }
  }
  if (!found) return kEtsNoFiniteFit;
  forecastTargets(targets, values, timeline, model);
  return kEtsOk;
}

std::int32_t etsForecast(Series targets, Series values, Series timeline, std::int32_t period,
                         std::vector<double>& forecasts, std::vector<double>* standardErrors) {
  EtsModel model;
  const std::int32_t status = fitEtsModel(targets, values, timeline, period, model);
  if (status != kEtsOk) return status;
  forecasts = model.forecasts;
  if (standardErrors) *standardErrors = model.standardErrors;
  return kEtsOk;
}

std::int32_t etsConfidenceInterval(Series targets, Series values, Series timeline,
                                   std::int32_t period, double confidence,
                                   std::vector<double>& halfWidths) {
  EtsModel model;
  const std::int32_t status = fitEtsModel(targets, values, timeline, period, model);
  if (status != kEtsOk) return status;
  // A two-sided interval leaves half the remainder on each side: confidence 0.95 asks for the
  // quantile at 0.975.
  const double z = normalQuantileTail((1.0 + confidence) / 2.0);
  halfWidths.clear();
  for (double se : model.standardErrors) halfWidths.push_back(z * se);
  return kEtsOk;
}

std::int32_t detectSeasonality(Series values, Series timeline, double& period) {
  if (std::int32_t s = checkShapes(values, timeline)) return s;
  const std::size_t n = values.size();
  double power = 0.0;
  for (double v : values) power += v * v;
  power /= n;

  // Burg recursion for min(10, n - 1) autoregressive coefficients.
  const std::size_t orders = std::min<std::size_t>(10, n - 1);
  // Forward and backward errors start as the series without its last and without its first value,
  // so f[j] and b[j] are neighbours.
  std::vector<double> f(values.begin(), values.end() - 1);
  std::vector<double> b(values.begin() + 1, values.end());
  std::vector<double> d(orders, 0.0), kept(orders, 0.0);
  for (std::size_t k = 0; k < orders; ++k) {
    double num = 0.0, den = 0.0;
    for (std::size_t j = 0; j < n - k - 1; ++j) {
      num += f[j] * b[j];
      den += f[j] * f[j] + b[j] * b[j];
    }
    // Since 2ab <= a^2 + b^2, this coefficient stays within -1 and 1, and the power below cannot
    // turn negative. An all-zero series gives 0 / 0, a NaN that carries through to the spectrum.
    d[k] = 2.0 * num / den;
    power *= 1.0 - d[k] * d[k];
    // Reads the previous order's coefficients from kept, because d is overwritten as the loop
    // runs.
    for (std::size_t i = 0; i < k; ++i) d[i] = kept[i] - d[k] * kept[k - i - 1];
    if (k == 9) break;
    for (std::size_t i = 0; i <= k; ++i) kept[i] = d[i];
    // Works in place only in ascending order: b[i] needs f[i + 1] and b[i + 1] before their own
    // update. The bound is written as a sum so that it cannot wrap below zero.
    for (std::size_t i = 0; i + k + 3 <= n; ++i) {
      f[i] -= kept[k] * b[i];
      b[i] = b[i + 1] - kept[k] * f[i + 1];
    }
  }

  // The maximum-entropy power at the frequency of each candidate length.
  const std::size_t longest = std::min<std::size_t>(100, n);
  double bestPower = -std::numeric_limits<double>::infinity();
  std::size_t winner = 0;
  for (std::size_t length = 2; length <= longest; ++length) {
    const double theta = 6.28318530717959 / static_cast<double>(length);
    const double c = std::cos(theta), s = std::sin(theta);
    double wr = 1.0, wi = 0.0, sr = 1.0, si = 0.0;
    for (double coefficient : d) {
      const double r = wr;
      // Turns the unit vector by theta for each coefficient, sparing a sine and cosine per lag; r
      // keeps the old real part for the imaginary one.
      wr = r * c - wi * s;
      wi = wi * c + r * s;
      sr -= coefficient * wr;
      si -= coefficient * wi;
    }
    const double p = power / (sr * sr + si * si);
    if (p > bestPower) {
      bestPower = p;
      winner = length;
    }
  }
  // A winner at the longest candidate counts as no season: 24 values whose peak is at 24 give 0.
  // If every power was NaN, period is left as the caller set it.
  if (winner != 0) period = winner == longest ? 0.0 : static_cast<double>(winner);
  return kEtsOk;
}

std::int32_t etsStatistic(Series values, Series timeline, std::int32_t code, std::int32_t period,
                          double& value) {
  EtsModel model;
  // No targets are needed, but the full search still runs, even for a code that the switch then
  // rejects.
  const std::int32_t status = fitEtsModel({}, values, timeline, period, model);
  if (status != kEtsOk) return status;
  const Series fitted = model.fittedValues;
  switch (code) {
    case 1: value = model.alpha; break;
    case 2: value = model.beta; break;
    case 3: value = model.gamma; break;
    case 4: value = meanAbsoluteScaledError(values, fitted); break;
    case 5: value = smapeError(values, fitted); break;
    case 6: value = meanAbsoluteError(values, fitted); break;
    case 7: value = rootMeanSquaredError(values, fitted); break;
    case 8: value = timelineStep(timeline); break;
    default: return kEtsPeriodOutOfRange;
  }
  return kEtsOk;
}

std::int32_t linearForecast(Series targets, Series values, Series timeline,
                            std::vector<double>& forecasts, std::vector<double>* standardErrors) {
  if (std::int32_t s = checkShapes(values, timeline)) return s;
  const std::size_t n = values.size();
  timeline = timeline.first(n);
  const LinearFit line = linearRegression(timeline, values);
  forecasts.clear();
  for (double x : targets) forecasts.push_back(line.intercept + line.slope * x);
  if (standardErrors) {
    double sse = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double r = line.intercept + line.slope * timeline[i] - values[i];
      sse += r * r;
    }
    const double meanTime = seriesMean(timeline);
    const double timeVariance = seriesVariance(timeline);
    standardErrors->clear();
    for (double x : targets) {
      const double dx = x - meanTime;
      // This is the error of the fitted line itself at x, without the scatter of a single new
      // value; it is least at the mean time and widens on both sides.
      standardErrors->push_back(
          std::sqrt(sse / (n - 2.0) * (1.0 / n + dx * dx / (timeVariance * (n - 1.0)))));
    }
  }
  return kEtsOk;
}

}  // namespace kelvo
