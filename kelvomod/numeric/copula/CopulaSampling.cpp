#include "kelvomod/numeric/copula/CopulaSampling.h"

#include "kelvomod/numeric/copula/NormalBlocks.h"
#include "kelvomod/numeric/linalg/LapackWorkers.h"
#include "kelvomod/numeric/special/NormalHelpers.h"
#include "platform/os/EngineModule.h"
#include "kelvomod/numeric/special/StudentHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace kelvo {
namespace {

// Draws land strictly inside (0, 1): at least half a 53-bit step above 0,
// at most the largest double below 1 (1 minus half a step would round to 1).
constexpr double kEdge = 0x1p-54;
constexpr double kBelowOne = 1 - 0x1p-53;

double inside(double u) { return std::clamp(u, kEdge, kBelowOne); }

double standardNormal(UniformSource& uniforms) { return normalInv(uniforms.next(), 0, 1); }

double standardExponential(UniformSource& uniforms) { return -std::log(uniforms.next()); }

// log(1 + e^x) without overflow for large x or loss for very negative x.
double softplus(double x) { return x > 0 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x)); }

// log(e^a + e^b).
double logSumExp(double a, double b) {
  const double high = std::max(a, b);
  if (high == -std::numeric_limits<double>::infinity()) return high;
  return high + std::log1p(std::exp(std::min(a, b) - high));
}

// Gamma(shape, 1) by Marsaglia and Tsang's squeeze; a shape below 1 is
// raised by one and the draw scaled by U^(1 / shape).
double gammaVariate(double shape, UniformSource& uniforms) {
  if (shape < 1) return gammaVariate(shape + 1, uniforms) * std::pow(uniforms.next(), 1 / shape);
  const double d = shape - 1.0 / 3.0;
  const double c = 1 / std::sqrt(9 * d);
  for (;;) {
    double x = 0, v = 0;
    do {
      x = standardNormal(uniforms);
      v = 1 + c * x;
    } while (v <= 0);
    v = v * v * v;
    const double u = uniforms.next();
    if (u < 1 - 0.0331 * x * x * x * x) return d * v;
    if (std::log(u) < 0.5 * x * x + d * (1 - v + std::log(v))) return d * v;
  }
}

// The logarithm of a Gamma(shape, 1) draw: a small shape makes draws far
// below the smallest double (U^(1 / shape) underflows), their logarithm
// does not.
double logGammaVariate(double shape, UniformSource& uniforms) {
  if (shape >= 1) return std::log(gammaVariate(shape, uniforms));
  const double raised = std::log(gammaVariate(shape + 1, uniforms));
  return raised + std::log(uniforms.next()) / shape;
}

// The logarithm of a draw of the logarithmic series of parameter p = 1 -
// e^-theta, by Kemp's LK method: V = floor(1 + log v / log q), q = 1 -
// e^(-theta U). A large theta makes q so near 1 that log q needs log1p
// (and, past e^-700, its leading term -e^(-theta U)), and V so large that
// only its logarithm keeps its size.
double logLogarithmicVariate(double theta, UniformSource& uniforms) {
  const double p = -std::expm1(-theta);
  const double v = uniforms.next();
  if (v >= p) return 0;
  const double x = theta * uniforms.next();
  const double q = -std::expm1(-x);
  if (v > q) return 0;
  if (v > q * q) return std::numbers::ln2;
  const double logMinusLogQ = x > 700 ? -x : std::log(-std::log1p(-std::exp(-x)));
  const double logRatio = std::log(-std::log(v)) - logMinusLogQ;
  // Past e^36 adding 1 and taking the floor no longer change a double.
  return logRatio > 36 ? logRatio : std::log(std::floor(1 + std::exp(logRatio)));
}

// Alpha times the logarithm of a positive stable variate of Laplace
// transform exp(-t^alpha), 0 < alpha < 1, by Kanter's representation,
// V = sin(alpha A) / sin(A)^(1 / alpha) (sin((1 - alpha) A) / W)^((1 -
// alpha) / alpha): scaled by alpha, its terms stay finite however small
// alpha is.
double scaledLogStableVariate(double alpha, UniformSource& uniforms) {
  const double angle = std::numbers::pi * uniforms.next();
  const double w = standardExponential(uniforms);
  return alpha * std::log(std::sin(alpha * angle)) - std::log(std::sin(angle)) +
         (1 - alpha) * (std::log(std::sin((1 - alpha) * angle)) - std::log(w));
}

