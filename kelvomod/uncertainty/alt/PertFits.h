#pragma once
// PERT triples from two or three percentiles: three percentiles alone and
// two with the mean or the variance by least squares with the Powell
// minimiser, and two with one natural parameter by a root search in which
// the missing end fits the upper percentile. Every routine writes
// kAltUnsolved into all its results when it fails.

namespace kelvo {

// One run from the sorted values; accepted when the summed |F - p| < 1e-5.
void pertFitThreePercentiles(double p1, double p2, double p3, double x1, double x2, double x3,
                             double& minimum, double& likely, double& maximum);

void pertFromTwoPercentilesAndMin(double p1, double p2, double x1, double x2, double minimum,
                                  double& likely, double& maximum);
void pertFromTwoPercentilesAndMax(double p1, double p2, double x1, double x2, double maximum,
                                  double& minimum, double& likely);
void pertFromTwoPercentilesAndLikely(double p1, double p2, double x1, double x2, double likely,
                                     double& minimum, double& maximum);

// Up to two runs, from the likely value at the min and at the max of the
// generalised beta through both percentiles (the better start first);
// accepted when |F1 - p1| + |F2 - p2| + the relative moment error <= 1e-5.
void pertFitTwoPercentilesAndMean(double p1, double p2, double x1, double x2, double mean,
                                  double& minimum, double& likely, double& maximum);
void pertFitTwoPercentilesAndVariance(double p1, double p2, double x1, double x2, double variance,
                                      double& minimum, double& likely, double& maximum);

}  // namespace kelvo
