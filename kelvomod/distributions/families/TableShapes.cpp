/*
 * Evaluates and inverts the curves behind the table-defined kinds. The cumulative line finds the
 * segment that takes x and interpolates between its two end points, with min and max acting as
 * points 0 and n + 1. The density polygon works through areas: cumulativeAreas must run first, and
 * its result is handed to areaTo and to atArea, which undoes areaTo. The formulas rely on a table
 * that passes ordered; they do not test it again.
 */
#include "kelvomod/distributions/families/TableShapes.h"

#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {

std::int32_t CumulativePolyline::segmentOf(double x) const {
  if (x < values[1]) return 0;
  if (x >= values[n]) return n;
  // Every comparison with NaN is false, so a NaN x passes both end tests and this loop and ends at
  // -1.
  for (std::int32_t i = 1; i < n; ++i)
    if (values[i] <= x && x < values[i + 1]) return i;
  return -1;
}

double CumulativePolyline::pointX(std::int32_t j) const {
  if (j == 0) return min;
  if (j == n + 1) return max;
  return values[j];
}

double CumulativePolyline::exceedance(std::int32_t j) const {
  if (j == 0) return 1.0;
  if (j == n + 1) return 0.0;
  return probs[j];
}

double CumulativePolyline::pointF(std::int32_t j) const {
  if (descending) return 1.0 - exceedance(j);
  if (j == 0) return 0.0;
  if (j == n + 1) return 1.0;
  return probs[j];
}

double CumulativePolyline::riseBetween(std::int32_t a, std::int32_t b) const {
  return descending ? exceedance(a) - exceedance(b) : pointF(b) - pointF(a);
}

// A segment of zero width divides by zero here, so callers must settle x at or beyond such an end
// first.
double CumulativePolyline::at(double x) const {
  const std::int32_t s = segmentOf(x);
  if (s < 0) return kNaN;
  const double a = pointX(s);
  return pointF(s) + riseBetween(s, s + 1) * (x - a) / (pointX(s + 1) - a);
}

double CumulativePolyline::slopeAt(double x) const {
  std::int32_t s = segmentOf(x);
  if (s < 0) return kNaN;
  // When max equals v_n, x = max falls in a last segment without width. The slope is then taken
  // from the segment before it, which for n = 1 is the one from min.
  if (pointX(s + 1) == pointX(s)) {
    if (s == n && n > 0)
      s = n - 1;
    else if (s == 0)
      s = 1;
  }
  return riseBetween(s, s + 1) / (pointX(s + 1) - pointX(s));
}

// With min 0, values 1 to 4 and probabilities 0.2 to 0.8, p = 0.5 stops at i = 3, the first
// probability above p, and gives 2 + 0.1 * 1 / 0.2 = 2.5. In an ordered table the midpoint case
// arises only at p = 1 when the last probability is already 1.
double CumulativePolyline::inverse(double p) const {
  std::int32_t i = 1;
  if (descending) {
    while (i <= n && !(probs[i] < 1.0 - p)) ++i;
  } else {
    while (i <= n && !(p < probs[i])) ++i;
  }
  const double a = pointX(i - 1);
  const double b = pointX(i);
  if (descending) {
    const double c = exceedance(i - 1);
    const double d = exceedance(i);
    if (c == d) return (a + b) / 2.0;
    return a + (c + p - 1.0) * (b - a) / (c - d);
  }
  const double c = pointF(i - 1);
  const double d = pointF(i);
  if (c == d) return (a + b) / 2.0;
  return a + (p - c) * (b - a) / (d - c);
}

// The tests are written as negated comparisons so that a NaN entry fails them. Equal neighbouring
// probabilities are allowed, but equal values are not, since the inner segments divide by their
// width.
bool CumulativePolyline::ordered(bool strictMinMax) const {
  if (n <= 0 || !values || !probs) return false;
  if (!(strictMinMax ? min < max : min <= max)) return false;
  if (!(min <= values[1] && values[n] <= max)) return false;
  if (descending ? !(probs[1] <= 1.0 && probs[n] >= 0.0) : !(probs[1] >= 0.0 && probs[n] <= 1.0))
    return false;
  for (std::int32_t i = 2; i <= n; ++i) {
    if (!(values[i - 1] < values[i])) return false;
    if (descending ? !(probs[i] <= probs[i - 1]) : !(probs[i - 1] <= probs[i])) return false;
  }
  return true;
}

