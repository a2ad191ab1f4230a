#include "kelvomod/uncertainty/alt/PertFits.h"

#include "kelvomod/numeric/solvers/PowellMinimiser.h"
#include "kelvomod/numeric/special/IncompleteBeta.h"
#include "kelvomod/runtime/NumericPredicates.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"
#include "kelvomod/uncertainty/alt/BetaGeneralSolvers.h"
#include "kelvomod/uncertainty/alt/PertSolvers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kelvo {
namespace {

constexpr double kPertFitAcceptance = 1e-5;

using PertTriple = std::array<double, 3>;  // min, likely, max

void setPertUnsolved(double& a, double& b) { a = b = kAltUnsolved; }

// Two percentiles ordered by probability; the percentile check makes the
// larger value belong to the larger probability.
struct PertPercentilePair {
  double pLo, pHi, xLo, xHi;
};

PertPercentilePair orderPertPair(double p1, double p2, double x1, double x2) {
  return {std::min(p1, p2), std::max(p1, p2), std::min(x1, x2), std::max(x1, x2)};
}

// The PERT fits' refusal of a trial triple: an end crossed, a likely value
// outside its ends, shapes outside (0, 5] in the moment fits, or a triple
// that leaves the percentile values outside its range.
bool pertTripleRefused(const PertTriple& v, double xLo, double xHi, bool shapesAtMostFive) {
  const double m = v[0], L = v[1], M = v[2];
  if (m - L > kPertTolerance || m == M || m > xLo || M < xHi || m > M || L - M > kPertTolerance)
    return true;
  const double a1 = pertShape1(m, L, M);
  const double a2 = pertShape2(m, L, M);
  if (shapesAtMostFive && (a1 > 5 || a2 > 5)) return true;
  return a1 * a2 > 9 || a1 <= 0 || a2 <= 0;
}

// An objective's value: its sum, or kAltUnsolved where it is NaN.
double pertObjectiveValue(double sum) { return std::isnan(sum) ? kAltUnsolved : sum; }

struct PertThreePercentiles {
  double p[3], x[3];

  double residual(const PertTriple& v, int i) const {
    return pertCdf(x[i], v[0], v[1], v[2]) - p[i];
  }
};

double pertThreePercentilesObjective(std::uint32_t /*n*/, void* context, const double* point) {
  const auto& c = *static_cast<const PertThreePercentiles*>(context);
  const PertTriple v{point[0], point[1], point[2]};
  if (pertTripleRefused(v, *std::min_element(c.x, c.x + 3), *std::max_element(c.x, c.x + 3), false))
    return kAltUnsolved;
  double sum = 0;
  for (int i = 0; i < 3; ++i) sum += square(c.residual(v, i));
  return pertObjectiveValue(sum);
}

// Two percentiles with the mean or the variance.
struct PertMomentFit {
  double p1, p2, x1, x2;
  double moment;
  bool isMean;

  double momentOf(const PertTriple& v) const {
    return isMean ? (v[0] + 4 * v[1] + v[2]) / 6 : pertVariance(v[0], v[1], v[2]);
  }
  double percentileMisses(const PertTriple& v) const {
    return std::fabs(pertCdf(x1, v[0], v[1], v[2]) - p1) +
           std::fabs(pertCdf(x2, v[0], v[1], v[2]) - p2);
  }
  // How far a start is off: the moment's error in absolute terms.
  double startError(const PertTriple& v) const {
    return percentileMisses(v) + std::fabs(momentOf(v) - moment);
  }
  double relativeMomentError(const PertTriple& v) const { return (momentOf(v) - moment) / moment; }
};

double pertMomentObjective(std::uint32_t /*n*/, void* context, const double* point) {
  const auto& c = *static_cast<const PertMomentFit*>(context);
  const PertTriple v{point[0], point[1], point[2]};
  if (pertTripleRefused(v, std::min(c.x1, c.x2), std::max(c.x1, c.x2), true)) return kAltUnsolved;
  const double r1 = pertCdf(c.x1, v[0], v[1], v[2]) - c.p1;
  const double r2 = pertCdf(c.x2, v[0], v[1], v[2]) - c.p2;
  const double r3 = c.relativeMomentError(v);
  return pertObjectiveValue(r1 * r1 + r2 * r2 + r3 * r3);
}

// The generalised beta with the given shapes through both percentiles,
// its likely value at the end where the shape is 1.
PertTriple pertMomentStart(const PertMomentFit& c, double shape1, double shape2) {
  double m, M;
  betaGenBoundsFromTwoPercentiles(c.p1, c.p2, c.x1, c.x2, shape1, shape2, m, M);
  return {m, shape1 == 1 ? m : M, M};
}

void fitPertWithMoment(PertMomentFit c, double& minimum, double& likely, double& maximum) {
  const PertTriple a = pertMomentStart(c, 1, 5);
  const PertTriple b = pertMomentStart(c, 5, 1);
  const PertTriple* starts[2] = {&b, &a};
  if (c.startError(b) > c.startError(a)) std::swap(starts[0], starts[1]);
  for (const PertTriple* start : starts) {
    PertTriple v;
    minimizePowell(3, start->data(), &c, v.data(), pertMomentObjective);
    const double error = c.percentileMisses(v) + std::fabs(c.relativeMomentError(v));
    if (error <= kPertFitAcceptance) {
      minimum = v[0];
      likely = v[1];
      maximum = v[2];
      return;
    }
  }
  minimum = likely = maximum = kAltUnsolved;
}

}  // namespace

