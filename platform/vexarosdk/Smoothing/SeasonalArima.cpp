/*
 * Fits seasonal ARIMA models by maximum likelihood and runs given coefficients over a series for
 * one-step fits and forecasts. The series is differenced, the multiplied-out polynomials become a
 * state space, and a Kalman filter turns the differenced values into innovations and their
 * variances, from which the likelihood is summed. fitSeasonalArima searches over unbounded values
 * that map to stationary coefficients, first on a cheaper conditional criterion, then on the
 * likelihood. runSeasonalArima joins the filtered state with the last observed values to forecast
 * on the scale of the series. The filter assumes unit error variance; the real one is multiplied
 * in afterwards.
 */
#include "platform/vexarosdk/Smoothing/SeasonalArima.h"

#include "kelvomod/numeric/linalg/LuDecomposition.h"
#include "kelvomod/numeric/solvers/QuasiNewtonMinimiser.h"
#include "platform/vexarosdk/FitSteps.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vexaro::TimeSeries {
namespace {

// Marks a variance or likelihood that cannot be computed; callers detect it with std::isfinite.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLogTwoPi = 1.8378770664093454836;

// Coefficients of the powers of the lag operator L, from L^0.
using Polynomial = std::vector<double>;

// (1 - 0.5 L)(1 - 0.2 L^2) gives 1 - 0.5 L - 0.2 L^2 + 0.1 L^3. Neither factor may be empty, or
// the size would be wrong; the constant 1 is {1.0}.
Polynomial polynomialProduct(const Polynomial& a, const Polynomial& b) {
  Polynomial result(a.size() + b.size() - 1, 0.0);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) result[i + j] += a[i] * b[j];
  return result;
}

// 1 + sign (c_1 L^lag + c_2 L^2lag + ...).
Polynomial lagPolynomial(const std::vector<double>& c, int lag, double sign) {
  // For c = {0.5, 0.2}, lag 4 and sign -1 there are 9 entries: 1 at index 0, -0.5 at 4 and -0.2 at
  // 8. An empty c gives the constant 1 whatever the lag, so an order of 0 drops out of the
  // products.
  Polynomial result(c.size() * static_cast<std::size_t>(lag) + 1, 0.0);
  result[0] = 1.0;
  for (std::size_t i = 0; i < c.size(); ++i)
    result[(i + 1) * static_cast<std::size_t>(lag)] = sign * c[i];
  return result;
}

Polynomial autoRegressive(const ArimaOrders& orders, const ArimaCoefficients& c) {
  return polynomialProduct(lagPolynomial(c.ar, 1, -1.0),
                           lagPolynomial(c.seasonalAr, orders.period, -1.0));
}

Polynomial movingAverage(const ArimaOrders& orders, const ArimaCoefficients& c) {
  return polynomialProduct(lagPolynomial(c.ma, 1, 1.0),
                           lagPolynomial(c.seasonalMa, orders.period, 1.0));
}

// (1 - L)^d (1 - L^s)^D.
Polynomial differencing(const ArimaOrders& orders) {
  // With d = 1, seasonalD = 1 and period 4 the result is 1 - L - L^4 + L^5, so differencing uses
  // up the first 5 values.
  Polynomial result{1.0};
  for (int i = 0; i < orders.d; ++i) result = polynomialProduct(result, {1.0, -1.0});
  for (int i = 0; i < orders.seasonalD; ++i)
    result = polynomialProduct(result, lagPolynomial({1.0}, orders.period, -1.0));
  return result;
}

std::vector<double> differencedBy(const std::vector<double>& y, const Polynomial& delta) {
  const std::size_t m = delta.size() - 1;
  // Leaves at least one value in w and keeps the unsigned y.size() - m from wrapping. w[0] belongs
  // to y[m]: with delta 1 - L the series 3, 5, 4 becomes 2, -1.
  if (y.size() <= m) throwBadModelInput("The series is too short to difference.");
  std::vector<double> w(y.size() - m, 0.0);
  for (std::size_t t = m; t < y.size(); ++t)
    for (std::size_t k = 0; k <= m; ++k) w[t - m] += delta[k] * y[t - k];
  return w;
}

// The expanded ARMA in innovations form: state alpha_t+1 = T alpha_t + R e_t+1,
// w_t - mu = alpha_t[0]; T has the AR coefficients in its first column and
// ones above the diagonal, R = (1, theta*_1, ...).
struct StateSpace {
  std::size_t r = 1;
  // Only the first column of T is stored; the ones above the diagonal are implied and written out
  // where a full matrix is needed.
  std::vector<double> transition;
  std::vector<double> loading;
};

