#pragma once
// Least-squares fits of a family with location, scale and shape to up to
// three percentile pairs: the searched parameters are moved by the Powell
// minimiser until the family's cumulative probability meets the pairs, and
// a fit counts only when it reproduces every fitted pair closely. The
// fatigue-life and Frechet solvers are this solver over their own
// cumulative probability and start point.

#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

namespace kelvo {

struct LocScaleShapeFamily {
  // The cumulative probability at x; NaN for inadmissible parameters.
  double (*cdf)(double loc, double scale, double shape, double x);
  // Where every search starts, for the parameters it moves.
  double startLoc, startScale, startShape;
};

// Which parameters a fit moves; the others are held at their given values.
struct LocScaleShapeUnknowns {
  bool loc, scale, shape;
};

// Fits the unknowns of (loc, scale, shape) to the first pairCount pairs
// (p[i], x[i]). Accepted when every cumulative probability at the x[i] is
// finite and the summed |F(x[i]) - p[i]| is below 1e-5; otherwise every
// unknown becomes kAltUnsolved.
void fitLocScaleShape(const LocScaleShapeFamily& family, LocScaleShapeUnknowns unknowns,
                      int pairCount, const double* p, const double* x, double& loc, double& scale,
                      double& shape);

// The solver over the entry's three pairs: 1 for rejected pairs, 2 for a
// given scale or shape <= 0, then the first case that the given quantities
// allow (three pairs; one pair with two parameters; two pairs with one),
// 4 when none applies and a parameter is open, 5 when the fit fails.
AltSolverStatus solveLocScaleShape(const LocScaleShapeFamily& family, double p1, double x1,
                                   double p2, double x2, double p3, double x3, double& loc,
                                   double& scale, double& shape);

}  // namespace kelvo
