/*
 * Implements matrix product, inverse, determinant, linear solve, identity, eigenvalues, trace and
 * norms for worksheet-style Values. Arguments that are not arrays are handled first, as scalars or
 * by the analysis forms, and shapes are checked before any matrix is built. Inverse, determinant,
 * solve and eigen functions copy the array into 1-based double matrices, run a numeric routine and
 * write the numbers back. Product, trace and norm work through the Value operators, so elements
 * need not be plain numbers, and large products try the numeric library first. Because operators
 * answer in the shared scratch Value, running sums and operator-built arrays are kept in local
 * Values.
 */
#include "kelvomod/functions/matrix/MatrixFunctions.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/aggregate/RunningTotal.h"
#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/functions/math/SignFunctions.h"
#include "kelvomod/functions/matrix/MatrixArguments.h"
#include "kelvomod/functions/statistics/ExtremeOfValues.h"
#include "kelvomod/numeric/linalg/EigenDecomposition.h"
#include "kelvomod/numeric/linalg/LuDecomposition.h"
#include "kelvomod/numeric/linalg/MatrixProducts.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace kelvo {
namespace {

// Compared with rows x columns x inner length. A 100 x 100 by 100 x 100 product is exactly 1000000
// and stays element-wise, while 101 x 101 by 101 x 101 gives 1030301 and tries the library.
constexpr double kLibraryProductThreshold = 1000000.0;

bool isArray(const Value& v) { return v.kind == kind::array; }
bool isPlainNumber(const Value& v) { return v.kind == kind::integer || v.kind == kind::number; }
// Kinds 2 to 24: what MMULT multiplies as a scalar.
bool isProductScalar(const Value& v) { return v.kind >= kind::boolean && v.kind <= kind::error; }
// The kind is tested first because array is meaningful only for an array Value.
bool isSquareArray(const Value& v) { return isArray(v) && v.array->rows == v.array->columns; }

// The analysis forms of a one-argument matrix function: true when one of
// them produced the result in the scratch Value.
bool matrixAnalysisStep(const Value& x, const wchar_t* name) {
  if (x.isAnalysisForm()) return x.analysisUnary(true, name);
  if (x.kind == kind::dimensionList) return x.collectDependencies();
  if (x.kind == kind::dependencySet) return x.passDependencies(true);
  return false;
}
// Must accept the same kinds as matrixAnalysisStep. That function returns false both for a kind it
// does not handle and for a step that failed, so callers ask here first to tell the two apart.
bool hasAnalysisStep(const Value& x) {
  return x.isAnalysisForm() || x.kind == kind::dimensionList || x.kind == kind::dependencySet;
}

// The analysis opening of MINVERSE and MUNIT (arrayShaped: an array
// argument gives an array of its shape) and of MDETERM: the non-smooth
// dependence (modes 19 and 20), no dimension (mode 18), the argument's
// dependency set (mode 21). True when one of them produced the result.
bool matrixAnalysisOpening(const Value& x, bool arrayShaped, const wchar_t* name) {
  // The order matters: the chain stops at the first form that produces a result, so a later one
  // cannot replace it.
  return (arrayShaped ? analysisArrayResult(x, true, name) : analysisNonSmooth(x, true, name)) ||
         dependenciesEmpty(x) || unionDependenciesOfArgs(1, &x, true);
}

// The element-wise sum of a(i, k) b(k, j) over k, from the number 0; an
// empty term ends it with #VALUE!.
void elementProduct(Context* context, const Value& a, std::int32_t i, const Value& b,
                    std::int32_t j, Value& out) {
  // The caller has already matched a's columns with b's rows. The target must not be the scratch
  // Value, which multiply writes on each pass.
  RunningTotal sum(context, Accumulation::sum);
  for (std::int32_t k = 0; k < a.array->columns; ++k) {
    const Value& x = a.array->at(i, k);
    const Value& y = b.array->at(k, j);
    if (x.kind == kind::empty || y.kind == kind::empty) {
      out.setError(errorvalue::value);
      return;
    }
    // Holds the product while the accumulator combines it, since combining may use the scratch
    // Value again.
    Intermediate term(context, multiply(x, y));
    sum.combine(term);
  }
  out.assign(sum.value());
}

// Sums of a product that are not finite become #NUM! (which unpacks the
// array).
void markNonFiniteSums(ValueArray& z) {
  // An array that is not packed starts as not finite, so it skips the quick scan and goes straight
  // to the element walk.
  bool finite = z.isPacked();
  for (std::int32_t i = 0; i < z.rows && finite; ++i)
    finite = std::all_of(z.packedRow(i), z.packedRow(i) + z.columns,
                         [](double v) { return std::isfinite(v); });
  if (finite) return;
  for (std::int32_t i = 0; i < z.rows; ++i)
    for (std::int32_t j = 0; j < z.columns; ++j) {
      Value& e = z.at(i, j);
      if (!std::isfinite(e.number)) e.setError(errorvalue::num);
    }
}

// The library product of two arrays into out, packed: the library reads
// packed operands in place and writes straight into the result's numbers
// (into a buffer first when out reuses storage of element Values). False
// when an element is not an integer or a number, a buffer cannot be had or
// the library refuses.
bool libraryProduct(const Value& a, const Value& b, Value& out) {
  const std::int32_t m = a.array->rows, k = a.array->columns, n = b.array->columns;
  NumberBlock x, y;
  // An operand that is also the destination is copied, because making the result array would
  // overwrite the numbers it lent. Both operands therefore have to be read before out is touched.
  if (!x.read(*a.array, &a != &out) || !y.read(*b.array, &b != &out)) return false;
  if (!out.makeNumberArray(m, n)) return false;
  ValueArray& z = *out.array;
  if (z.isPacked()) {
    // The last argument is the row distance of the result, which is its column capacity and may
    // exceed n. The buffer in the other branch is tight, so its distance is n.
    if (!matMultiplyRowMajor(m, n, k, x.data(), x.stride(), y.data(), y.stride(), z.packedRow(0),
                             z.columnCapacity))
      return false;
  } else {
    std::unique_ptr<double[]> sums;
    try {
      sums = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(m) * n);
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (!matMultiplyRowMajor(m, n, k, x.data(), x.stride(), y.data(), y.stride(), sums.get(), n))
      return false;
    for (std::int32_t i = 0; i < m; ++i)
      for (std::int32_t j = 0; j < n; ++j)
        z.setNumberAt(i, j, sums[static_cast<std::size_t>(i) * n + j]);
  }
  markNonFiniteSums(z);
  return true;
}

// A scalar times a one-row (or one-column) array, element by element; an
// empty element ends the walk with #VALUE!.
Value* scaledVector(FunctionCall& call, const Value& s, const Value& v, bool scalarFirst) {
  // Built aside because multiply writes the scratch Value for each element.
  Value out(call.context);
  const std::int32_t rows = v.array->rows, columns = v.array->columns;
  if (!arrayResultFits(call, rows, columns) || !out.makeArray(rows, columns))
    return call.error(errorvalue::value);
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j) {
      const Value& e = v.array->at(i, j);
      if (e.kind == kind::empty) {
        // The array is returned at this point, so the elements after the empty one are never
        // multiplied.
        out.array->at(i, j).setError(errorvalue::value);
        return call.copyOf(out);
      }
      // Keeps the operands in the order the caller wrote them, which the operator sees when both
      // are not plain numbers.
      out.array->at(i, j).assign(scalarFirst ? multiply(s, e) : multiply(e, s));
    }
  return call.copyOf(out);
}