StateSpace stateSpaceOf(const ArimaOrders& orders, const ArimaCoefficients& c) {
  const Polynomial a = autoRegressive(orders, c);
  const Polynomial b = movingAverage(orders, c);
  StateSpace space;
  // The state must hold all AR lags and the current error with all MA lags: one AR and two MA
  // terms need max(1, 3) = 3. The shorter list is filled up with zeros.
  space.r = std::max(a.size() - 1, b.size());
  space.transition.assign(space.r, 0.0);
  space.loading.assign(space.r, 0.0);
  // The polynomial carries the AR coefficients with a minus sign, which is undone here.
  for (std::size_t i = 0; i + 1 < a.size(); ++i) space.transition[i] = -a[i + 1];
  for (std::size_t i = 0; i < b.size(); ++i) space.loading[i] = b[i];
  return space;
}

using Dense = std::vector<double>;  // square, row-major

Dense multiplied(const Dense& a, const Dense& b, std::size_t n, bool transposeB) {
  Dense c(n * n, 0.0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < n; ++k) {
      const double aik = a[i * n + k];
      // A transition matrix has few entries besides its first column and the ones above the
      // diagonal, so skipping zeros saves most of the work for long seasonal lags.
      if (aik == 0.0) continue;
      for (std::size_t j = 0; j < n; ++j)
        c[i * n + j] += aik * (transposeB ? b[j * n + k] : b[k * n + j]);
    }
  return c;
}

// P = T P T' + R R' by doubling: P = sum_k T^k R R' T'^k. Empty when the
// sum does not settle (a state that is not stationary).
Dense stationaryCovariance(const StateSpace& space) {
  const std::size_t r = space.r;
  Dense p(r * r);
  Dense t(r * r, 0.0);
  for (std::size_t i = 0; i < r; ++i) {
    for (std::size_t j = 0; j < r; ++j) p[i * r + j] = space.loading[i] * space.loading[j];
    t[i * r] = space.transition[i];
    if (i + 1 < r) t[i * r + i + 1] = 1.0;
  }
  // Each pass adds T P T' and then squares T, which doubles the number of terms summed. With T =
  // 0.5 and R = 1, P goes 1, 1.25, 1.328 towards 4/3.
  for (int pass = 0; pass < 100; ++pass) {
    double largest = 0.0;
    for (double value : t) largest = std::max(largest, std::abs(value));
    // Without AR terms T only shifts, so its powers reach zero after a few squarings and the sum
    // is complete.
    if (largest < 1e-300) return p;
    const Dense added = multiplied(multiplied(t, p, r, false), t, r, true);
    double change = 0.0;
    double size = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      p[i] += added[i];
      change = std::max(change, std::abs(added[i]));
      size = std::max(size, std::abs(p[i]));
    }
    // An explosive state overflows on the way, which ends the sum with the empty result.
    if (!std::isfinite(size)) return {};
    if (change <= 1e-16 * size) return p;
    t = multiplied(t, t, r, false);
  }
  // A state on the boundary ends here: with T = 1 the sum doubles in each pass, staying finite but
  // never settling.
  return {};
}

// The Kalman filter of the state space with e_t of variance 1; a and P are
// the prediction of the next state. Once P stops changing it stays: the
// filter has reached its steady state and only the state moves on.
class KalmanFilter {
 public:
  // Starts from the state's long-run mean 0 and covariance, so the likelihood can use the
  // observations from the first one on.
  explicit KalmanFilter(const StateSpace& space)
      : space_(space),
        a_(space.r, 0.0),
        p_(stationaryCovariance(space)),
        filtered_(space.r * space.r),
        product_(space.r * space.r) {}

  // Must be checked before observe, which reads p_[0].
  bool valid() const { return !p_.empty(); }

