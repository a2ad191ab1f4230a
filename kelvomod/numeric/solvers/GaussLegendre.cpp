#include "kelvomod/numeric/solvers/GaussLegendre.h"

#include <cmath>
#include <utility>

#include "kelvomod/numeric/special/Elementary.h"

namespace kelvo {
namespace {

// P_n(z) and P_(n-1)(z) by the three-term recurrence.
std::pair<double, double> legendrePair(int n, double z) {
  double p1 = 1.0, p2 = 0.0;
  for (int j = 1; j <= n; ++j) {
    const double p3 = p2;
    p2 = p1;
    p1 = ((2.0 * j - 1.0) * z * p2 - (j - 1.0) * p3) / j;
  }
  return {p1, p2};
}

double legendreDerivative(int n, double z) {
  const auto [pn, pn1] = legendrePair(n, z);
  return n * (z * pn - pn1) / (z * z - 1.0);
}

// The Newton step P_n(z) / P_n'(z).
double legendreRatio(int n, double z) {
  return legendrePair(n, z).first / legendreDerivative(n, z);
}

}  // namespace

void gaussLegendreNodes(double a, double b, double* x, double* w, int n) {
  const int half = (n + 1) / 2;
  const double m = (a + b) / 2.0;
  const double h = (b - a) / 2.0;
  for (int i = 1; i <= half; ++i) {
    double z = std::cos(kPi * (i - 0.25) / (n + 0.5));
    double previous;
    // Newton's method on P_n converges in a handful of steps from this start.
    int step = 0;
    do {
      previous = z;
      z = previous - legendreRatio(n, previous);
    } while (std::fabs(z - previous) > 3e-11 && ++step < 100);
    // The weight takes P_n' at the final iterate: at the one before it, up to
    // 3e-11 away, the weights would carry errors near 1e-11.
    const double derivative = legendreDerivative(n, z);
    x[i] = m - h * z;
    x[n + 1 - i] = m + h * z;
    w[i] = w[n + 1 - i] = 2.0 * h / ((1.0 - z * z) * derivative * derivative);
  }
}

double integrateGaussLegendre200(std::vector<double> parameters, VectorIntegrand f, double a,
                                 double b) {
  constexpr int kPoints = 200;
  // Nodes and weights of the rule on [0, 1]: paired as m + h x and m - h x
  // they cover [a, b] half by half, with the weights summing to 1 on each half.
  double x[kPoints + 1];
  double w[kPoints + 1];
  gaussLegendreNodes(0.0, 1.0, x, w, kPoints);
  const double m = (a + b) / 2.0;
  const double h = (b - a) / 2.0;
  double sum = 0.0;
  for (int i = 1; i <= kPoints; ++i)
    sum += w[i] * (f(m + h * x[i], parameters) + f(m - h * x[i], parameters));
  return h * sum;
}

}  // namespace kelvo
