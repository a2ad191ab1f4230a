// Draws from the tables of the table-defined continuous kinds, members of
// CVariateGenerator.

#include <vector>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/TableShapes.h"
#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {

namespace {

// A cumulative table drawn at u: a bound that cuts into [min, max] maps u
// into the polyline's values at the bounds.
double drawFromPolyline(CVariateGenerator& generator, const CumulativePolyline& line,
                        bool strictMinMax, double lower, double upper, double shift, double u,
                        bool boundShift) {
  // Tested before a uniform is taken, so a badly ordered table does not use one up.
  if (!line.ordered(strictMinMax)) return kNaN;
  u = generator.uniformOrGiven(u);
  DrawWindow window(lower, upper, shift, boundShift);
  // A lower bound at or below min, or an upper bound at or above max, cuts nothing off and is
  // taken out of force, so narrow leaves that side alone.
  window.setInForce(window.lowerInForce() && line.min < window.lower(),
                    window.upperInForce() && window.upper() < line.max);
  const auto polylineAt = [&line](double x, double* f) {
    *f = line.at(x);
    // The polyline has no failure status of its own, so narrow always gets kEvalOk here.
    return kEvalOk;
  };
  if (!window.narrow(u, polylineAt)) return kNaN;
  return window.finish(line.inverse(u));
}

// Bins with edges[0..n] whose masses are weights[1..n], drawn at u (a
// fresh uniform when u lies outside [0, 1]).
double drawFromBins(CVariateGenerator& generator, std::int32_t n, const std::vector<double>& edges,
                    const double* weights, double lower, double upper, double shift, double u,
                    bool boundShift) {
  u = generator.uniformOrGiven(u);
  // running[k] is the mass of the first k bins, with running[0] = 0. Weights 1 and 3 give 0, 1, 4.
  std::vector<double> running(static_cast<std::size_t>(n) + 2, 0.0);
  for (std::int32_t k = 1; k <= n; ++k) running[k] = running[k - 1] + weights[k];
  const DrawWindow window(lower, upper, shift, boundShift);
  const bool cutBelow = window.lowerInForce() && edges[0] <= window.lower();
  const bool cutAbove = window.upperInForce() && window.upper() <= edges[n];
  // The weights need not add up to 1, because u is scaled by the total mass instead.
  double t = u * running[n];
  if (cutBelow || cutAbove) {
    // Crossed bounds leave no window to draw from.
    if (window.lowerInForce() && window.upperInForce() && window.upper() < window.lower())
      return kNaN;
    // The mass up to b; a bound beyond the last edge leaves no mass above it.
    const auto massTo = [&](double b) {
      // Finds the first edge above b and adds the linear share of that bin. With edges 0, 1, 2 and
      // weights 1, 3, b = 1.5 gives 1 + 0.5 * 3 / 1 = 2.5. A b on an inner edge falls at the start
      // of the next bin and gets just the mass below it.
      for (std::int32_t k = 1; k <= n; ++k)
        if (b < edges[k])
          return running[k - 1] + (b - edges[k - 1]) * weights[k] / (edges[k] - edges[k - 1]);
      // Exactly on the last edge the whole mass lies below; past it the NaN makes the comparison
      // further down fail.
      return b == edges[n] ? running[n] : kNaN;
    };
    const double fLo = cutBelow ? massTo(window.lower()) : 0.0;
    const double fHi = cutAbove ? massTo(window.upper()) : running[n];
    // Negated so that a NaN from massTo is caught too. Equal masses pass and make t the same for
    // every u.
    if (!(fLo <= fHi)) return kNaN;
    // Spreads u over the mass inside the window. With the edges and weights above and a window
    // from 0.5 to 1.5, fLo is 0.5 and fHi 2.5, so u = 0.5 gives t = 1.5.
    t = fLo + u * (fHi - fLo);
  }
  // Picks the first bin whose running total exceeds t, and k < n keeps u = 1 in the last bin. In
  // the example t = 1.5 falls in bin 2 and the result before finish is 1 + 0.5 * 1 / 3 = 1.167.
  std::int32_t k = 1;
  while (k < n && !(t < running[k])) ++k;
  return window.finish(edges[k - 1] +
                       (t - running[k - 1]) * (edges[k] - edges[k - 1]) / weights[k]);
}

}  // namespace

double CVariateGenerator::drawCumulative(double min, double max, std::int32_t n,
                                         const double* values, const double* probs, double lower,
                                         double upper, double shift, double u, bool boundShift) {
  // The two false flags are separate: the one inside the braces belongs to the polyline, the one
  // after them is strictMinMax for its ordering test.
  return drawFromPolyline(*this, {min, max, n, values, probs, false}, false, lower, upper, shift, u,
                          boundShift);
}

double CVariateGenerator::drawCumulativeDesc(double min, double max, std::int32_t n,
                                             const double* values, const double* probs,
                                             double lower, double upper, double shift, double u,
                                             bool boundShift) {
  // Differs from drawCumulative only in these two flags, both true here.
  return drawFromPolyline(*this, {min, max, n, values, probs, true}, true, lower, upper, shift, u,
                          boundShift);
}

