#pragma once
// Seasonal ARIMA (p,d,q)(P,D,Q)s by exact Gaussian likelihood. The series y
// is differenced d times at lag 1 and D times at lag s into w, which follows
//   phi(L) Phi(L^s) (w_t - mu) = theta(L) Theta(L^s) e_t,
// phi(L) = 1 - phi_1 L - ..., theta(L) = 1 + theta_1 L + ..., e_t normal
// with variance sigma2, and a mean mu only when nothing is differenced (the
// intercept c = mu phi(1) Phi(1) of the same model written as
// phi Phi w_t = c + theta Theta e_t). The likelihood is that of w: the
// expanded ARMA in innovations state-space form (state size
// max(p + sP, q + sQ + 1)) through a Kalman filter started from the
// stationary state covariance, sigma2 concentrated out. The coefficients are
// fitted in an unconstrained form that keeps the AR polynomials stationary
// and the MA polynomials invertible (partial autocorrelations
// x / sqrt(1 + x^2) through the Durbin-Levinson recursion): first by
// conditional sum of squares from zero, then by the exact likelihood, both
// with the BFGS minimiser. The covariance of the estimates is the inverse of
// the negative numerical Hessian of the log-likelihood in (intercept, AR, MA,
// seasonal AR, seasonal MA, sigma2).

#include <string>
#include <vector>

namespace Vexaro::TimeSeries {

struct ArimaOrders {
  int p = 0;
  int d = 0;
  int q = 0;
  int seasonalP = 0;
  int seasonalD = 0;
  int seasonalQ = 0;
  int period = 0;

  bool withMean() const { return d == 0 && seasonalD == 0; }
};

struct ArimaCoefficients {
  std::vector<double> ar;
  std::vector<double> ma;
  std::vector<double> seasonalAr;
  std::vector<double> seasonalMa;
  // 0 without a mean term.
  double mean = 0.0;
  double variance = 1.0;

  // mu phi(1) Phi(1).
  double intercept() const;
};

struct ArimaFit {
  ArimaOrders orders;
  ArimaCoefficients coefficients;
  double logLikelihood = 0.0;
  // The length of the differenced series.
  int numObservations = 0;
  int iterations = 0;
  // "intercept" (with a mean), "ar.L1", ..., "ma.L1", ..., "ar.S.L<s>", ...,
  // "ma.S.L<s>", ..., "sigma2"; their values and covariance (NaN where the
  // Hessian cannot be inverted).
  std::vector<std::string> terms;
  std::vector<double> estimates;
  std::vector<std::vector<double>> covariance;
};

// Bad orders, a series too short for them or one the likelihood cannot be
// evaluated on (constant) throw.
ArimaFit fitSeasonalArima(const std::vector<double>& series, const ArimaOrders& orders,
                          int maxIterations);

// A model run over a series.
struct ArimaRun {
  // One-step predictions of the series; the first d + sD values, which
  // differencing leaves without a prediction, are the series itself.
  std::vector<double> fitted;
  // The one-step errors of the differenced series over their standard
  // deviations.
  std::vector<double> standardizedErrors;
  // The next numForecasts values of the series and their standard deviations.
  std::vector<double> forecasts;
  std::vector<double> forecastDeviations;
};

// A series shorter than the differencing throws.
ArimaRun runSeasonalArima(const ArimaOrders& orders, const ArimaCoefficients& coefficients,
                          const std::vector<double>& series, int numForecasts);

}  // namespace Vexaro::TimeSeries