// A real eigenvalue stays a number and a complex one becomes text with up to six significant
// digits per part. For example, 2 and 3 give "2+3i", 1.5 and -2 give "1.5-2i", and 0 and -1 give
// "-1i".
void formatEigenvalue(double re, double im, Value& out) {
  if (im == 0) {
    out.setNumber(re);
    return;
  }
  wchar_t buffer[256];
  const bool realZero = re == 0;  // NaN counts as not 0
  if (im > 0) {
    if (realZero)
      std::swprintf(buffer, 256, L"%gi", im);
    else
      std::swprintf(buffer, 256, L"%g+%gi", re, im);
  } else if (realZero) {
    // The minus sign is part of the format, so the imaginary part is negated to avoid printing two
    // signs.
    std::swprintf(buffer, 256, L"-%gi", -im);
  } else {
    std::swprintf(buffer, 256, L"%g-%gi", re, -im);
  }
  out.setString(buffer);
}

// The eigenvalues (vectors false) or the eigenvector matrix of a square
// array of kinds 0 to 4.
Value* eigenResult(FunctionCall& call, const Value& a, bool vectors) {
  const std::int32_t n = a.array->rows;
  DoubleMatrixOwner m(n, n);
  // An element that cannot be read as a number has already set the call's result, and so has a
  // matrix that could not be allocated, here as #N/A.
  if (!readMatrixArgument(call, a, MatrixElements::scalarsAsNumbers, m, errorvalue::na))
    return call.result();
  // When no vectors are wanted the owner is made 0 x 0, which is why its allocation is tested only
  // together with vectors.
  DoubleMatrixOwner v(vectors ? n : 0, vectors ? n : 0);
  std::vector<double> re, im;
  try {
    // One extra slot, because the results are stored from index 1.
    re.resize(static_cast<std::size_t>(n) + 1);
    im.resize(static_cast<std::size_t>(n) + 1);
  } catch (const std::bad_alloc&) {
    return call.error(errorvalue::na);
  }
  if (vectors && !v) return call.error(errorvalue::na);
  if (!eigenDecompose(n, m.get(), re.data(), im.data(), vectors ? v.get() : nullptr, false))
    return call.error(errorvalue::value);
  if (vectors) {
    writeNumberArray(call.scratch, v.get(), n, n);
    return call.result();
  }
  Value out(call.context);
  // The eigenvalues form a single row, in the order the decomposition returned them.
  if (!out.makeArray(1, n)) return call.error(errorvalue::value);
  for (std::int32_t j = 0; j < n; ++j) {
    Value& e = out.array->at(0, j);
    if (!std::isfinite(re[j + 1]) || !std::isfinite(im[j + 1]))
      e.setError(errorvalue::num);
    else
      formatEigenvalue(re[j + 1], im[j + 1], e);
  }
  return call.copyOf(out);
}

