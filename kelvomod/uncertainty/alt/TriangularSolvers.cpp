#include "kelvomod/uncertainty/alt/TriangularSolvers.h"

#include "kelvomod/distributions/families/TriangularMath.h"
#include "kelvomod/runtime/NumericPredicates.h"
#include "kelvomod/uncertainty/alt/AltRootSearch.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

// How far a search starts beyond the percentile values.
constexpr double kTriangularSearchOffset = 1.4901161193848e-8;
// What the end searches return for a trial whose mode falls beyond the
// trial end: the sign of a trial too close to the percentile values, so
// that the residual changes sign once, at the triangle sought.
constexpr double kTriangularRefused = 1.0;
// Largest summed |F(x) - p| over two pairs that a result may leave.
constexpr double kTriangularAcceptance = 1e-5;

// The two roots (-B -+ s) / (2A) of A t^2 + B t + C.
struct TriangularRoots {
  double lower, upper;
};

TriangularRoots triangularQuadraticRoots(double a, double b, double c) {
  const double s = std::sqrt(b * b - 4 * a * c);
  const double r1 = (-b - s) / (2 * a);
  const double r2 = (-b + s) / (2 * a);
  return {std::min(r1, r2), std::max(r1, r2)};
}

// Whether (a, m, b) is a triangle that gives back both percentiles.
bool triangleMeetsPercentiles(double a, double m, double b, double p1, double x1, double p2,
                              double x2) {
  if (!solutionIsUsable({a, m, b}) || !(a <= m && m <= b)) return false;
  const double misses = std::fabs(triangleCumulative(a, m, b, x1) - p1) +
                        std::fabs(triangleCumulative(a, m, b, x2) - p2);
  return misses < kTriangularAcceptance;
}

// How far a search reaches beyond the percentile values at first: twice
// the distance from its start to the given parameter plus the spread of
// the values; the root search widens it from there.
double triangularSearchReach(double start, double given, double x1, double x2) {
  return 2 * (std::fabs(given - start) + std::fabs(x2 - x1));
}

}  // namespace

double twoPercentileMax(double pi, double xi, double pj, double xj) {
  return triangularQuadraticRoots(pj - pi, 2 * xi * (1 - pj) - 2 * xj * (1 - pi),
                                  (1 - pi) * xj * xj - (1 - pj) * xi * xi)
      .upper;
}

double twoPercentileMin(double pi, double xi, double pj, double xj) {
  return triangularQuadraticRoots(pj - pi, 2 * (pi * xj - pj * xi), pj * xi * xi - pi * xj * xj)
      .lower;
}

double triangularModeFromPercentile(double p, double x, double minimum, double maximum) {
  const double lowerTail = minimum + square(x - minimum) / (p * (maximum - minimum));
  if (lowerTail >= x) return lowerTail;
  return maximum - square(maximum - x) / ((1 - p) * (maximum - minimum));
}

double triangularMaxFromPercentile(double p, double x, double minimum, double likely) {
  if (x <= likely) return minimum + square(x - minimum) / (p * (likely - minimum));
  const double e = (1 - p) * (minimum + likely) - 2 * x;
  const double c = x * x - (1 - p) * minimum * likely;
  const double root = std::sqrt(e * e - 4 * p * c);
  const double upper = (-e + root) / (2 * p);
  return upper > x ? upper : (-e - root) / (2 * p);
}

double triangularMinFromPercentile(double p, double x, double maximum, double likely) {
  if (x >= likely) return maximum - square(maximum - x) / ((1 - p) * (maximum - likely));
  const double e = p * (maximum + likely) - 2 * x;
  const double c = x * x - p * likely * maximum;
  const double root = std::sqrt(e * e - 4 * (1 - p) * c);
  const double upper = (-e + root) / (2 * (1 - p));
  return upper < x ? upper : (-e - root) / (2 * (1 - p));
}

// The max t with the min given: the mode from the first pair, the second
// pair in the upper tail.
void triangularFromTwoPercentilesAndMin(double p1, double p2, double x1, double x2, double minimum,
                                        double& likely, double& maximum) {
  const auto residual = [&](double t) {
    const double m = triangularModeFromPercentile(p1, x1, minimum, t);
    if (m > t) return kTriangularRefused;
    return 2 * (1 - p2) * (t - m) / square(t - x2) - 2 / (t - minimum);
  };
  const double s = std::max(x1, x2) + kTriangularSearchOffset;
  for (const bool search : {true, false}) {
    maximum = search ? searchAltRoot(s, s + triangularSearchReach(s, minimum, x1, x2), residual)
                     : twoPercentileMax(p1, x1, p2, x2);
    likely = triangularModeFromPercentile(p1, x1, minimum, maximum);
    if (triangleMeetsPercentiles(minimum, likely, maximum, p1, x1, p2, x2)) return;
  }
  likely = maximum = kAltUnsolved;
}

