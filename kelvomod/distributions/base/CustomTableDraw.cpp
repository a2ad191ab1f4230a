// Draws of CVariateGenerator from a custom table of point rows (a value and
// its weight) and range rows (a straight density between two ends, or
// equally spaced points when the row has a discretisation step).

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/numeric/NonFinite.h"

#include <cmath>
#include <limits>

namespace kelvo {

namespace {

// More points than this in one stepped row make its weight NaN.
constexpr double kMaxRowPoints = 1e7;

bool finite(double v) { return std::isfinite(v); }

// One row of the table, resolved to its shape.
struct TableRow {
  enum class Shape { empty, invalid, point, range, stepped };
  Shape shape = Shape::empty;
  double lo = 0.0;
  double hi = 0.0;
  double d1 = 0.0;  // weight of a point, density at lo of a range
  double d2 = 0.0;  // density at hi
  double step = 0.0;

  // Calls f(value, weight) for each point of a stepped row, in order.
  template <typename F>
  void forEachPoint(F f) const {
    const double width = hi - lo;
    const double last = std::floor(width / step);
    for (double i = 0.0; i <= last; i += 1.0) f(lo + i * step, d1 + (d2 - d1) * i * step / width);
    if (std::fmod(width, step) != 0.0) f(hi, d2);
  }

  double weight() const {
    switch (shape) {
      case Shape::empty:
        return 0.0;
      case Shape::invalid:
        return kNaN;
      case Shape::point:
        return d1;
      case Shape::range:
        return (d1 + d2) * (hi - lo) / 2.0;
      case Shape::stepped: {
        double sum = 0.0;
        forEachPoint([&sum](double, double w) { sum += w; });
        return sum;
      }
    }
    return kNaN;
  }

  // The area under the straight density from lo to lo + t.
  double areaTo(double t) const { return (2.0 * d1 + (d2 - d1) * t / (hi - lo)) * t / 2.0; }

  // The value inside the row at partial weight b.
  double valueAt(double b) const {
    switch (shape) {
      case Shape::empty:
      case Shape::invalid:
        return kNaN;
      case Shape::point:
        return lo;
      case Shape::range: {
        if (b <= 0.0) return lo;
        if (b >= weight()) return hi;
        // areaTo(t) = b, solved without cancellation.
        const double k = (d2 - d1) / (hi - lo);
        const double t = 2.0 * b / (d1 + std::sqrt(d1 * d1 + 2.0 * k * b));
        const double x = lo + t;
        return x > hi ? hi : x;
      }
      case Shape::stepped: {
        double cumulative = 0.0;
        double found = hi;
        bool done = false;
        forEachPoint([&](double v, double w) {
          if (done) return;
          cumulative += w;
          if (cumulative > b) {
            found = v;
            done = true;
          }
        });
        return found;
      }
    }
    return kNaN;
  }