double CVariateGenerator::drawGeneral(double min, double max, std::int32_t n, const double* values,
                                      const double* weights, double lower, double upper,
                                      double shift, double u, bool boundShift) {
  const DensityPolygon polygon{min, max, n, values, weights};
  // The areas below rely on the order of the points, so this comes first.
  if (!polygon.ordered(false)) return kNaN;
  u = uniformOrGiven(u);
  // The inner points split [min, max] into n + 1 segments, so entry n + 1 holds the whole area.
  const std::vector<double> areas = polygon.cumulativeAreas();
  const double whole = areas[n + 1];
  const DrawWindow window(lower, upper, shift, boundShift);
  const bool cutBelow = window.lowerInForce() && min <= window.lower();
  const bool cutAbove = window.upperInForce() && window.upper() <= max;
  // Scaling by the whole area lets the weights be relative heights that need no normalising.
  double t = u * whole;
  if (cutBelow || cutAbove) {
    if (window.lowerInForce() && window.upperInForce() && window.upper() < window.lower())
      return kNaN;
    // A window wholly beside [min, max] holds no area (the end segments'
    // formulas would reach past the polygon).
    if ((cutBelow && window.lower() > max) || (cutAbove && window.upper() < min)) return kNaN;
    // Past the tests above, each bound handed to areaTo lies within [min, max]. A side that is not
    // cut takes 0 or the whole area.
    const double fLo = cutBelow ? polygon.areaTo(window.lower(), areas) : 0.0;
    const double fHi = cutAbove ? polygon.areaTo(window.upper(), areas) : whole;
    // Fails for NaN as well as for a wrong order.
    if (!(fLo <= fHi)) return kNaN;
    t = fLo + u * (fHi - fLo);
  }
  // Inverts the area: the result is the point with area t to its left, and finish then completes
  // the draw as in the other draws.
  return window.finish(polygon.atArea(t, areas));
}

double CVariateGenerator::drawHistogram(double min, double max, std::int32_t n,
                                        const double* weights, double lower, double upper,
                                        double shift, double u, bool boundShift) {
  // n must be known to be positive before it sizes the vector and divides the range. The negated
  // comparison also rejects a NaN min or max.
  if (n <= 0 || !weights || !(min <= max)) return kNaN;
  // Filling with min already sets edges[0]; the loop only writes from 1 up.
  std::vector<double> edges(static_cast<std::size_t>(n) + 2, min);
  // The product is a double before the division by n, so nothing is truncated: 0 to 10 in 4 bins
  // gives 2.5, 5, 7.5, 10.
  for (std::int32_t k = 1; k <= n; ++k) edges[k] = min + (max - min) * k / n;
  return drawFromBins(*this, n, edges, weights, lower, upper, shift, u, boundShift);
}

double CVariateGenerator::drawStep(double min, std::int32_t n, const double* values,
                                   const double* weights, double lower, double upper, double shift,
                                   double u, bool boundShift) {
  // The values must ascend, since they become the bin edges.
  if (n <= 0 || !values || !weights || !(values[n] >= min)) return kNaN;
  // values is read from element 1, so copying from element 0 makes edge k equal values[k]. The
  // copy is needed because edge 0 is then replaced.
  std::vector<double> edges(values, values + n + 1);
  // Element 0 of the caller's array carries no value; the first bin runs from min to values[1].
  edges[0] = min;
  return drawFromBins(*this, n, edges, weights, lower, upper, shift, u, boundShift);
}

double CVariateGenerator::sumCumulative(double min, double max, std::int32_t n,
                                        const double* values, const double* probs, double lower,
                                        double upper, double shift, std::int32_t count,
                                        double deductible, double limit, bool boundShift) {
  // Unlike the Pearson sums there is no normal approximation and no u from the caller: every term
  // is a full draw with its own fresh uniform. Deductible and limit go to sumOfDraws and do not
  // reach the draw.
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawCumulative(min, max, n, values, probs, lower, upper, shift, fresh, boundShift);
  });
}

double CVariateGenerator::sumCumulativeDesc(double min, double max, std::int32_t n,
                                            const double* values, const double* probs, double lower,
                                            double upper, double shift, std::int32_t count,
                                            double deductible, double limit, bool boundShift) {
  // The table is checked again in each draw, so a badly ordered one makes every draw NaN.
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawCumulativeDesc(min, max, n, values, probs, lower, upper, shift, fresh, boundShift);
  });
}

double CVariateGenerator::sumGeneral(double min, double max, std::int32_t n, const double* values,
                                     const double* weights, double lower, double upper,
                                     double shift, std::int32_t count, double deductible,
                                     double limit, bool boundShift) {
  // Each draw recomputes the cumulative areas, so the cost grows with count times n.
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawGeneral(min, max, n, values, weights, lower, upper, shift, fresh, boundShift);
  });
}

double CVariateGenerator::sumHistogram(double min, double max, std::int32_t n,
                                       const double* weights, double lower, double upper,
                                       double shift, std::int32_t count, double deductible,
                                       double limit, bool boundShift) {
  // Edges and running totals are rebuilt for every draw.
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawHistogram(min, max, n, weights, lower, upper, shift, fresh, boundShift);
  });
}

double CVariateGenerator::sumStep(double min, std::int32_t n, const double* values,
                                  const double* weights, double lower, double upper, double shift,
                                  std::int32_t count, double deductible, double limit,
                                  bool boundShift) {
  // The bounds and shift are applied to each term, not to the total.
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawStep(min, n, values, weights, lower, upper, shift, fresh, boundShift);
  });
}

}  // namespace kelvo
