/*
 * Fits the fatigue-life parameters by handing the shared location-scale-shape solver a family
 * record built around this distribution's cumulative probability. The public function adds no
 * checks of its own and returns the shared solver's status unchanged.
 */
#include "kelvomod/uncertainty/alt/FatigueLifeSolvers.h"

#include "kelvomod/distributions/families/CFatigueDist.h"
#include "kelvomod/uncertainty/alt/LocScaleShapeFits.h"

namespace kelvo {
namespace {

double fatigueFitCdf(double loc, double scale, double shape, double x) {
  double value = 0;
  FatigueMath{4, loc, scale, shape, 1}.cdf(x, &value);
  return value;
}

constexpr LocScaleShapeFamily kFatigueFitFamily{fatigueFitCdf, 0, 1, 0.5};

}  // namespace

AltSolverStatus solveFatigueLifeAlt(double p1, double x1, double p2, double x2, double p3,
                                    double x3, double& loc, double& scale, double& shape) {
  return solveLocScaleShape(kFatigueFitFamily, p1, x1, p2, x2, p3, x3, loc, scale, shape);
}

}  // namespace kelvo