// The largest sum of absolute values along rows (byRows) or columns.
Value* largestAbsoluteSum(FunctionCall& call, Value& a, bool byRows) {
  // For the rows (1, -2) and (3, 4) the row sums are 3 and 7, giving 7, and the column sums are 4
  // and 6, giving 6.
  const std::int32_t outer = byRows ? a.array->rows : a.array->columns;
  const std::int32_t inner = byRows ? a.array->columns : a.array->rows;
  Value best(call.context);
  for (std::int32_t o = 0; o < outer; ++o) {
    Value sum(call.context);
    sum.setInteger(0);
    for (std::int32_t i = 0; i < inner; ++i) {
      Value& e = byRows ? a.array->at(o, i) : a.array->at(i, o);
      Intermediate magnitude(call.context, *fnABS(nullptr, &e));
      sum.assign(add(sum, magnitude));
    }
    // The first sum seeds best, so the maximum is never taken against a Value that holds no sum
    // yet.
    if (o == 0)
      best.assign(sum);
    else {
      Intermediate larger(call.context, *maxOfValues(nullptr, &sum, &best));
      best.assign(larger);
    }
  }
  return call.copyOf(best);
}

}  // namespace

// Two scalars are simply multiplied. With one array, the scalar acts as a 1 x 1 matrix, so it can
// stand before a one-row array or after a one-column array. With two arrays the inner sizes must
// agree: 2 x 3 times 3 x 1 gives 2 x 1.
Value* fnMMULT(Value* /*result*/, Value* a0, Value* a1) {
  const Value& a = *a0;
  const Value& b = *a1;
  FunctionCall call(a);
  if (!isArray(a) && !isArray(b)) {
    if (!isProductScalar(a) || !isProductScalar(b)) return call.error(errorvalue::value);
    return call.copyOf(multiply(a, b));
  }
  if (!isArray(a)) {
    if (!isProductScalar(a) || b.array->rows != 1) return call.error(errorvalue::value);
    return scaledVector(call, a, b, true);
  }
  if (!isArray(b)) {
    if (!isProductScalar(b) || a.array->columns != 1) return call.error(errorvalue::value);
    return scaledVector(call, b, a, false);
  }
  if (a.array->columns != b.array->rows) return call.error(errorvalue::value);
  const std::int32_t rows = a.array->rows, columns = b.array->columns;
  // Checked before any storage is made; a refusal has already placed its error in the call.
  if (!arrayResultFits(call, rows, columns)) return call.result();
  // The library product goes straight into the scratch Value, whose array
  // buffer is reused from call to call (it is never 1 x 1: a's columns are
  // counted in 16 bits). The element-wise sums call the operators, which
  // write the scratch Value, so they are built aside.
  const double work = static_cast<double>(rows) * columns * b.array->rows;
  // When the library path declines, for instance because an element is not a plain number, the
  // element-wise path below takes over.
  if (work > kLibraryProductThreshold && libraryProduct(a, b, call.scratch)) return call.result();
  Value out(call.context);
  if (!out.makeArray(rows, columns)) return call.error(errorvalue::value);
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j)
      elementProduct(call.context, a, i, b, j, out.array->at(i, j));
  // A 1 x 1 product is returned as its element instead of as an array.
  if (rows == 1 && columns == 1) return call.copyOf(out.array->at(0, 0));
  return call.copyOf(out);
}

