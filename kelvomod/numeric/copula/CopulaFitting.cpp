/*
 * Fits a copula to data by maximum likelihood. Samples are first turned into ranks strictly
 * between 0 and 1, which the fit then takes as its input. The likelihood is a sum of two-variable
 * log densities over the pairs of columns, also above two dimensions. Gauss needs no search, as
 * its correlation matrix is given; the other families search one parameter, over a coarse grid and
 * then by Brent's method. The result carries the copula, its log-likelihood and Akaike's
 * criterion, where lower is better.
 */
#include "kelvomod/numeric/copula/CopulaFitting.h"

#include "kelvomod/numeric/solvers/PowellMinimiser.h"
#include "kelvomod/numeric/special/GammaFunctions.h"
#include "kelvomod/numeric/special/NormalHelpers.h"
#include "kelvomod/numeric/special/StudentHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace kelvo {
namespace {

// A log-likelihood of -infinity (a point outside the support) counts as a
// very large objective, which the line search can compare.
constexpr double kOutside = 1e300;
constexpr int kGridPoints = 16;
constexpr int kBrentBudget = 60;
// Theta is kept this far from 0, where Clayton and Frank become independence.
constexpr double kSmallestTheta = 1e-6;

// For theta above 0 the base is above 1, but a negative theta leaves part of the unit square
// without density. With theta = -0.5 and u = v = 0.04 the base is 0.2 + 0.2 - 1 = -0.6, so the
// point gets minus infinity before the logarithm of the base is taken.
double claytonLogDensity(double theta, double u, double v) {
  const double base = std::pow(u, -theta) + std::pow(v, -theta) - 1;
  if (!(base > 0)) return -std::numeric_limits<double>::infinity();
  return std::log1p(theta) - (theta + 1) * (std::log(u) + std::log(v)) -
         (2 + 1 / theta) * std::log(base);
}

// For a negative theta both a and den are negative: theta * a is still positive, and den needs its
// absolute value before the logarithm. Using expm1 keeps the digits that 1 - exp(-theta) would
// lose when theta is close to 0.
double frankLogDensity(double theta, double u, double v) {
  const double a = -std::expm1(-theta);
  const double den = a - std::expm1(-theta * u) * std::expm1(-theta * v);
  return std::log(theta * a) - theta * (u + v) - 2 * std::log(std::fabs(den));
}

// Needs u and v strictly inside (0, 1), or the logarithms of x and y are not finite. At theta = 1
// the terms cancel to 0, the log density of independence, which is a quick check after any change.
double gumbelLogDensity(double theta, double u, double v) {
  const double x = -std::log(u), y = -std::log(v);
  const double s = std::pow(x, theta) + std::pow(y, theta);
  const double a = std::pow(s, 1 / theta);
  return -a - std::log(u) - std::log(v) + (theta - 1) * (std::log(x) + std::log(y)) -
         (2 - 1 / theta) * std::log(s) + std::log(a + theta - 1);
}

double archimedeanLogDensity(CopulaFamily family, double theta, double u, double v) {
  switch (family) {
    case CopulaFamily::clayton:
      return claytonLogDensity(theta, u, v);
    case CopulaFamily::frank:
      return frankLogDensity(theta, u, v);
    default:
      return gumbelLogDensity(theta, u, v);
  }
}

// Quantile scores of the pseudo-observations: normal, or Student's of nu
// degrees of freedom.
SampleColumns scores(const SampleColumns& pseudo, CopulaFamily family, double nu) {
  SampleColumns out(pseudo.size());
  for (std::size_t j = 0; j < pseudo.size(); ++j)
    for (double u : pseudo[j])
      out[j].push_back(family == CopulaFamily::student ? studentInv(nu, u) : normalInv(u, 0, 1));
  return out;
}

// The log density of the Gauss (nu = 0) or Student copula at the scores x, y.
double ellipticalLogDensity(double rho, double nu, double x, double y) {
  // The marginal densities are divided out, so the Gauss result is 0 when rho is 0. The Student
  // result is not, because its variables stay dependent even when uncorrelated. Rho must lie
  // strictly between -1 and 1.
  const double oneMinus = 1 - rho * rho;
  const double q = (x * x + y * y - 2 * rho * x * y) / oneMinus;
  if (nu == 0) return -0.5 * std::log(oneMinus) - 0.5 * (q - x * x - y * y);
  return logGamma(nu / 2 + 1) + logGamma(nu / 2) - 2 * logGamma((nu + 1) / 2) -
         0.5 * std::log(oneMinus) - (nu + 2) / 2 * std::log1p(q / nu) +
         (nu + 1) / 2 * (std::log1p(x * x / nu) + std::log1p(y * y / nu));
}

// Three columns give the pairs (0, 1), (0, 2) and (1, 2), each with the same theta. The row count
// is taken from the first column of a pair, so the columns must be equally long.
double archimedeanLogLikelihood(CopulaFamily family, double theta, const SampleColumns& pseudo) {
  double sum = 0;
  for (std::size_t i = 0; i < pseudo.size(); ++i)
    for (std::size_t j = i + 1; j < pseudo.size(); ++j)
      for (std::size_t r = 0; r < pseudo[i].size(); ++r)
        sum += archimedeanLogDensity(family, theta, pseudo[i][r], pseudo[j][r]);
  return sum;
}

double ellipticalLogLikelihood(CopulaFamily family, double nu, const SampleColumns& pseudo,
                               const CopulaMatrix& correlation) {
  // Student scores depend on nu, so they are computed anew for each value the search tries; they
  // cannot be kept from one evaluation to the next.
  const SampleColumns x = scores(pseudo, family, nu);
  const double shape = family == CopulaFamily::student ? nu : 0;
  double sum = 0;
  for (std::size_t i = 0; i < x.size(); ++i)
    for (std::size_t j = i + 1; j < x.size(); ++j)
      for (std::size_t r = 0; r < x[i].size(); ++r)
        sum += ellipticalLogDensity(correlation[i][j], shape, x[i][r], x[j][r]);
  return sum;
}

// The one parameter searched, with the log-likelihood it gives.
struct Search {
  CopulaFamily family;
  // Both pointers are borrowed: the pseudo-observations and the matrix must outlive the search.
  // The matrix is read for the elliptical families only.
  const SampleColumns* pseudo;
  const CopulaMatrix* correlation;

