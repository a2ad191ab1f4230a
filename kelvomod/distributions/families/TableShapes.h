#pragma once
// The shapes of the table-defined continuous kinds, shared by their
// distribution classes and their draws. Arrays hold entry i at element i
// (element 0 unused); every search walks the table once in order.
//
// - CumulativePolyline: the cumulative function through (min, 0),
//   (v_i, F_i), (max, 1), given by F_i or, descending, by the probabilities
//   q_i = 1 - F_i of exceeding v_i.
// - DensityPolygon: the unnormalised density through (min, 0), (v_i, w_i),
//   (max, 0).
// - BinnedDensity: a density constant on each bin; Bins says where bin k
//   lies (left(k), right(k), width(k)) and how high it is (height(k)).

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace kelvo {

struct CumulativePolyline {
  double min;
  double max;
  std::int32_t n;
  const double* values;
  const double* probs;
  bool descending;

  // The segment that takes x: 0 below v_1 (from min), i for
  // v_i <= x < v_{i+1}, n from v_n on (to max); -1 when none does (x NaN).
  std::int32_t segmentOf(double x) const;
  // The polyline at x, its first and last segments extended beyond min and
  // max; NaN when no segment takes x.
  double at(double x) const;
  // The slope of the segment that takes x; a segment of zero width at an
  // end of the table gives way to its neighbour. NaN when none takes x.
  double slopeAt(double x) const;
  // The x at which the polyline reaches p in [0, 1]: on the segment ending
  // at the first point above p (the midpoint of a flat segment).
  double inverse(double p) const;
  // The order tests of a valid table: min < max (min <= max unless
  // strictMinMax), min <= v_1, v_n <= max, strictly increasing values, and
  // probabilities from p_1 >= 0 to p_n <= 1 that never fall (descending:
  // from q_1 <= 1 to q_n >= 0, never rising). NaN fails.
  bool ordered(bool strictMinMax) const;

 private:
  double pointX(std::int32_t j) const;  // x_0 = min, x_{n+1} = max
  // F at point j, and F_b - F_a between points a and b (formed from the
  // exceedance probabilities when descending, so that none is rounded).
  double pointF(std::int32_t j) const;
  double riseBetween(std::int32_t a, std::int32_t b) const;
  double exceedance(std::int32_t j) const;  // 1 at j = 0, 0 at j = n + 1
};

// pdf, cdf and inverseCdf of a cumulative table whose support is [lo, hi]:
// 0 outside the support, else the slope of the polyline; 0 below lo, 1 from
// max on, else the polyline; NaN for p outside [0, 1].
double cumulativeTablePdf(const CumulativePolyline& line, double lo, double hi, double x);
double cumulativeTableCdf(const CumulativePolyline& line, double lo, double x);
double cumulativeTableInverse(const CumulativePolyline& line, double p);

struct DensityPolygon {
  double min;
  double max;
  std::int32_t n;
  const double* values;
  const double* weights;

  // A_1 ... A_{n+1}: the area from min up to v_i, and last the whole area.
  // Element 0 is 0.
  std::vector<double> cumulativeAreas() const;
  // The area from min up to b, given the cumulative areas: the partial
  // trapezoid of the segment that takes b added to the whole ones before.
  double areaTo(double b, const std::vector<double>& areas) const;
  // The unnormalised density at x inside [min, max]; at max = v_n the last
  // segment has no width and the height is w_n. NaN when no segment takes x.
  double heightAt(double x) const;
  // The x up to which the area is t (0 <= t <= whole area).
  double atArea(double t, const std::vector<double>& areas) const;
  // min <= v_1, v_n <= max, strictly increasing values, with min <= max or
  // min < max; NaN fails. The weights are not tested.
  bool ordered(bool strictMinMax) const;
};

// Bins k = 1 ... n: bin 1 is closed, every other holds its right end only.
template <typename Bins>
struct BinnedDensity {
  const Bins& bins;
  std::int32_t n;

  double mass(std::int32_t k) const { return bins.height(k) * bins.width(k); }

  // The bin that holds x, 0 when none does.
  std::int32_t binOf(double x) const {
    for (std::int32_t k = 1; k <= n; ++k) {
      const bool afterLeft = k == 1 ? x >= bins.left(1) : x > bins.left(k);
      if (afterLeft && x <= bins.right(k)) return k;
    }
    return 0;
  }
  // The mass of the bins before k plus the part of bin k up to x.
  double massTo(std::int32_t k, double x) const {
    double before = 0.0;
    for (std::int32_t j = 1; j < k; ++j) before += mass(j);
    return before + bins.height(k) * (x - bins.left(k));
  }
  // The x up to which the mass is t; end when no bin's running mass
  // exceeds t.
  double atMass(double t, double end) const {
    double running = mass(1);
    if (running > t) return bins.left(1) + t / bins.height(1);
    for (std::int32_t k = 2; k <= n; ++k) {
      const double before = running;
      running += mass(k);
      if (t < running) return bins.left(k) + (t - before) / bins.height(k);
    }
    return end;
  }
};

}  // namespace kelvo
