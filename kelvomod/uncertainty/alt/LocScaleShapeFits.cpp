/*
 * Finds the open ones of location, scale and shape by turning percentile pairs into a
 * least-squares problem. solveLocScaleShape screens the input, chooses which parameters to move
 * and calls fitLocScaleShape, which packs the start values, runs the Powell minimiser and then
 * judges the end point itself. The search record travels through the minimiser as an untyped
 * context, and the objective uses it to unpack trial points. Results overwrite the caller's loc,
 * scale and shape in place.
 */
#include "kelvomod/uncertainty/alt/LocScaleShapeFits.h"

#include "kelvomod/numeric/solvers/PowellMinimiser.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"

#include <array>
#include <cmath>

namespace kelvo {
namespace {

// Largest summed absolute misfit that a fit may leave.
constexpr double kLocScaleShapeAcceptance = 1e-5;

struct LocScaleShapeSearch {
  const LocScaleShapeFamily& family;
  LocScaleShapeUnknowns unknowns;
  int pairCount;
  const double* p;
  const double* x;
  std::array<double, 3> held;  // loc, scale, shape

  // The full parameters from a point of the searched ones, in the order
  // loc, scale, shape.
  std::array<double, 3> parameters(const double* point) const {
    std::array<double, 3> v = held;
    const bool moved[3] = {unknowns.loc, unknowns.scale, unknowns.shape};
    // The point is packed without gaps: with scale held, point[0] is loc and point[1] is shape.
    // fitLocScaleShape has to fill its start array in this same order.
    for (int i = 0, k = 0; i < 3; ++i)
      if (moved[i]) v[i] = point[k++];
    return v;
  }

  double misfit(const std::array<double, 3>& v, bool squared) const {
    double sum = 0;
    for (int i = 0; i < pairCount; ++i) {
      const double d = family.cdf(v[0], v[1], v[2], x[i]) - p[i];
      sum += squared ? d * d : std::fabs(d);
    }
    return sum;
  }
};

double locScaleShapeObjective(std::uint32_t /*n*/, void* context, const double* point) {
  const auto& s = *static_cast<const LocScaleShapeSearch*>(context);
  const std::array<double, 3> v = s.parameters(point);
  // A moved scale or shape at or below zero is turned away before the family's function is called.
  // Held values need no test here, since solveLocScaleShape has already checked them.
  if ((s.unknowns.scale && v[1] <= 0) || (s.unknowns.shape && v[2] <= 0)) return kAltUnsolved;
  const double sum = s.misfit(v, true);
  return std::isnan(sum) ? kAltUnsolved : sum;
}

}  // namespace

void fitLocScaleShape(const LocScaleShapeFamily& family, LocScaleShapeUnknowns unknowns,
                      int pairCount, const double* p, const double* x, double& loc, double& scale,
                      double& shape) {
  LocScaleShapeSearch search{family, unknowns, pairCount, p, x, {loc, scale, shape}};
  double start[3];
  std::uint32_t n = 0;
  if (unknowns.loc) start[n++] = family.startLoc;
  if (unknowns.scale) start[n++] = family.startScale;
  if (unknowns.shape) start[n++] = family.startShape;
  double point[3];
  minimizePowell(n, start, &search, point, locScaleShapeObjective);
  std::array<double, 3> v = search.parameters(point);
  // A NaN probability makes the sum NaN, and an infinite one the sum
  // infinite: both fail the comparison.
  if (!(search.misfit(v, false) < kLocScaleShapeAcceptance)) {
    // Three misses of 2e-6 sum to 6e-6 and pass; three of 4e-6 sum to 1.2e-5 and void the moved
    // parameters. Held ones keep their values.
    if (unknowns.loc) v[0] = kAltUnsolved;
    if (unknowns.scale) v[1] = kAltUnsolved;
    if (unknowns.shape) v[2] = kAltUnsolved;
  }
  loc = v[0];
  scale = v[1];
  shape = v[2];
}

AltSolverStatus solveLocScaleShape(const LocScaleShapeFamily& family, double p1, double x1,
                                   double p2, double x2, double p3, double x3, double& loc,
                                   double& scale, double& shape) {
  if (!checkPercentilePairs(p1, x1, p2, x2, p3, x3)) return AltSolverStatus::pairsRejected;
  if ((isGiven(shape) && shape <= 0) || (isGiven(scale) && scale <= 0))
    return AltSolverStatus::notPositive;
  const double p[3] = {p1, p2, p3};
  const double x[3] = {x1, x2, x3};
  const bool one = isGiven(x1);
  const bool two = one && isGiven(x2);
  const auto fit = [&](int pairs, LocScaleShapeUnknowns unknowns) {
    fitLocScaleShape(family, unknowns, pairs, p, x, loc, scale, shape);
  };
  // The order decides what is overwritten or left unused. Three pairs refit all parameters, even
  // given ones, and two pairs with scale and shape both given fit loc to the first pair alone.
  if (two && isGiven(x3))
    fit(3, {true, true, true});
  else if (one && isGiven(scale) && isGiven(shape))
    fit(1, {true, false, false});
  else if (one && isGiven(loc) && isGiven(shape))
    fit(1, {false, true, false});
  else if (one && isGiven(loc) && isGiven(scale))
    fit(1, {false, false, true});
  else if (two && isGiven(shape))
    fit(2, {true, true, false});
  else if (two && isGiven(scale))
    fit(2, {true, false, true});
  else if (two && isGiven(loc))
    fit(2, {false, true, true});
  else if (!isGiven(loc) || !isGiven(scale) || !isGiven(shape))
    return AltSolverStatus::underdetermined;
  return statusOfSolution({loc, scale, shape});
}

}  // namespace kelvo