  // Takes the observation x (of w - mu): its innovation and its variance F.
  std::pair<double, double> observe(double x) {
    const std::size_t r = space_.r;
    const double f = p_[0];
    const double v = x - a_[0];
    // The negated test catches NaN too. The state is not moved on, so the caller has to stop at
    // this observation.
    if (!(f > 0.0)) return {v, kNaN};
    for (std::size_t i = 0; i < r; ++i) a_[i] += p_[i * r] * v / f;
    // The loop overwrites a_[0] in its first round, yet each row needs the old value. Going
    // upwards, a_[i + 1] is still the old one when it is read.
    const double first = a_[0];
    for (std::size_t i = 0; i < r; ++i)
      a_[i] = space_.transition[i] * first + (i + 1 < r ? a_[i + 1] : 0.0);
    // The covariance does not depend on the observed values, so it can be left alone once steady.
    // It comes last because the state update above needs the present P.
    if (!steady_) predictCovariance(f);
    return {v, f};
  }

  const std::vector<double>& state() const { return a_; }
  const Dense& covariance() const { return p_; }

 private:
  // P becomes T (P - P e1 e1' P / F) T' + R R'.
  void predictCovariance(double f) {
    const std::size_t r = space_.r;
    const std::vector<double>& phi = space_.transition;
    for (std::size_t i = 0; i < r; ++i)
      for (std::size_t j = 0; j < r; ++j)
        filtered_[i * r + j] = p_[i * r + j] - p_[i * r] * p_[j] / f;
    // Row i of T times the matrix is phi[i] times row 0 plus row i + 1, so no full matrix product
    // is needed.
    for (std::size_t i = 0; i < r; ++i)
      for (std::size_t j = 0; j < r; ++j)
        product_[i * r + j] =
            phi[i] * filtered_[j] + (i + 1 < r ? filtered_[(i + 1) * r + j] : 0.0);
    double change = 0.0;
    // The same shortcut on the columns applies T', and R R' is added. The change is measured
    // against p_ before the swap replaces it.
    for (std::size_t i = 0; i < r; ++i)
      for (std::size_t j = 0; j < r; ++j) {
        const double value = product_[i * r] * phi[j] +
                             (j + 1 < r ? product_[i * r + j + 1] : 0.0) +
                             space_.loading[i] * space_.loading[j];
        change = std::max(change, std::abs(value - p_[i * r + j]));
        filtered_[i * r + j] = value;
      }
    p_.swap(filtered_);
    // The limit is relative to P[0], but never below that for a variance of 1.
    steady_ = change < 1e-15 * std::max(1.0, p_[0]);
  }

  // Held by reference, so the StateSpace must outlive the filter.
  const StateSpace& space_;
  std::vector<double> a_;
  Dense p_;
  Dense filtered_;
  Dense product_;
  bool steady_ = false;
};

struct FilterSums {
  double sumLogF = 0.0;
  double sumSquares = 0.0;
  // Turns true only after all observations have been filtered, so filterSums can return early with
  // the sums half built.
  bool valid = false;
};

FilterSums filterSums(const StateSpace& space, const std::vector<double>& w, double mean) {
  FilterSums sums;
  KalmanFilter filter(space);
  if (!filter.valid()) return sums;
  for (double value : w) {
    const auto [v, f] = filter.observe(value - mean);
    if (!std::isfinite(f)) return sums;
    sums.sumLogF += std::log(f);
    sums.sumSquares += v * v / f;
  }
  // A sum of 0 is refused because the concentrated likelihood takes its logarithm.
  sums.valid = std::isfinite(sums.sumSquares) && sums.sumSquares > 0.0;
  return sums;
}

// The error variance is replaced by its best value for these sums, sumSquares / n, which leaves
// the search one parameter fewer.
double concentratedLogLikelihood(const FilterSums& sums, double n) {
  if (!sums.valid) return kNaN;
  return -0.5 * n * (kLogTwoPi + 1.0 + std::log(sums.sumSquares / n)) - 0.5 * sums.sumLogF;
}

// Takes the variance as given, so that estimateCovariance can move it like any other estimate. At
// sumSquares / n it equals the concentrated value.
double fullLogLikelihood(const FilterSums& sums, double n, double variance) {
  if (!sums.valid || !(variance > 0.0)) return kNaN;
  return -0.5 * n * (kLogTwoPi + std::log(variance)) - 0.5 * sums.sumLogF -
         0.5 * sums.sumSquares / variance;
}