  // Archimedean: theta itself; Student: the log of the degrees of freedom.
  double parameter(double t) const {
    if (family == CopulaFamily::student) return std::exp(t);
    // The sign is kept, so a t of -1e-9 becomes -1e-6 and the search can approach independence
    // from either side without dividing by 0.
    return std::fabs(t) < kSmallestTheta ? std::copysign(kSmallestTheta, t) : t;
  }
  double logLikelihood(double t) const {
    return isArchimedean(family)
               ? archimedeanLogLikelihood(family, parameter(t), *pseudo)
               : ellipticalLogLikelihood(family, parameter(t), *pseudo, *correlation);
  }
};

// Has the form the minimiser calls, with the Search passed as the context. Infinite and NaN
// likelihoods alike become the large finite value, so that comparisons between points keep
// working.
double negativeLogLikelihood(std::uint32_t, void* context, const double* t) {
  const double value = static_cast<const Search*>(context)->logLikelihood(*t);
  return std::isfinite(value) ? -value : kOutside;
}

// The searched interval of each family: Clayton and Frank may go below 0
// in two dimensions only; Student's degrees of freedom from 1 to 200.
void searchInterval(CopulaFamily family, std::size_t dimension, double& low, double& high) {
  const bool pair = dimension == 2;
  switch (family) {
    case CopulaFamily::clayton:
      // The lower end stays just above -1, where log1p(theta) would be minus infinity.
      low = pair ? -0.999 : kSmallestTheta, high = 50;
      return;
    case CopulaFamily::frank:
      low = pair ? -60 : kSmallestTheta, high = 60;
      return;
    case CopulaFamily::gumbel:
      low = 1, high = 50;
      return;
    default:
      // These are logarithms, undone by Search::parameter: 0 stands for 1 degree of freedom.
      low = 0, high = std::log(200.0);
      return;
  }
}

// The best point of a grid over [low, high], refined by Brent's method
// between its neighbours.
double maximiseLikelihood(Search& search, double low, double high) {
  // Sixteen points make fifteen steps: for Gumbel, (50 - 1) / 15, or about 3.27. The grid comes
  // first because Brent's method alone could settle in a lesser local optimum.
  const double step = (high - low) / (kGridPoints - 1);
  double best = low, bestValue = kOutside;
  const double direction = 1, origin = 0;
  for (int k = 0; k < kGridPoints; ++k) {
    const double t = low + k * step;
    const double value = negativeLogLikelihood(1, &search, &t);
    if (value < bestValue) best = t, bestValue = value;
  }
  // Origin 0 and direction 1 make the position on the line the parameter itself. The clamps keep
  // the bracket inside the interval when the best grid point is one of its ends.
  return brentMinimise(1, &search, &direction, &origin, std::max(low, best - step), best,
                       std::min(high, best + step), kBrentBudget, negativeLogLikelihood);
}

}  // namespace