// Frank's generator inverse psi(t) = -log(1 - (1 - e^-theta) e^-t) / theta
// at t = e^logT. Up to theta 1 the log1p form is exact; above it the sum
// 1 - e^-t + e^(-t - theta) is taken in logarithms, since for the small t
// of a large frailty 1 - e^-t is far below a double's step at 1.
double frankGeneratorInverse(double theta, double logT) {
  if (theta <= 1) return -std::log1p(std::exp(-std::exp(logT)) * std::expm1(-theta)) / theta;
  const double t = std::exp(logT);
  const double logOneMinusExp = logT < -30 ? logT - t / 2 : std::log(-std::expm1(-t));
  return -logSumExp(logOneMinusExp, -t - theta) / theta;
}

// Past these parameters a family's draws differ from its limit copula by
// less than a double's step: independence for |theta| below 2^-100 (Gumbel:
// theta 1), comonotonicity (every u_i the same uniform) for theta above
// 2^60 and countermonotonicity (u, 1 - u) for Frank below -2^60.
constexpr double kIndependentBelow = 0x1p-100;
constexpr double kMonotoneAbove = 0x1p60;

enum class LimitCopula { none, independence, comonotone, countermonotone };

LimitCopula limitOf(const Copula& copula) {
  const double theta = copula.theta();
  if (copula.family() == CopulaFamily::gumbel)
    return theta == 1               ? LimitCopula::independence
           : theta > kMonotoneAbove ? LimitCopula::comonotone
                                    : LimitCopula::none;
  if (std::fabs(theta) < kIndependentBelow) return LimitCopula::independence;
  if (theta > kMonotoneAbove) return LimitCopula::comonotone;
  if (theta == -1 && copula.family() == CopulaFamily::clayton) return LimitCopula::countermonotone;
  if (theta < -kMonotoneAbove) return LimitCopula::countermonotone;
  return LimitCopula::none;
}

void drawLimit(LimitCopula limit, std::size_t d, UniformSource& uniforms, double* out) {
  const double first = uniforms.next();
  for (std::size_t i = 0; i < d; ++i)
    out[i] = limit == LimitCopula::independence ? (i == 0 ? first : uniforms.next())
             : limit == LimitCopula::comonotone ? first
                                                : inside(i == 0 ? first : 1 - first);
}

// Marshall and Olkin's construction with the frailty V and the ratios t_i =
// E_i / V in logarithms, so that neither a frailty near 0 (Clayton's large
// theta) nor a huge one (Frank's) loses the draws' spread.
void drawMarshallOlkin(const Copula& copula, UniformSource& uniforms, double* out) {
  const double theta = copula.theta();
  const std::size_t d = copula.dimension();
  switch (copula.family()) {
    case CopulaFamily::clayton: {
      // psi(t) = (1 + t)^(-1 / theta)
      const double logV = logGammaVariate(1 / theta, uniforms);
      for (std::size_t i = 0; i < d; ++i)
        out[i] =
            inside(std::exp(-softplus(std::log(standardExponential(uniforms)) - logV) / theta));
      return;
    }
    case CopulaFamily::frank: {
      const double logV = logLogarithmicVariate(theta, uniforms);
      for (std::size_t i = 0; i < d; ++i)
        out[i] =
            inside(frankGeneratorInverse(theta, std::log(standardExponential(uniforms)) - logV));
      return;
    }
    default: {
      // psi(t) = exp(-t^(1 / theta)), with alpha log V for V.
      const double alpha = 1 / theta;
      const double scaledLogV = scaledLogStableVariate(alpha, uniforms);
      for (std::size_t i = 0; i < d; ++i)
        out[i] = inside(
            std::exp(-std::exp(alpha * std::log(standardExponential(uniforms)) - scaledLogV)));
      return;
    }
  }
}

// Clayton or Frank with theta below 0 in two dimensions: u, then v from the
// conditional distribution C(v | u) = w, each in a form that keeps its
// precision as theta nears 0 or (Frank) grows large.
void drawConditionalPair(const Copula& copula, UniformSource& uniforms, double* out) {
  const double theta = copula.theta();
  const double u = uniforms.next();
  const double w = uniforms.next();
  out[0] = u;
  if (copula.family() == CopulaFamily::clayton) {
    // v = (1 + u^a (w^(a / (1 - a)) - 1))^(1 / a), a = -theta in (0, 1).
    const double a = -theta;
    const double inner = std::exp(a * std::log(u)) * std::expm1(a / (1 - a) * std::log(w));
    out[1] = inside(std::exp(std::log1p(inner) / a));
    return;
  }
  // v = log(1 + A / B) / lambda, lambda = -theta, A = w (e^lambda - 1),
  // B = w + (1 - w) e^(lambda u).
  const double lambda = -theta;
  const double logExpm1 =
      lambda > 1 ? lambda + std::log1p(-std::exp(-lambda)) : std::log(std::expm1(lambda));
  const double logA = std::log(w) + logExpm1;
  const double logB = logSumExp(std::log(w), std::log1p(-w) + lambda * u);
  out[1] = inside(softplus(logA - logB) / lambda);
}