double cumulativeTablePdf(const CumulativePolyline& line, double lo, double hi, double x) {
  if (x < lo || x > hi) return 0.0;
  return line.slopeAt(x);
}

double cumulativeTableCdf(const CumulativePolyline& line, double lo, double x) {
  if (x < lo) return 0.0;
  // Answering 1 from max on also keeps x = max = v_n away from the polyline, where it would give 0
  // / 0.
  if (x >= line.max) return 1.0;
  return line.at(x);
}

double cumulativeTableInverse(const CumulativePolyline& line, double p) {
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  return line.inverse(p);
}

// Triangles at both ends enclose trapezoids. With min 0, max 5, values 1 to 4 and weights 1, 2, 2,
// 3 the areas are 0.5, 2, 4, 6.5 and 8.
std::vector<double> DensityPolygon::cumulativeAreas() const {
  std::vector<double> areas(static_cast<std::size_t>(n) + 2, 0.0);
  areas[1] = weights[1] / 2.0 * (values[1] - min);
  for (std::int32_t i = 1; i < n; ++i)
    areas[i + 1] = areas[i] + (weights[i] + weights[i + 1]) / 2.0 * (values[i + 1] - values[i]);
  areas[n + 1] = areas[n] + weights[n] / 2.0 * (max - values[n]);
  return areas;
}

double DensityPolygon::areaTo(double b, const std::vector<double>& areas) const {
  if (b < values[1]) return (b - min) * (b - min) * weights[1] / (2.0 * (values[1] - min));
  // Equality is settled before the last segment's formula, which divides by max - v_n and would
  // fail when the two coincide.
  if (b == values[n]) return areas[n];
  if (b > values[n]) {
    const double w = weights[n];
    return areas[n] + (b - values[n]) * (w - w / (max - values[n]) / 2.0 * (b - values[n]));
  }
  for (std::int32_t j = 2; j <= n; ++j) {
    if (b < values[j]) {
      const double w = weights[j - 1];
      const double slope = (weights[j] - w) / (values[j] - values[j - 1]);
      return areas[j - 1] + (b - values[j - 1]) * (w + slope / 2.0 * (b - values[j - 1]));
    }
  }
  return kNaN;
}

double DensityPolygon::heightAt(double x) const {
  if (x < values[1]) return weights[1] * (x - min) / (values[1] - min);
  if (x >= values[n]) {
    if (max == values[n]) return weights[n];
    return weights[n] - weights[n] * (x - values[n]) / (max - values[n]);
  }
  for (std::int32_t i = 1; i < n; ++i)
    if (values[i] <= x && x < values[i + 1])
      return weights[i] +
             (weights[i + 1] - weights[i]) * (x - values[i]) / (values[i + 1] - values[i]);
  return kNaN;
}

// Each branch solves its segment's area for x: a square root in the end triangles, a quadratic in
// between. In the table with areas 0.5, 2, 4, 6.5, 8, t = 1 lies in the second segment with w = 1
// and s = 1, giving 1 + sqrt(1 + 2 * 0.5) - 1, about 1.414.
double DensityPolygon::atArea(double t, const std::vector<double>& areas) const {
  if (t < areas[1]) return min + std::sqrt(2.0 * t * (values[1] - min) / weights[1]);
  if (t > areas[n])
    return max - std::sqrt(2.0 * (areas[n + 1] - t) * (max - values[n]) / weights[n]);
  if (t == areas[n]) return values[n];
  for (std::int32_t i = 2; i <= n; ++i) {
    if (t < areas[i]) {
      const double w = weights[i - 1];
      // Equal weights make the slope zero, and the quadratic's division by s impossible, so the
      // area grows linearly here.
      if (weights[i] == w) return values[i - 1] + (t - areas[i - 1]) / w;
      const double s = (weights[i] - w) / (values[i] - values[i - 1]);
      return values[i - 1] + (std::sqrt(w * w + 2.0 * (t - areas[i - 1]) * s) - w) / s;
    }
  }
  return kNaN;
}

bool DensityPolygon::ordered(bool strictMinMax) const {
  if (n <= 0 || !values || !weights) return false;
  if (!(strictMinMax ? min < max : min <= max)) return false;
  if (!(min <= values[1] && values[n] <= max)) return false;
  for (std::int32_t i = 2; i <= n; ++i)
    if (!(values[i - 1] < values[i])) return false;
  return true;
}

}  // namespace kelvo
