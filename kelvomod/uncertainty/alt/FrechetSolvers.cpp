/*
 * Adapts the Frechet cumulative probability to the plain function pointer that the shared
 * location-scale-shape solver takes in its family record. The fitting, and the status returned
 * with it, come entirely from that shared solver.
 */
#include "kelvomod/uncertainty/alt/FrechetSolvers.h"

#include "kelvomod/distributions/families/CFrechetDist.h"
#include "kelvomod/uncertainty/alt/LocScaleShapeFits.h"

namespace kelvo {
namespace {

double frechetFitCdf(double loc, double scale, double shape, double x) {
  double value = 0;
  FrechetMath{4, loc, scale, shape, 1}.cdf(x, &value);
  return value;
}

constexpr LocScaleShapeFamily kFrechetFitFamily{frechetFitCdf, 0, 1, 2};

}  // namespace

AltSolverStatus solveFrechetAlt(double p1, double x1, double p2, double x2, double p3, double x3,
                                double& loc, double& scale, double& shape) {
  return solveLocScaleShape(kFrechetFitFamily, p1, x1, p2, x2, p3, x3, loc, scale, shape);
}

}  // namespace kelvo