// Mean square of the conditional one-step errors, starting after the first
// p + sP values with earlier errors 0.
double conditionalMeanSquare(const ArimaOrders& orders, const ArimaCoefficients& c,
                             const std::vector<double>& w) {
  const Polynomial a = autoRegressive(orders, c);
  const Polynomial b = movingAverage(orders, c);
  // The first index at which all the lagged values exist. w must be longer than this, which
  // fitSeasonalArima checks beforehand.
  const std::size_t start = a.size() - 1;
  std::vector<double> e(w.size(), 0.0);
  double squares = 0.0;
  for (std::size_t t = start; t < w.size(); ++t) {
    double value = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k) value += a[k] * (w[t - k] - c.mean);
    // The bound k <= t keeps the index inside e when the MA part reaches back further than the
    // data.
    for (std::size_t k = 1; k < b.size() && k <= t; ++k) value -= b[k] * e[t - k];
    e[t] = value;
    squares += value * value;
  }
  return squares / static_cast<double>(w.size() - start);
}

// phi_1..phi_k of a stationary polynomial 1 - phi_1 L - ... from free
// values, by the Durbin-Levinson recursion over x / sqrt(1 + x^2).
std::vector<double> stationaryCoefficients(const double* x, int k) {
  std::vector<double> phi;
  for (int j = 0; j < k; ++j) {
    // Any real x lands between -1 and 1, as a partial autocorrelation must, so the search needs no
    // bounds; 0 maps to 0.
    const double partial = x[j] / std::sqrt(1.0 + x[j] * x[j]);
    std::vector<double> next(static_cast<std::size_t>(j) + 1);
    // Partial values 0.5 and 0.2 give phi_1 = 0.5 - 0.2 x 0.5 = 0.4 and phi_2 = 0.2.
    for (int i = 0; i < j; ++i)
      next[static_cast<std::size_t>(i)] =
          phi[static_cast<std::size_t>(i)] - partial * phi[static_cast<std::size_t>(j - 1 - i)];
    next[static_cast<std::size_t>(j)] = partial;
    phi = std::move(next);
  }
  return phi;
}

std::vector<double> negated(std::vector<double> values) {
  for (double& value : values) value = -value;
  return values;
}

// The free parameters of a fit: a shift of the mean in standard deviations
// of w (with a mean), then the free values of the AR, MA, seasonal AR and
// seasonal MA polynomials.
class FreeParameters {
 public:
  FreeParameters(const ArimaOrders& orders, double center, double scale)
      : orders_(orders), center_(center), scale_(scale) {}

  std::size_t size() const {
    return (orders_.withMean() ? 1u : 0u) +
           static_cast<std::size_t>(orders_.p + orders_.q + orders_.seasonalP + orders_.seasonalQ);
  }

  ArimaCoefficients coefficients(const std::vector<double>& x) const {
    ArimaCoefficients c;
    const double* next = x.data();
    // An x of 0 stands for the sample mean, and the scale brings this parameter to a size like
    // that of the others. The pointer advances only with a mean, in step with size().
    c.mean = orders_.withMean() ? center_ + scale_ * *next++ : 0.0;
    c.ar = stationaryCoefficients(next, orders_.p);
    next += orders_.p;
    // The MA polynomial has plus signs, so negating stationary coefficients makes it invertible.
    c.ma = negated(stationaryCoefficients(next, orders_.q));
    next += orders_.q;
    c.seasonalAr = stationaryCoefficients(next, orders_.seasonalP);
    next += orders_.seasonalP;
    c.seasonalMa = negated(stationaryCoefficients(next, orders_.seasonalQ));
    return c;
  }

 private:
  ArimaOrders orders_;
  double center_;
  double scale_;
};

// The order must match estimatesOf, because names and estimates are paired by position. Seasonal
// terms are named by their full lag: period 12 with seasonalP = 2 gives ar.S.L12 and ar.S.L24.
std::vector<std::string> termNames(const ArimaOrders& orders) {
  std::vector<std::string> names;
  if (orders.withMean()) names.emplace_back("intercept");
  for (int i = 1; i <= orders.p; ++i) names.push_back("ar.L" + std::to_string(i));
  for (int i = 1; i <= orders.q; ++i) names.push_back("ma.L" + std::to_string(i));
  for (int i = 1; i <= orders.seasonalP; ++i)
    names.push_back("ar.S.L" + std::to_string(i * orders.period));
  for (int i = 1; i <= orders.seasonalQ; ++i)
    names.push_back("ma.S.L" + std::to_string(i * orders.period));
  names.emplace_back("sigma2");
  return names;
}