// Above this dimension a block of elliptical draws takes its correlated
// normals from one matrix product.
constexpr std::size_t kBlockProductAbove = 32;

void drawElliptical(const Copula& copula, UniformSource& uniforms, double* out) {
  const std::size_t d = copula.dimension();
  const CopulaMatrix& l = copula.factor();
  std::vector<double> z(d);
  for (double& x : z) x = standardNormal(uniforms);
  const double nu = copula.degreesOfFreedom();
  const double scale = copula.family() == CopulaFamily::student
                           ? std::sqrt(nu / (2 * gammaVariate(nu / 2, uniforms)))
                           : 1;
  for (std::size_t i = 0; i < d; ++i) {
    double y = 0;
    for (std::size_t k = 0; k <= i; ++k) y += l[i][k] * z[k];
    out[i] = inside(copula.family() == CopulaFamily::student ? studentCdf(nu, y * scale)
                                                             : normalCdf(y, 0, 1));
  }
}

}  // namespace

void drawCopula(const Copula& copula, UniformSource& uniforms, double* out) {
  if (!isArchimedean(copula.family())) return drawElliptical(copula, uniforms, out);
  if (const LimitCopula limit = limitOf(copula); limit != LimitCopula::none)
    return drawLimit(limit, copula.dimension(), uniforms, out);
  if (copula.theta() < 0) return drawConditionalPair(copula, uniforms, out);
  drawMarshallOlkin(copula, uniforms, out);
}

CopulaBlockDraws::CopulaBlockDraws(const Copula& copula) : copula_(copula) {
  const std::size_t d = copula.dimension();
  if (isArchimedean(copula.family()) || d <= kBlockProductAbove) return;
  lower_.assign(d * d, 0.0);
  for (std::size_t i = 0; i < d; ++i)
    std::copy_n(copula.factor()[i].begin(), i + 1, lower_.begin() + i * d);
}

// The count rows z of Z (count x d, row after row) become the rows of
// Z L^T: by BLAS, or by the sums of drawElliptical when the LAPACK module
// cannot be loaded.
void CopulaBlockDraws::correlate(std::size_t count, double* z) const {
  const std::size_t d = copula_.dimension();
  try {
    if (multiplyByLowerTransposedFlat(static_cast<int>(count), static_cast<int>(d), lower_.data(),
                                      z))
      return;
  } catch (const platform::os::EngineModuleMissing&) {
  }
  // Row element i takes the elements up to i only: from the last one down,
  // each is replaced after every element that still needs it.
  const CopulaMatrix& l = copula_.factor();
  for (std::size_t t = 0; t < count; ++t)
    for (std::size_t i = d; i-- > 0;) {
      double sum = 0;
      for (std::size_t k = 0; k <= i; ++k) sum += l[i][k] * z[t * d + k];
      z[t * d + i] = sum;
    }
}

void CopulaBlockDraws::draw(UniformSource& uniforms, std::size_t count, double* out) const {
  const std::size_t d = copula_.dimension();
  if (lower_.empty()) {
    for (std::size_t t = 0; t < count; ++t) drawCopula(copula_, uniforms, out + t * d);
    return;
  }
  // drawElliptical for count draws at once, the uniforms in the same order:
  // each draw's normals and normal distribution function over its row
  // while the row is in the cache, and the rows correlated together.
  const bool student = copula_.family() == CopulaFamily::student;
  const double nu = copula_.degreesOfFreedom();
  std::vector<double> scale(student ? count : 0);
  for (std::size_t t = 0; t < count; ++t) {
    double* row = out + t * d;
    uniforms.fill(row, d);
    if (student) scale[t] = std::sqrt(nu / (2 * gammaVariate(nu / 2, uniforms)));
    normalInvStdBlock(row, row, d);
  }
  correlate(count, out);
  for (std::size_t t = 0; t < count; ++t) {
    double* row = out + t * d;
    if (student)
      for (std::size_t i = 0; i < d; ++i) row[i] = studentCdf(nu, row[i] * scale[t]);
    else
      normalCdfBlock(row, row, d);
    for (std::size_t i = 0; i < d; ++i) row[i] = inside(row[i]);
  }
}

}  // namespace kelvo
