#include "kelvomod/functions/statistics/LeastSquaresFunctions.h"

#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/numeric/linalg/LuDecomposition.h"
#include "kelvomod/numeric/linalg/MatrixProducts.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace kelvo {
namespace {

// Above this many parameters the solver leaves the normal matrix as it was
// instead of inverting it.
constexpr std::int32_t kSolverInvertsUpTo = 100;

bool isFitNumber(const Value& v) { return v.kind == kind::integer || v.kind == kind::number; }

// A known y, known x or new x argument: an array of integers and numbers,
// or a single integer or number (or a missing one where that is allowed).
bool isFitArgument(const Value& v, bool missingAllowed) {
  if (v.kind != kind::array) return isFitNumber(v) || (missingAllowed && v.kind == kind::missing);
  for (std::int32_t r = 0; r < v.array->rows; ++r)
    for (std::int32_t c = 0; c < v.array->columns; ++c)
      if (!isFitNumber(v.array->at(r, c))) return false;
  return true;
}

// Argument k when it is given and not missing; null otherwise.
const Value* givenArgument(std::int32_t count, const Value* args, std::int32_t k) {
  return k < count && args[k].kind != kind::missing ? &args[k] : nullptr;
}

// A const or stats flag: the fallback unless given, otherwise whether its
// number is not 0.
bool flagArgument(std::int32_t count, const Value* args, std::int32_t k, bool fallback) {
  const Value* v = givenArgument(count, args, k);
  return v ? v->number != 0 : fallback;
}

bool flagKindsAccepted(std::int32_t count, const Value* args, std::int32_t first) {
  for (std::int32_t k = first; k < count; ++k)
    if (args[k].kind > kind::number) return false;
  return true;
}

struct FitShape {
  std::int64_t rows = 1;
  std::int64_t columns = 1;
  std::int64_t cells() const { return rows * columns; }
  bool operator==(const FitShape&) const = default;
};

FitShape shapeOfFitArgument(const Value& v) {
  if (v.kind != kind::array) return {};
  return {v.array->rows, v.array->columns};
}

// How known y holds its observations.
enum class YLayout { column, row, block };

YLayout layoutOf(const FitShape& y) {
  if (y.columns == 1) return YLayout::column;
  return y.rows == 1 ? YLayout::row : YLayout::block;
}

// Cell p of an argument counted in row order from 0; a single Value is its
// only cell.
double fitCell(const Value& v, std::int64_t p) {
  if (v.kind != kind::array) return v.number;
  const std::int64_t columns = v.array->columns;
  return v.array->at(static_cast<std::int32_t>(p / columns), static_cast<std::int32_t>(p % columns))
      .number;
}

// Variable j (from 0) of observation k (from 0) of an x argument laid out
// for known y of the layout; without an argument the observation number.
double designValue(const Value* x, YLayout layout, std::int64_t k, std::int64_t j) {
  if (!x) return static_cast<double>(k + 1);
  const std::int64_t columns = shapeOfFitArgument(*x).columns;
  switch (layout) {
    case YLayout::column:
      return fitCell(*x, k * columns + j);
    case YLayout::row:
      return fitCell(*x, j * columns + k);
    default:
      return fitCell(*x, k);
  }
}

// The layout of one fit: which observations and variables known y and
// known x hold.
struct FitLayout {
  std::int32_t n = 0;  // observations
  std::int32_t m = 0;  // x variables
  std::int32_t p = 0;  // parameters: m, plus the constant
  bool constant = true;
  YLayout layout = YLayout::column;
  const Value* knownX = nullptr;  // null: the observation numbers
};

// The layout from the shapes of known y and known x (known x of y's shape
// when it is absent); false (#NUM!) when they do not match or there are
// fewer observations than parameters.
bool layoutFit(const Value& knownY, const Value* knownX, bool constant, FitLayout& fit) {
  const FitShape y = shapeOfFitArgument(knownY);
  const FitShape x = knownX ? shapeOfFitArgument(*knownX) : y;
  fit.layout = layoutOf(y);
  fit.knownX = knownX;
  fit.constant = constant;
  std::int64_t n = 0, m = 0;
  switch (fit.layout) {
    case YLayout::column:
      if (x.rows != y.rows) return false;
      n = y.rows;
      m = x.columns;
      break;
    case YLayout::row:
      if (x.columns != y.columns) return false;
      n = y.columns;
      m = x.rows;
      break;
    default:
      if (!(x == y)) return false;
      n = y.cells();
      m = 1;
  }
  const std::int64_t p = m + (constant ? 1 : 0);
  if (n < p || n > std::numeric_limits<std::int32_t>::max()) return false;
  fit.n = static_cast<std::int32_t>(n);
  fit.m = static_cast<std::int32_t>(m);
  fit.p = static_cast<std::int32_t>(p);
  return true;
}

// Row k (from 1) of a design matrix: 1 in column 1 with the constant, then
// the variables of observation k of the x argument.
void fillDesignRow(const FitLayout& fit, const Value* x, std::int64_t k, double* row) {
  const std::int32_t first = fit.constant ? 2 : 1;
  if (fit.constant) row[1] = 1;
  for (std::int32_t j = 0; j < fit.m; ++j) row[first + j] = designValue(x, fit.layout, k - 1, j);
}

// The normal equations X'X b = X'y of one fit and their solution.
struct NormalEquations {
  NormalEquations(std::int32_t n, std::int32_t p) : x(n, p), a(p, p) {}
  std::vector<double> y;  // 1..n; ln y with the log flag
  std::vector<double> b;  // 1..p: X'y, then the coefficients
  DoubleMatrixOwner x;    // n x p design matrix
  DoubleMatrixOwner a;    // p x p: X'X, then, up to kSolverInvertsUpTo, its inverse
};

// Fills and solves the normal equations of the fit; 0, or the error value
// of the call (with error 2 recorded when storage cannot be had).
ErrorValueCode solveNormalEquations(FunctionCall& call, const Value& knownY, const FitLayout& fit,
                                    bool logFlag, NormalEquations& eq) {
  bool stored = eq.x && eq.a;
  try {
    eq.y.resize(static_cast<std::size_t>(fit.n) + 1);
    eq.b.assign(static_cast<std::size_t>(fit.p) + 1, 0.0);
  } catch (const std::bad_alloc&) {
    stored = false;
  }
  if (!stored) {
    call.recordError(kErrorNotEnoughMemory);
    return errorvalue::value;
  }
  for (std::int32_t k = 1; k <= fit.n; ++k) {
    fillDesignRow(fit, fit.knownX, k, eq.x[k]);
    eq.y[k] = fitCell(knownY, k - 1);
    if (!logFlag) continue;
    if (!(eq.y[k] > 0)) return errorvalue::num;
    eq.y[k] = std::log(eq.y[k]);
  }
  crossProductMatrix(fit.n, fit.p, eq.x.get(), eq.x.get(), eq.a.get());
  for (std::int32_t j = 1; j <= fit.p; ++j)
    for (std::int32_t k = 1; k <= fit.n; ++k) eq.b[j] += eq.x[k][j] * eq.y[k];
  if (!luSolve(eq.a.get(), fit.p, eq.b.data(), false)) return errorvalue::num;
  return 0;
}

void setFiniteNumber(Value& e, double v) {
  if (std::isfinite(v))
    e.setNumber(v);
  else
    e.setError(errorvalue::num);
}

// The regression statistics below the coefficients: standard errors, R^2
// and the standard error of y, F and the degrees of freedom, the regression
// and residual sums of squares. With no degree of freedom left the
// standard errors are 0 and F is #NUM!. False (#NUM!) when the normal
// matrix cannot be inverted.
bool writeStatistics(const FitLayout& fit, NormalEquations& eq, Value& out) {
  if (fit.p > kSolverInvertsUpTo && !luInverse(fit.p, eq.a.get(), false)) return false;
  double ssResid = 0, fittedSum = 0;
  for (std::int32_t k = 1; k <= fit.n; ++k) {
    double f = 0;
    for (std::int32_t j = 1; j <= fit.p; ++j) f += eq.x[k][j] * eq.b[j];
    fittedSum += f;
    ssResid += (eq.y[k] - f) * (eq.y[k] - f);
  }
  const double g = fittedSum / fit.n;
  double ssTotal = 0;
  for (std::int32_t k = 1; k <= fit.n; ++k) ssTotal += (eq.y[k] - g) * (eq.y[k] - g);
  const double ssReg = ssTotal - ssResid;
  const std::int32_t df = fit.n - fit.p;
  for (std::int32_t j = 0; j < fit.p; ++j) {
    const double se = df > 0 ? std::sqrt(std::fabs(ssResid * eq.a[fit.p - j][fit.p - j] / df)) : 0;
    setFiniteNumber(out.array->at(1, j), se);
  }
  setFiniteNumber(out.array->at(2, 0), 1 - ssResid / (ssReg + ssResid));
  setFiniteNumber(out.array->at(2, 1), df > 0 ? std::sqrt(std::fabs(ssResid / df)) : 0);
  if (df > 0)
    setFiniteNumber(out.array->at(3, 0), (ssReg / fit.m) / (ssResid / df));
  else
    out.array->at(3, 0).setError(errorvalue::num);
  out.array->at(3, 1).setInteger(df);
  setFiniteNumber(out.array->at(4, 0), ssReg);
  setFiniteNumber(out.array->at(4, 1), ssResid);
  return true;
}

// LINEST and LOGEST: the coefficients, with stats above the statistics.
Value* fitLeastSquares(std::int32_t count, Value* args, bool logFlag, Context* context) {
  FunctionCall call(context);
  if (const Value* e = firstErrorArgument(count, args)) return call.copyOf(*e);
  const Value& knownY = args[0];
  if (!isFitArgument(knownY, false) || (count > 1 && !isFitArgument(args[1], true)) ||
      !flagKindsAccepted(count, args, 2))
    return call.error(errorvalue::value);
  const bool constant = flagArgument(count, args, 2, true);
  const bool stats = flagArgument(count, args, 3, false);
  FitLayout fit;
  if (!layoutFit(knownY, givenArgument(count, args, 1), constant, fit))
    return call.error(errorvalue::num);
  NormalEquations eq(fit.n, fit.p);
  if (const ErrorValueCode e = solveNormalEquations(call, knownY, fit, logFlag, eq))
    return call.error(e);
  Value out(call.context);
  if (!out.makeArray(stats ? 5 : 1, stats && fit.p < 3 ? 2 : fit.p))
    return call.error(errorvalue::value);
  if (stats)
    for (std::int32_t r = 0; r < out.array->rows; ++r)
      for (std::int32_t c = 0; c < out.array->columns; ++c)
        out.array->at(r, c).setError(errorvalue::na);
  for (std::int32_t j = 0; j < fit.p; ++j) {
    const double b = eq.b[fit.p - j];
    setFiniteNumber(out.array->at(0, j), logFlag ? std::exp(b) : b);
  }
  if (stats && !writeStatistics(fit, eq, out)) return call.error(errorvalue::num);
  return call.copyOf(out);
}

// TREND and GROWTH: the fitted values at new x, laid out as known x is for
// the same shape of known y; a row for a row known y, else a column.
Value* trendLeastSquares(std::int32_t count, Value* args, bool logFlag, Context* context) {
  FunctionCall call(context);
  if (const Value* e = firstErrorArgument(count, args)) return call.copyOf(*e);
  const Value& knownY = args[0];
  for (std::int32_t k = 0; k < count && k < 3; ++k)
    if (!isFitArgument(args[k], k > 0)) return call.error(errorvalue::value);
  if (!flagKindsAccepted(count, args, 3)) return call.error(errorvalue::value);
  const bool constant = flagArgument(count, args, 3, true);
  const Value* knownX = givenArgument(count, args, 1);
  const Value* newX = givenArgument(count, args, 2);
  const FitShape y = shapeOfFitArgument(knownY);
  const FitShape x = knownX ? shapeOfFitArgument(*knownX) : y;
  const FitShape z = newX ? shapeOfFitArgument(*newX) : x;
  const YLayout layout = layoutOf(y);
  const bool newXFits = layout == YLayout::column ? z.columns == x.columns
                        : layout == YLayout::row  ? z.rows == x.rows
                                                  : true;
  FitLayout fit;
  if (!newXFits || !layoutFit(knownY, knownX, constant, fit)) return call.error(errorvalue::num);
  const std::int64_t targets = layout == YLayout::column ? z.rows
                               : layout == YLayout::row  ? z.columns
                                                         : z.cells();
  NormalEquations eq(fit.n, fit.p);
  if (const ErrorValueCode e = solveNormalEquations(call, knownY, fit, logFlag, eq))
    return call.error(e);
  Value out(call.context);
  const auto m = static_cast<std::int32_t>(targets);
  if (!(layout == YLayout::row ? out.makeArray(1, m) : out.makeArray(m, 1)))
    return call.error(errorvalue::value);
  std::vector<double> zRow(static_cast<std::size_t>(fit.p) + 1);
  for (std::int32_t l = 1; l <= m; ++l) {
    const double* row = eq.x[l];
    if (newX) {
      fillDesignRow(fit, newX, l, zRow.data());
      row = zRow.data();
    }
    double v = 0;
    for (std::int32_t j = 1; j <= fit.p; ++j) v += row[j] * eq.b[j];
    setFiniteNumber(layout == YLayout::row ? out.array->at(0, l - 1) : out.array->at(l - 1, 0),
                    logFlag ? std::exp(v) : v);
  }
  return call.copyOf(out);
}

}  // namespace

Value* fnLINEST(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  if (openArgumentList(count, args, true, L"LINEST")) return FunctionCall(context).result();
  return fitLeastSquares(count, args, false, context);
}

Value* fnLOGEST(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  if (openArgumentList(count, args, true, L"LOGEST")) return FunctionCall(context).result();
  return fitLeastSquares(count, args, true, context);
}

Value* fnTREND(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  if (openArgumentList(count, args, true, L"TREND")) return FunctionCall(context).result();
  return trendLeastSquares(count, args, false, context);
}

Value* fnGROWTH(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  if (openArgumentList(count, args, true, L"GROWTH")) return FunctionCall(context).result();
  return trendLeastSquares(count, args, true, context);
}

}  // namespace kelvo