std::vector<double> estimatesOf(const ArimaOrders& orders, const ArimaCoefficients& c) {
  std::vector<double> estimates;
  if (orders.withMean()) estimates.push_back(c.intercept());
  for (const auto* part : {&c.ar, &c.ma, &c.seasonalAr, &c.seasonalMa})
    estimates.insert(estimates.end(), part->begin(), part->end());
  // The variance must stay last, since estimateCovariance finds it with back().
  estimates.push_back(c.variance);
  return estimates;
}

// The inverse of estimatesOf.
ArimaCoefficients coefficientsOf(const ArimaOrders& orders, const std::vector<double>& estimates) {
  ArimaCoefficients c;
  auto next = estimates.begin();
  const double intercept = orders.withMean() ? *next++ : 0.0;
  // Each call moves next forward, so the calls below must keep the order in which estimatesOf
  // writes the parts.
  const auto take = [&next](int count) {
    std::vector<double> part(next, next + count);
    next += count;
    return part;
  };
  c.ar = take(orders.p);
  c.ma = take(orders.q);
  c.seasonalAr = take(orders.seasonalP);
  c.seasonalMa = take(orders.seasonalQ);
  c.variance = *next;
  c.mean = 0.0;
  // The intercept of a model with mean 1 is the factor between mean and intercept. For an
  // intercept of 3 and a single AR coefficient of 0.4 that factor is 0.6, which gives the mean 5.
  if (orders.withMean())
    c.mean = intercept / ArimaCoefficients{c.ar, {}, c.seasonalAr, {}, 1.0, 1.0}.intercept();
  return c;
}

// Gives NaN when the moved estimates leave the stationary region or the variance is not above 0.
double logLikelihoodAt(const ArimaOrders& orders, const std::vector<double>& w,
                       const std::vector<double>& estimates) {
  const ArimaCoefficients c = coefficientsOf(orders, estimates);
  return fullLogLikelihood(filterSums(stateSpaceOf(orders, c), w, c.mean),
                           static_cast<double>(w.size()), c.variance);
}

// The inverse of the negative Hessian of the log-likelihood at the
// estimates, by central differences; NaN when it cannot be inverted.
std::vector<std::vector<double>> estimateCovariance(const ArimaOrders& orders,
                                                    const std::vector<double>& w,
                                                    const std::vector<double>& estimates) {
  const std::size_t k = estimates.size();
  const double variance = estimates.back();
  std::vector<double> steps(k);
  for (std::size_t i = 0; i < k; ++i) {
    // A typical size sets a floor for the step, so an estimate near 0 still moves: an AR
    // coefficient of 0.02 gets 1e-4 x 0.1 = 1e-5.
    const double typical =
        i + 1 == k ? variance : (orders.withMean() && i == 0 ? std::sqrt(variance) : 0.1);
    steps[i] = 1e-4 * std::max(std::abs(estimates[i]), typical);
  }
  // For i equal to j both shifts hit the same estimate, so the four calls become +2h, 0, 0 and
  // -2h, and the formula below turns into the ordinary second difference with step 2h.
  const auto at = [&](std::size_t i, double si, std::size_t j, double sj) {
    std::vector<double> moved = estimates;
    moved[i] += si;
    moved[j] += sj;
    return logLikelihoodAt(orders, w, moved);
  };
  std::vector<std::vector<double>> information(k, std::vector<double>(k));
  bool finite = true;
  for (std::size_t i = 0; i < k; ++i)
    for (std::size_t j = i; j < k; ++j) {
      const double hi = steps[i];
      const double hj = steps[j];
      const double second =
          (at(i, hi, j, hj) - at(i, hi, j, -hj) - at(i, -hi, j, hj) + at(i, -hi, j, -hj)) /
          (4.0 * hi * hj);
      information[i][j] = information[j][i] = -second;
      finite = finite && std::isfinite(second);
    }
  // The inverse is written back through these row pointers, so information holds the covariance on
  // return.
  std::vector<double*> rows;
  for (auto& row : information) rows.push_back(row.data());
  // The test of finite comes first so that a matrix with NaN is not inverted. A failure here only
  // blanks the covariance; the fit itself stands.
  if (!finite || !kelvo::luInverse(static_cast<int>(k), rows.data(), true)) {
    for (auto& row : information) std::fill(row.begin(), row.end(), kNaN);
  }
  return information;
}