void pertFitThreePercentiles(double p1, double p2, double p3, double x1, double x2, double x3,
                             double& minimum, double& likely, double& maximum) {
  PertThreePercentiles c{{p1, p2, p3}, {x1, x2, x3}};
  PertTriple start{x1, x2, x3};
  std::sort(start.begin(), start.end());
  PertTriple v;
  minimizePowell(3, start.data(), &c, v.data(), pertThreePercentilesObjective);
  const double misses =
      std::fabs(c.residual(v, 0)) + std::fabs(c.residual(v, 1)) + std::fabs(c.residual(v, 2));
  if (!(misses < kPertFitAcceptance)) {
    minimum = likely = maximum = kAltUnsolved;
    return;
  }
  minimum = v[0];
  likely = v[1];
  maximum = v[2];
}

void pertFromTwoPercentilesAndMin(double p1, double p2, double x1, double x2, double minimum,
                                  double& likely, double& maximum) {
  const PertPercentilePair q = orderPertPair(p1, p2, x1, x2);
  const double g = minimum + (q.xHi - minimum) / betaIncInv(5, 1, q.pHi);
  const double h = minimum + (q.xLo - minimum) / betaIncInv(5, 1, q.pLo);
  // A trial is refused, also when the nested search finds no max for it.
  likely = searchPertRoot(minimum, std::max(g, h), [&](double t) {
    const double M = pertMaxFromPercentile(q.pHi, q.xHi, minimum, t);
    if (M == kAltUnsolved ||
        !(t - M <= kPertTolerance && t >= minimum && minimum <= q.xLo && M >= q.xHi))
      return kAltUnsolved;
    return pertCdf(q.xLo, minimum, t, M) - q.pLo;
  });
  if (likely == kAltUnsolved) return setPertUnsolved(likely, maximum);
  maximum = pertMaxFromPercentile(q.pHi, q.xHi, minimum, likely);
}

void pertFromTwoPercentilesAndMax(double p1, double p2, double x1, double x2, double maximum,
                                  double& minimum, double& likely) {
  const PertPercentilePair q = orderPertPair(p1, p2, x1, x2);
  const double yHi = betaIncInv(1, 5, q.pHi);
  const double yLo = betaIncInv(1, 5, q.pLo);
  const double g = (maximum * yHi - q.xHi) / (yHi - 1);
  const double h = (maximum * yLo - q.xLo) / (yLo - 1);
  // The mirror of the search with the min given: the min follows from the
  // lower percentile, the upper one gives the residual.
  likely = searchPertRoot(std::min(g, h), maximum, [&](double t) {
    const double m = pertMinFromPercentile(q.pLo, q.xLo, maximum, t);
    if (!(t <= maximum && t >= m && m <= q.xLo && maximum >= q.xHi)) return kAltUnsolved;
    return pertCdf(q.xHi, m, t, maximum) - q.pHi;
  });
  if (likely == kAltUnsolved) return setPertUnsolved(minimum, likely);
  minimum = pertMinFromPercentile(q.pLo, q.xLo, maximum, likely);
}

void pertFromTwoPercentilesAndLikely(double p1, double p2, double x1, double x2, double likely,
                                     double& minimum, double& maximum) {
  const PertPercentilePair q = orderPertPair(p1, p2, x1, x2);
  const double yHi = betaIncInv(5, 1, q.pHi);
  const double yLo = betaIncInv(5, 1, q.pLo);
  const double g = (likely * yHi - q.xHi) / (yHi - 1);
  const double h = (likely * yLo - q.xLo) / (yLo - 1);
  // A min above the lower percentile value is refused: the search starts
  // below it.
  minimum = searchPertRoot(std::min(g, h), std::min(likely, q.xLo), [&](double t) {
    const double M = pertMaxFromPercentile(q.pHi, q.xHi, t, likely);
    if (M == kAltUnsolved || !(likely <= M && t <= likely && t <= q.xLo && M >= q.xHi))
      return kAltUnsolved;
    return pertCdf(q.xLo, t, likely, M) - q.pLo;
  });
  if (minimum == kAltUnsolved) return setPertUnsolved(minimum, maximum);
  maximum = pertMaxFromPercentile(q.pHi, q.xHi, minimum, likely);
}

void pertFitTwoPercentilesAndMean(double p1, double p2, double x1, double x2, double mean,
                                  double& minimum, double& likely, double& maximum) {
  fitPertWithMoment({p1, p2, x1, x2, mean, true}, minimum, likely, maximum);
}

void pertFitTwoPercentilesAndVariance(double p1, double p2, double x1, double x2, double variance,
                                      double& minimum, double& likely, double& maximum) {
  fitPertWithMoment({p1, p2, x1, x2, variance, false}, minimum, likely, maximum);
}

}  // namespace kelvo
