#pragma once
// The solver of QorTriangularAlt: the min a, likely value (mode) m and max
// b of a triangular distribution from up to three percentile pairs and the
// natural parameters that the call gives, by closed forms from the two
// tails, F(x) = (x - a)^2 / ((b - a)(m - a)) up to the mode and
// 1 - F(x) = (b - x)^2 / ((b - a)(b - m)) above it, and by root searches.
// A search result, and the closed form that replaces one that fails, is
// taken only when it gives back both of its percentiles; otherwise its
// results are kAltUnsolved.

#include "kelvomod/uncertainty/alt/AltSolverStatus.h"

namespace kelvo {

AltSolverStatus solveTriangularAlt(double p1, double x1, double p2, double x2, double p3, double x3,
                                   double& minimum, double& likely, double& maximum);

// b with (1 - pj)(b - xi)^2 = (1 - pi)(b - xj)^2: both pairs above the
// mode; the larger root, NaN for a negative discriminant.
double twoPercentileMax(double pi, double xi, double pj, double xj);
// a with pj (xi - a)^2 = pi (xj - a)^2: both pairs below the mode; the
// smaller root.
double twoPercentileMin(double pi, double xi, double pj, double xj);

double triangularModeFromPercentile(double p, double x, double minimum, double maximum);
double triangularMaxFromPercentile(double p, double x, double minimum, double likely);
double triangularMinFromPercentile(double p, double x, double maximum, double likely);
void triangularFromTwoPercentilesAndMin(double p1, double p2, double x1, double x2, double minimum,
                                        double& likely, double& maximum);
void triangularFromTwoPercentilesAndMax(double p1, double p2, double x1, double x2, double maximum,
                                        double& minimum, double& likely);
void triangularFromTwoPercentilesAndMode(double p1, double p2, double x1, double x2, double likely,
                                         double& minimum, double& maximum);
void triangularFromThreePercentiles(double p1, double p2, double p3, double x1, double x2,
                                    double x3, double& minimum, double& likely, double& maximum);

}  // namespace kelvo