void checkOrders(const ArimaOrders& orders) {
  for (int order :
       {orders.p, orders.d, orders.q, orders.seasonalP, orders.seasonalD, orders.seasonalQ}) {
    if (order < 0) throwBadModelInput("The ARIMA orders must not be negative.");
  }
  // With a period of 1 the seasonal lags would coincide with the ordinary ones. Without seasonal
  // orders the period is not checked.
  if (orders.seasonalP + orders.seasonalD + orders.seasonalQ > 0 && orders.period < 2)
    throwBadModelInput("Seasonal ARIMA orders need a \"period\" of at least 2.");
}

}  // namespace

// The mean times both AR polynomials at L = 1: mean 10 with ar {0.5} and seasonalAr {0.2} gives 10
// x 0.5 x 0.8 = 4.
double ArimaCoefficients::intercept() const {
  double ar1 = 1.0;
  for (double value : ar) ar1 -= value;
  double seasonal1 = 1.0;
  for (double value : seasonalAr) seasonal1 -= value;
  return mean * ar1 * seasonal1;
}

ArimaFit fitSeasonalArima(const std::vector<double>& series, const ArimaOrders& orders,
                          int maxIterations) {
  checkOrders(orders);
  const std::vector<double> w = differencedBy(series, differencing(orders));
  const auto n = static_cast<double>(w.size());
  ArimaFit fit;
  fit.orders = orders;
  fit.terms = termNames(orders);
  const std::size_t arLength =
      static_cast<std::size_t>(orders.p + orders.seasonalP * orders.period);
  // Asks for at least two values more than the terms, sigma2 included, and for one value past the
  // AR lags. With p = 1, seasonalP = 1 and period 12 those lags span 13 values, so w needs 14.
  if (w.size() < fit.terms.size() + 2 || w.size() <= arLength)
    throwBadModelInput("The series is too short for the ARIMA orders.");
  double center = 0.0;
  for (double value : w) center += value;
  center /= n;
  double spread = 0.0;
  for (double value : w) spread += (value - center) * (value - center);
  spread = std::sqrt(spread / n);
  if (!(spread > 0.0)) throwBadModelInput("A constant series has no ARIMA fit.");

  const FreeParameters free(orders, center, spread);
  // All zeros means the sample mean and no AR or MA effect, a point where the likelihood can be
  // evaluated.
  const std::vector<double> zero(free.size(), 0.0);
  std::size_t evaluations = 0;
  // The conditional criterion needs no state space or covariance, so it finds a good starting
  // point cheaply. The evaluation count runs on through both searches.
  const kelvo::QuasiNewtonResult start = kelvo::minimizeQuasiNewton(
      [&](const std::vector<double>& x) {
        fitStep("likelihood evaluation", evaluations++, 0);
        return 0.5 * std::log(conditionalMeanSquare(orders, free.coefficients(x), w));
      },
      zero, std::max(maxIterations, 1), 1e-6);
  const auto negativeLogLikelihood = [&](const std::vector<double>& x) {
    fitStep("likelihood evaluation", evaluations++, 0);
    const ArimaCoefficients c = free.coefficients(x);
    // Dividing by n keeps the objective on a like scale for short and long series, so the
    // tolerance means much the same for both.
    return -concentratedLogLikelihood(filterSums(stateSpaceOf(orders, c), w, c.mean), n) / n;
  };
  // The conditional search may end where the likelihood cannot be computed; the second search then
  // begins from zeros.
  std::vector<double> x0 = std::isfinite(negativeLogLikelihood(start.x)) ? start.x : zero;
  const kelvo::QuasiNewtonResult best =
      kelvo::minimizeQuasiNewton(negativeLogLikelihood, x0, maxIterations, 1e-8);
  fit.iterations = best.iterations;
  fit.coefficients = free.coefficients(best.x);
  const FilterSums sums =
      filterSums(stateSpaceOf(orders, fit.coefficients), w, fit.coefficients.mean);
  fit.logLikelihood = concentratedLogLikelihood(sums, n);
  if (!std::isfinite(fit.logLikelihood))
    throwBadModelInput("The ARIMA model cannot be fitted to this series.");
  // This is the variance the concentrated likelihood implied. It has to be set before estimatesOf
  // copies it into the list.
  fit.coefficients.variance = sums.sumSquares / n;
  fit.numObservations = static_cast<int>(w.size());
  fit.estimates = estimatesOf(orders, fit.coefficients);
  fit.covariance = estimateCovariance(orders, w, fit.estimates);
  return fit;
}