// The min t with the max given: the mode from the first pair, the second
// pair in the upper tail.
void triangularFromTwoPercentilesAndMax(double p1, double p2, double x1, double x2, double maximum,
                                        double& minimum, double& likely) {
  const auto residual = [&](double t) {
    const double m = triangularModeFromPercentile(p1, x1, t, maximum);
    if (m < t) return kTriangularRefused;
    return 2 * (1 - p2) * (maximum - m) / square(maximum - x2) - 2 / (maximum - t);
  };
  const double s = std::min(x1, x2) - kTriangularSearchOffset;
  for (const bool search : {true, false}) {
    minimum = search ? searchAltRoot(s - triangularSearchReach(s, maximum, x1, x2), s, residual)
                     : twoPercentileMin(p1, x1, p2, x2);
    likely = triangularModeFromPercentile(p1, x1, minimum, maximum);
    if (triangleMeetsPercentiles(minimum, likely, maximum, p1, x1, p2, x2)) return;
  }
  minimum = likely = kAltUnsolved;
}

void triangularFromTwoPercentilesAndMode(double p1, double p2, double x1, double x2, double likely,
                                         double& minimum, double& maximum) {
  if (x2 <= likely) {
    minimum = twoPercentileMin(p1, x1, p2, x2);
    maximum = triangularMaxFromPercentile(p1, x1, minimum, likely);
  } else if (x1 > likely) {
    maximum = twoPercentileMax(p1, x1, p2, x2);
    minimum = triangularMinFromPercentile(p1, x1, maximum, likely);
  } else {
    // The first pair below the mode, the second above: search the min t,
    // the max from the second pair, the first pair in the lower tail.
    const auto residual = [&](double t) {
      const double b = triangularMaxFromPercentile(p2, x2, t, likely);
      return 2 * p1 * (likely - t) / square(x1 - t) - 2 / (b - t);
    };
    const double s = std::min(x1, likely) - kTriangularSearchOffset;
    minimum = searchAltRoot(s - triangularSearchReach(s, likely, x1, x2), s, residual);
    maximum = triangularMaxFromPercentile(p2, x2, minimum, likely);
    if (!triangleMeetsPercentiles(minimum, likely, maximum, p1, x1, p2, x2))
      minimum = maximum = kAltUnsolved;
  }
}

void triangularFromThreePercentiles(double p1, double p2, double p3, double x1, double x2,
                                    double x3, double& minimum, double& likely, double& maximum) {
  maximum = twoPercentileMax(p2, x2, p3, x3);
  triangularFromTwoPercentilesAndMax(p1, p3, x1, x3, maximum, minimum, likely);
  if (solutionIsUsable({minimum, likely, maximum}) && maximum >= likely && likely >= minimum)
    return;
  minimum = twoPercentileMin(p1, x1, p2, x2);
  triangularFromTwoPercentilesAndMin(p1, p3, x1, x3, minimum, likely, maximum);
}

AltSolverStatus solveTriangularAlt(double p1, double x1, double p2, double x2, double p3, double x3,
                                   double& minimum, double& likely, double& maximum) {
  if (!checkPercentilePairs(p1, x1, p2, x2, p3, x3)) return AltSolverStatus::pairsRejected;
  const bool hasMin = isGiven(minimum);
  const bool hasLikely = isGiven(likely);
  const bool hasMax = isGiven(maximum);
  if ((hasMin && hasLikely && minimum > likely) || (hasMin && hasMax && minimum > maximum) ||
      (hasLikely && hasMax && likely > maximum))
    return AltSolverStatus::notPositive;
  const bool one = isGiven(x1);
  const bool two = one && isGiven(x2);
  if (two && isGiven(x3))
    triangularFromThreePercentiles(p1, p2, p3, x1, x2, x3, minimum, likely, maximum);
  else if (one && hasMin && hasMax)
    likely = triangularModeFromPercentile(p1, x1, minimum, maximum);
  else if (one && hasMin && hasLikely)
    maximum = triangularMaxFromPercentile(p1, x1, minimum, likely);
  else if (one && hasMax && hasLikely)
    minimum = triangularMinFromPercentile(p1, x1, maximum, likely);
  else if (two && hasMin)
    triangularFromTwoPercentilesAndMin(p1, p2, x1, x2, minimum, likely, maximum);
  else if (two && hasMax)
    triangularFromTwoPercentilesAndMax(p1, p2, x1, x2, maximum, minimum, likely);
  else if (two && hasLikely)
    triangularFromTwoPercentilesAndMode(p1, p2, x1, x2, likely, minimum, maximum);
  else if (!hasMin || !hasLikely || !hasMax)
    return AltSolverStatus::underdetermined;
  return statusOfSolution({minimum, likely, maximum});
}

}  // namespace kelvo