  // The weight of the row below x (at or below x when inclusive).
  double weightBelow(double x, bool inclusive) const {
    auto below = [x, inclusive](double v) { return v < x || (inclusive && v == x); };
    switch (shape) {
      case Shape::empty:
        return 0.0;
      case Shape::invalid:
        return kNaN;
      case Shape::point:
        return below(lo) ? d1 : 0.0;
      case Shape::range:
        if (x <= lo) return 0.0;
        if (x >= hi) return weight();
        return areaTo(x - lo);
      case Shape::stepped: {
        double sum = 0.0;
        forEachPoint([&](double v, double w) {
          if (below(v)) sum += w;
        });
        return sum;
      }
    }
    return kNaN;
  }
};

// Row j (1-based) of the table, as its columns describe it.
TableRow readRow(std::int32_t j, const CustomTableColumns& t, bool zeroBased) {
  const std::int32_t i = zeroBased ? j - 1 : j;  // element of row j
  const std::int32_t p = i - 1;                  // element of the previous row
  TableRow row;
  if (finite(t.x[i])) {
    row.lo = t.x[i];
    row.d1 = t.w1 && finite(t.w1[i]) ? t.w1[i] : 1.0;
  } else {
    // A row that continues the previous range starts at its upper end.
    if (!t.x2 || j <= 1 || !finite(t.x2[i]) || !finite(t.x2[p])) return row;
    row.lo = t.x2[p];
    if (t.w1) row.d1 = finite(t.w1[i]) ? t.w1[i] : finite(t.w1[p]) ? t.w1[p] : 1.0;
    else row.d1 = 1.0;
    if (t.w2 && finite(t.w2[p])) row.d1 = t.w2[p];
  }
  row.d2 = t.w2 && finite(t.w2[i]) ? t.w2[i] : row.d1;
  row.shape = TableRow::Shape::invalid;
  if (!(row.d1 > 0.0) || !(row.d2 > 0.0)) return row;
  if (!t.x2 || !finite(t.x2[i])) {
    row.hi = row.lo;
    row.shape = TableRow::Shape::point;
    return row;
  }
  row.hi = t.x2[i];
  const double width = row.hi - row.lo;
  if (width < 0.0) return row;
  row.shape = TableRow::Shape::range;
  if (t.step && finite(t.step[i])) {
    const double step = std::fmin(std::fabs(t.step[i]), width);
    // A zero step (or an empty range) has no points to space: the row keeps
    // its straight density.
    if (step > 0.0) {
      if (width / step > kMaxRowPoints) {
        row.shape = TableRow::Shape::invalid;
        return row;
      }
      row.step = step;
      row.shape = TableRow::Shape::stepped;
    }
  }
  return row;
}

}  // namespace

double CVariateGenerator::customTableRow(std::int32_t j, const CustomTableColumns& table,
                                         bool zeroBased, double b, double* value) const {
  if (!table.x) return kNaN;
  const TableRow row = readRow(j, table, zeroBased);
  if (value) *value = row.valueAt(b);
  return row.weight();
}

double CVariateGenerator::weightBelow(std::int32_t rows, const CustomTableColumns& table,
                                      bool zeroBased, double x, bool inclusive) const {
  double sum = 0.0;
  for (std::int32_t j = 1; j <= rows; ++j)
    sum += readRow(j, table, zeroBased).weightBelow(x, inclusive);
  return sum;
}

double CVariateGenerator::drawCustomTable(std::int32_t rows, const CustomTableColumns& table,
                                          double lower, double upper, double shift, double u,
                                          bool cumulative, bool zeroBased, bool boundShift) {
  // Cumulative weights are not supported: no caller gives them.
  if (rows <= 0 || !table.x || cumulative) return kNaN;
  double total = 0.0;
  for (std::int32_t j = 1; j <= rows; ++j) total += readRow(j, table, zeroBased).weight();
  if (!(total > 0.0) || !finite(total)) return kNaN;

  u = uniformOrGiven(u);
  const DrawWindow window(lower, upper, shift, boundShift);
  // The share of the total weight below a lower bound (a point on the bound
  // stays in) and at or below an upper bound.
  auto share = [&](bool inclusive) {
    return [&, inclusive](double x, double* f) {
      *f = weightBelow(rows, table, zeroBased, x, inclusive) / total;
      return finite(*f) ? kEvalOk : kEvalRejected;
    };
  };
  const bool narrowed = window.narrow(u, share(false), share(true));
  if (!narrowed) return kNaN;

  const double target = total * u;
  double cumulativeWeight = 0.0;
  TableRow last;
  for (std::int32_t j = 1; j <= rows; ++j) {
    const TableRow row = readRow(j, table, zeroBased);
    const double w = row.weight();
    if (target < cumulativeWeight + w) return window.finish(row.valueAt(target - cumulativeWeight));
    cumulativeWeight += w;
    if (w > 0.0) last = row;
  }
  // u = 1 (or rounding of the running sum): the top of the last row.
  return window.finish(last.valueAt(last.weight()));
}

}  // namespace kelvo