ArimaRun runSeasonalArima(const ArimaOrders& orders, const ArimaCoefficients& c,
                          const std::vector<double>& y, int numForecasts) {
  checkOrders(orders);
  const auto count = [](int order) { return static_cast<std::size_t>(order); };
  if (c.ar.size() != count(orders.p) || c.ma.size() != count(orders.q) ||
      c.seasonalAr.size() != count(orders.seasonalP) ||
      c.seasonalMa.size() != count(orders.seasonalQ))
    throwBadModelInput("The ARIMA coefficients do not match the orders.");
  const Polynomial delta = differencing(orders);
  const std::vector<double> w = differencedBy(y, delta);
  const std::size_t m = delta.size() - 1;
  const StateSpace space = stateSpaceOf(orders, c);
  KalmanFilter filter(space);
  if (!filter.valid()) throwBadModelInput("The ARIMA coefficients are not stationary.");
  ArimaRun run;
  // The first m values are used up by differencing and stand as their own fit, so fitted is as
  // long as y while standardizedErrors is m shorter.
  run.fitted.assign(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(m));
  for (std::size_t t = 0; t < w.size(); ++t) {
    const auto [v, f] = filter.observe(w[t] - c.mean);
    // w[t] differs from y[t + m] only by past values that are already known, so the one-step error
    // is the same on both scales.
    run.fitted.push_back(y[t + m] - v);
    run.standardizedErrors.push_back(v / std::sqrt(f * c.variance));
  }
  // The state joined with the last m values of y, newest first: the next y
  // is mu + alpha[0] - sum delta_k y_-k.
  const std::size_t r = space.r;
  const std::size_t size = r + m;
  std::vector<double> x(size, 0.0);
  Dense cov(size * size, 0.0);
  // The filter's state is already the prediction for the first step ahead. The past values of y
  // are known exactly, so their rows in cov stay 0.
  for (std::size_t i = 0; i < r; ++i) {
    x[i] = filter.state()[i];
    for (std::size_t j = 0; j < r; ++j)
      cov[i * size + j] = c.variance * filter.covariance()[i * r + j];
  }
  for (std::size_t k = 0; k < m; ++k) x[r + k] = y[y.size() - 1 - k];
  Dense step(size * size, 0.0);
  std::vector<double> g(size, 0.0);
  g[0] = 1.0;
  // Undoes the differencing: with d = 1, delta is (1, -1), so the last y gets weight 1 and is
  // added to the predicted change.
  for (std::size_t k = 1; k <= m; ++k) g[r + k - 1] = -delta[k];
  for (std::size_t i = 0; i < r; ++i) {
    step[i * size] = space.transition[i];
    if (i + 1 < r) step[i * size + i + 1] = 1.0;
  }
  // Row r makes the newest y out of g, and the rows below shift the older values down by one.
  // Without differencing these rows do not exist.
  if (m > 0) {
    for (std::size_t j = 0; j < size; ++j) step[r * size + j] = g[j];
    for (std::size_t k = 1; k < m; ++k) step[(r + k) * size + r + k - 1] = 1.0;
  }
  for (int h = 0; h < numForecasts; ++h) {
    double forecast = c.mean;
    for (std::size_t j = 0; j < size; ++j) forecast += g[j] * x[j];
    double variance = 0.0;
    for (std::size_t i = 0; i < size; ++i)
      for (std::size_t j = 0; j < size; ++j) variance += g[i] * cov[i * size + j] * g[j];
    run.forecasts.push_back(forecast);
    // Rounding may push a variance just below 0, which the square root would turn into NaN.
    run.forecastDeviations.push_back(std::sqrt(std::max(variance, 0.0)));
    std::vector<double> moved(size, 0.0);
    for (std::size_t i = 0; i < size; ++i)
      for (std::size_t j = 0; j < size; ++j) moved[i] += step[i * size + j] * x[j];
    // The mean is not part of the state, so it must be added to the new y by hand; the forecast
    // above adds it in the same way.
    if (m > 0) moved[r] += c.mean;
    x = std::move(moved);
    cov = multiplied(multiplied(step, cov, size, false), step, size, true);
    // A new error enters through the ARMA state and reaches y a step later through g. For a random
    // walk with variance 4 the forecast variances are 4, 8, 12, so the deviations are 2, 2.83 and
    // 3.46.
    for (std::size_t i = 0; i < r; ++i)
      for (std::size_t j = 0; j < r; ++j)
        cov[i * size + j] += c.variance * space.loading[i] * space.loading[j];
  }
  return run;
}

}  // namespace Vexaro::TimeSeries
