#include "kelvomod/numeric/copula/CopulaSampling.h"

#include "kelvomod/numeric/special/NormalHelpers.h"
#include "kelvomod/numeric/special/StudentHelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kelvo {
namespace {

// Draws land strictly inside (0, 1), half a 53-bit step from either end.
constexpr double kEdge = 0x1p-54;

double inside(double u) { return std::clamp(u, kEdge, 1 - kEdge); }

double standardNormal(UniformSource& uniforms) { return normalInv(uniforms.next(), 0, 1); }

double standardExponential(UniformSource& uniforms) { return -std::log(uniforms.next()); }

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

// The logarithmic series of parameter p = 1 - e^-theta, by Kemp's LK method.
double logarithmicVariate(double theta, UniformSource& uniforms) {
  const double p = -std::expm1(-theta);
  const double v = uniforms.next();
  if (v >= p) return 1;
  const double q = -std::expm1(-theta * uniforms.next());
  if (v > q) return 1;
  if (v > q * q) return 2;
  return std::floor(1 + std::log(v) / std::log(q));
}

// A positive stable variate of Laplace transform exp(-t^alpha), 0 < alpha
// < 1, by Kanter's representation.
double positiveStableVariate(double alpha, UniformSource& uniforms) {
  const double angle = std::numbers::pi * uniforms.next();
  const double w = standardExponential(uniforms);
  return std::sin(alpha * angle) / std::pow(std::sin(angle), 1 / alpha) *
         std::pow(std::sin((1 - alpha) * angle) / w, (1 - alpha) / alpha);
}

void drawMarshallOlkin(const Copula& copula, UniformSource& uniforms, double* out) {
  const double theta = copula.theta();
  const std::size_t d = copula.dimension();
  switch (copula.family()) {
    case CopulaFamily::clayton: {
      const double v = gammaVariate(1 / theta, uniforms);
      for (std::size_t i = 0; i < d; ++i)
        out[i] = inside(std::pow(1 + standardExponential(uniforms) / v, -1 / theta));
      return;
    }
    case CopulaFamily::frank: {
      const double v = logarithmicVariate(theta, uniforms);
      const double spread = std::expm1(-theta);
      for (std::size_t i = 0; i < d; ++i) {
        const double s = std::exp(-standardExponential(uniforms) / v);
        out[i] = inside(-std::log1p(s * spread) / theta);
      }
      return;
    }
    default: {
      const double v = theta == 1 ? 1 : positiveStableVariate(1 / theta, uniforms);
      for (std::size_t i = 0; i < d; ++i)
        out[i] = inside(std::exp(-std::pow(standardExponential(uniforms) / v, 1 / theta)));
      return;
    }
  }
}

// Clayton or Frank with theta below 0 in two dimensions: u, then v from the
// conditional distribution C(v | u) = w.
void drawConditionalPair(const Copula& copula, UniformSource& uniforms, double* out) {
  const double theta = copula.theta();
  const double u = uniforms.next();
  const double w = uniforms.next();
  out[0] = u;
  if (copula.family() == CopulaFamily::clayton) {
    out[1] =
        theta == -1
            ? inside(1 - u)
            : inside(std::pow(1 + std::pow(u, -theta) * (std::pow(w, -theta / (1 + theta)) - 1),
                              -1 / theta));
    return;
  }
  const double eu = std::exp(-theta * u);
  out[1] = inside(-std::log1p(w * std::expm1(-theta) / (eu - w * (eu - 1))) / theta);
}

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
  if (copula.theta() < 0) return drawConditionalPair(copula, uniforms, out);
  drawMarshallOlkin(copula, uniforms, out);
}

}  // namespace kelvo