Value* fnMINVERSE(Value* /*result*/, Value* a0) {
  const Value& a = *a0;
  FunctionCall call(a);
  // The analysis forms come first, since they also handle array arguments and would otherwise be
  // bypassed by the numeric path.
  if (matrixAnalysisOpening(a, true, L"MINVERSE")) return call.result();
  if (a.kind == kind::error) return call.copyOf(a);
  // A number is treated as a 1 x 1 matrix: 4 gives 0.25, and 0 has no inverse and gives #NUM!.
  if (isPlainNumber(a))
    return a.number == 0 ? call.error(errorvalue::num) : call.number(1 / a.number);
  if (!isSquareArray(a)) return call.error(errorvalue::value);
  const std::int32_t n = a.array->rows;
  DoubleMatrixOwner m(n, n);
  if (!readMatrixArgument(call, a, MatrixElements::plainNumbers, m, errorvalue::value))
    return call.result();
  // The inverse replaces the contents of m, which is then written out as the result.
  if (!luInverse(n, m.get(), false)) return call.error(errorvalue::num);
  writeNumberArray(call.scratch, m.get(), n, n);
  return call.result();
}

Value* fnMDETERM(Value* /*result*/, Value* a0) {
  const Value& a = *a0;
  FunctionCall call(a);
  if (matrixAnalysisOpening(a, false, L"MDETERM")) return call.result();
  // The determinant of a single number is the number itself, and an error is passed on by the same
  // copy.
  if (a.kind == kind::error || isPlainNumber(a)) return call.copyOf(a);
  if (!isSquareArray(a)) return call.error(errorvalue::value);
  const std::int32_t n = a.array->rows;
  DoubleMatrixOwner m(n, n);
  if (!readMatrixArgument(call, a, MatrixElements::plainNumbers, m, errorvalue::value))
    return call.result();
  const double d = luDeterminant(n, m.get(), false);
  return std::isfinite(d) ? call.number(d) : call.error(errorvalue::num);
}

Value* fnMSOLVE(Value* /*result*/, Value* a0, Value* a1) {
  const Value& a = *a0;
  const Value& b = *a1;
  FunctionCall call(a);
  // Without arrays the equation a x = b is solved by division: a = 4 and b = 2 give 0.5. The
  // branches below therefore meet an analysis kind only when the other argument is an array.
  if (!isArray(a) && !isArray(b)) return call.copyOf(divide(b, a));
  if (a.isAnalysisForm() || b.isAnalysisForm())
    return call.produced(a.analysisBinary(b, true, L"MSOLVE"));
  if (a.kind == kind::dimensionList || b.kind == kind::dimensionList)
    return call.produced(a.mergeDependencies(b));
  if (a.kind == kind::dependencySet || b.kind == kind::dependencySet)
    return call.produced(a.unionDependencies(b, true));
  if (!isArray(a) || !isArray(b)) return call.error(errorvalue::value);
  const std::int32_t n = a.array->rows;
  const bool vector = b.array->rows == 1 || b.array->columns == 1;
  const std::int32_t d = b.array->rows * b.array->columns;
  // The right side may be a row or a column, but its length must equal the order of a.
  if (!vector || d != n || !isSquareArray(a)) return call.error(errorvalue::value);
  DoubleMatrixOwner m(n, n);
  DoubleMatrixOwner rhs(b.array->rows, b.array->columns);
  if (!readMatrixArgument(call, a, MatrixElements::scalarsAsNumbers, m, errorvalue::na) ||
      !readMatrixArgument(call, b, MatrixElements::scalarsAsNumbers, rhs, errorvalue::na))
    return call.result();
  DoubleMatrixOwner x(n, 1);
  if (!x) return call.error(errorvalue::na);
  std::vector<double> solution(static_cast<std::size_t>(n) + 1);
  // Brings a row or a column into one 1-based vector, which luSolve then overwrites with the
  // solution.
  for (std::int32_t i = 0; i < n; ++i)
    solution[i + 1] = b.array->rows == 1 ? rhs[1][i + 1] : rhs[i + 1][1];
  if (!luSolve(m.get(), n, solution.data(), false)) return call.error(errorvalue::value);
  for (std::int32_t i = 1; i <= n; ++i) x[i][1] = solution[i];
  // The answer is a column of n numbers even when b was given as a row.
  writeNumberArray(call.scratch, x.get(), n, 1);
  return call.result();
}