// Each column is ranked by itself, and ties share their mean rank. The values 5, 2, 5, 9 get ranks
// 2.5, 1, 2.5, 4 and, divided by n + 1 = 5, become 0.5, 0.2, 0.5, 0.8. Dividing by n would turn
// the largest into 1, where the quantile scores are infinite. Values must not be NaN, since the
// sort needs a consistent order.
SampleColumns pseudoObservations(const SampleColumns& columns) {
  SampleColumns out;
  for (const std::vector<double>& column : columns) {
    const std::size_t n = column.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return column[a] < column[b]; });
    std::vector<double> ranks(n);
    for (std::size_t k = 0; k < n;) {
      std::size_t end = k + 1;
      while (end < n && column[order[end]] == column[order[k]]) ++end;
      const double mean = (k + end + 1) / 2.0;  // ranks k + 1 .. end
      for (std::size_t m = k; m < end; ++m) ranks[order[m]] = mean / (n + 1);
      k = end;
    }
    out.push_back(std::move(ranks));
  }
  return out;
}

CopulaFit fitCopula(CopulaFamily family, const SampleColumns& pseudo,
                    const CopulaMatrix& correlation) {
  const std::size_t d = pseudo.size();
  const double pairs = d * (d - 1) / 2.0;
  if (family == CopulaFamily::gauss) {
    // Made before the likelihood is computed, so that an unusable matrix throws before its entries
    // are used.
    Copula copula = Copula::elliptical(family, correlation);
    const double logLikelihood = ellipticalLogLikelihood(family, 0, pseudo, correlation);
    return {std::move(copula), logLikelihood, 2 * pairs - 2 * logLikelihood};
  }
  Search search{family, &pseudo, &correlation};
  double low = 0, high = 0;
  searchInterval(family, d, low, high);
  const double best = maximiseLikelihood(search, low, high);
  const double parameter = search.parameter(best);
  Copula copula = isArchimedean(family) ? Copula::archimedean(family, d, parameter)
                                        : Copula::elliptical(family, correlation, parameter);
  // Takes the searched t, not the converted parameter: for Student, logLikelihood applies the
  // exponential itself.
  const double logLikelihood = search.logLikelihood(best);
  // Student counts one correlation per pair plus the degrees of freedom: 3 + 1 = 4 in three
  // dimensions. The correlations count although they are given, not searched.
  const double parameters = isArchimedean(family) ? 1 : pairs + 1;
  return {std::move(copula), logLikelihood, 2 * parameters - 2 * logLikelihood};
}

}  // namespace kelvo