Value* fnMUNIT(Value* /*result*/, Value* a0) {
  const Value& a = *a0;
  FunctionCall call(a);
  if (matrixAnalysisOpening(a, true, L"MUNIT")) return call.result();
  if (a.kind == kind::error) return call.copyOf(a);
  if (a.kind > kind::number) return call.error(errorvalue::value);
  // The fraction is dropped, so 3.7 gives a 3 x 3 matrix. The negated comparison below refuses NaN
  // as well as values under 1.
  const double k = std::trunc(a.number);
  if (!(k >= 1)) return call.error(errorvalue::value);
  // Capping at 4e9 keeps the conversion to an integer in range for huge arguments, and the capped
  // side is still far beyond the column limit. Once the fit test has passed, k is at most 32767,
  // so the narrower conversion that follows is also in range.
  const auto side = static_cast<std::int64_t>(std::fmin(k, 4e9));
  if (!arrayResultFits(call, side, side)) return call.result();
  const auto n = static_cast<std::int32_t>(k);
  Value out(call.context);
  if (!out.makeArray(n, n)) return call.error(errorvalue::value);
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j) out.array->at(i, j).setInteger(i == j ? 1 : 0);
  return call.copyOf(out);
}

Value* fnMEIGENVAL(Value* /*result*/, Value* a0) {
  const Value& a = *a0;
  FunctionCall call(a);
  // A scalar is its own eigenvalue, so an empty or boolean argument comes back as a number.
  if (isScalarNumberKind(a.kind)) return call.number(a.number);
  if (hasAnalysisStep(a)) return call.produced(matrixAnalysisStep(a, L"MEIGENVAL"));
  if (!isSquareArray(a)) return call.error(errorvalue::value);
  return eigenResult(call, a, false);
}

Value* fnMEIGENVEC(Value* /*result*/, Value* a0) {
  const Value& a = *a0;
  FunctionCall call(a);
  if (isScalarNumberKind(a.kind)) {
    call.scratch.setInteger(0);
    return call.result();
  }
  if (hasAnalysisStep(a)) return call.produced(matrixAnalysisStep(a, L"MEIGENVEC"));
  if (!isSquareArray(a)) return call.error(errorvalue::value);
  return eigenResult(call, a, true);
}

Value* fnMTRACE(Value* /*result*/, Value* a0) {
  const Value& a = *a0;
  FunctionCall call(a);
  if (!isArray(a)) return call.copyOf(a);
  Value sum(call.context);
  sum.setInteger(0);
  // The shorter side bounds the diagonal, so a 2 x 3 array is accepted and adds two elements.
  const std::int32_t n = std::min<std::int32_t>(a.array->rows, a.array->columns);
  for (std::int32_t i = 0; i < n; ++i) sum.assign(add(sum, a.array->at(i, i)));
  return call.copyOf(sum);
}

Value* fnMNORM(Value* /*result*/, Value* a0, Value* a1) {
  Value& a = *a0;
  const Value& type = *a1;
  FunctionCall call(a);
  if (type.kind > kind::number) return call.error(errorvalue::value);
  const double t = std::trunc(type.number);
  // Types 0 and 2 both select the root of the sum of squares, 1 the largest column sum and 3 the
  // largest row sum. A type of 1.9 is truncated to 1, while 4 or -1 maps to 0 and is refused with
  // #NUM!.
  const int norm = t == 0 ? 2 : t == 1 ? 1 : t == 2 ? 2 : t == 3 ? 3 : 0;
  if (norm == 0) return call.error(errorvalue::num);
  if (!isArray(a)) return call.copyOf(*fnABS(nullptr, a0));
  if (norm != 2) return largestAbsoluteSum(call, a, norm == 3);
  Value sum(call.context);
  sum.setInteger(0);
  for (std::int32_t i = 0; i < a.array->rows; ++i)
    for (std::int32_t j = 0; j < a.array->columns; ++j) {
      // The square is held because add writes the scratch Value. Elements 3 and 4 give 9, then 25,
      // and the root below gives 5.
      Intermediate square(call.context, *squareValue(nullptr, &a.array->at(i, j)));
      sum.assign(add(sum, square));
    }
  return call.copyOf(*fnSQRT(nullptr, &sum));
}

}  // namespace kelvo
