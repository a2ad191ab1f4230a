// SUMPRODUCT, the SUMX families and SERIESSUM.
#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/functions/aggregate/RunningTotal.h"
#include "kelvomod/functions/aggregate/SumFunctions.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <vector>

namespace kelvo {
namespace {

struct Shape {
  std::int32_t rows = 1;
  std::int32_t columns = 1;
  bool operator==(const Shape&) const = default;
};

Shape shapeOf(const Value& v) {
  if (v.kind != kind::array || !v.array) return {};
  return {v.array->rows, v.array->columns};
}

std::int32_t elementCount(const Value& v) {
  const Shape s = shapeOf(v);
  return s.rows * s.columns;
}

// Element k in row-major order of an array.
const Value& elementAt(const Value& v, std::int32_t k) {
  const std::int32_t columns = v.array->columns;
  return v.array->at(k / columns, k % columns);
}

bool isArray(const Value& v) { return v.kind == kind::array && v.array; }

// #VALUE! unless every argument fits the first one's shape: an array of
// that shape, or a summable scalar when the shape is 1 x 1.
bool fitsShape(std::int32_t count, const Value* args, const Shape& shape) {
  const Shape single{};
  for (std::int32_t a = 0; a < count; ++a) {
    if (isArray(args[a]) ? !(shapeOf(args[a]) == shape)
                         : !(shape == single && isSummableKind(args[a].kind)))
      return false;
  }
  return true;
}

enum class PairTerm { squaresDifference, squaresSum, differenceSquared };

// The term of x and y added into the total.
void addTerm(PairTerm term, RunningTotal& total, const Value& x, const Value& y, Context* ctx) {
  Value* xs = const_cast<Value*>(&x);
  Value* ys = const_cast<Value*>(&y);
  switch (term) {
    case PairTerm::squaresDifference: {
      total.combine(Intermediate(ctx, *squareValue(nullptr, xs)));
      total.subtractValue(Intermediate(ctx, *squareValue(nullptr, ys)));
      return;
    }
    case PairTerm::squaresSum:
      total.combine(Intermediate(ctx, *squareValue(nullptr, xs)));
      total.combine(Intermediate(ctx, *squareValue(nullptr, ys)));
      return;
    case PairTerm::differenceSquared: {
      Intermediate difference(ctx, subtract(x, y));
      total.combine(Intermediate(ctx, *squareValue(nullptr, &difference)));
      return;
    }
  }
}

Value* pairedSum(PairTerm term, const Value& x, const Value& y) {
  FunctionCall call(x);
  RunningTotal total(call.context, Accumulation::sum);
  const bool xArray = isArray(x);
  const bool yArray = isArray(y);
  if (!xArray && !yArray) {
    if (!isSummableKind(x.kind) || !isSummableKind(y.kind)) return call.error(errorvalue::value);
    addTerm(term, total, x, y, call.context);
    return call.copyOf(total.value());
  }
  if (xArray != yArray) {
    const Value& scalar = xArray ? y : x;
    const Value& array = xArray ? x : y;
    if (!isSummableKind(scalar.kind) || !isSummableKind(array.array->at(0, 0).kind))
      return call.error(errorvalue::value);
    if (elementCount(array) != 1) return call.error(errorvalue::na);
    addTerm(term, total, xArray ? array.array->at(0, 0) : x, yArray ? array.array->at(0, 0) : y,
            call.context);
    return call.copyOf(total.value());
  }
  if (x.array->at(0, 0).kind > kind::error || y.array->at(0, 0).kind > kind::error)
    return call.error(errorvalue::value);
  const std::int32_t n = elementCount(x);
  if (n != elementCount(y)) return call.error(errorvalue::na);
  bool any = false;
  for (std::int32_t k = 0; k < n; ++k) {
    const Value& a = elementAt(x, k);
    const Value& b = elementAt(y, k);
    if (!isSummableKind(a.kind) || !isSummableKind(b.kind)) continue;
    addTerm(term, total, a, b, call.context);
    any = true;
  }
  if (!any) return call.error(errorvalue::value);
  return call.copyOf(total.value());
}

// Whether two dimensioned arrays lie over dimensions of the same sizes, in
// the same number and order, with the same element count.
bool sameDimensionSizes(const DimArrayValue& a, const DimArrayValue& b) {
  if (a.count != b.count || a.dimensionCount() != b.dimensionCount()) return false;
  const std::int32_t slot = a.slot();
  for (std::size_t k = 0; k < a.dimensions.dimensions.size(); ++k)
    if (a.dimensions.dimensions[k]->countFor(slot) != b.dimensions.dimensions[k]->countFor(slot))
      return false;
  return true;
}

// SUMPRODUCT over dimensioned arrays only: the sum over the element
// positions of the product of every argument's element there; #VALUE! for
// arrays of different dimensions.
Value* sumProductOfElements(FunctionCall& call, std::int32_t count, const Value* args) {
  std::vector<const DimArrayValue*> arrays;
  for (std::int32_t a = 0; a < count; ++a) {
    const auto* array = dynamic_cast<const DimArrayValue*>(args[a].payload.get());
    if (!array || !array->isUsable()) return call.error(errorvalue::value);
    if (!arrays.empty() && !sameDimensionSizes(*array, *arrays.front()))
      return call.error(errorvalue::value);
    arrays.push_back(array);
  }
  double sum = 0;
  for (std::int32_t k = 0; k < arrays[0]->count; ++k) {
    double product = 1;
    for (const DimArrayValue* array : arrays) product *= array->data[static_cast<std::size_t>(k)];
    sum += product;
  }
  return call.number(sum);
}

// SUMPRODUCT of arrays that all hold plain numbers: each product taken
// from 1 and the sum from 0 in the order the running totals take them, so
// the number is theirs.
Value* sumProductOfNumbers(FunctionCall& call, std::int32_t count, const Value* args,
                           const Shape& shape) {
  double sum = 0;
  for (std::int32_t i = 0; i < shape.rows; ++i)
    for (std::int32_t j = 0; j < shape.columns; ++j) {
      double product = 1;
      for (std::int32_t a = 0; a < count; ++a) product *= args[a].array->packedRow(i)[j];
      sum += product;
    }
  return call.number(sum);
}

bool allPackedNumbers(std::int32_t count, const Value* args) {
  for (std::int32_t a = 0; a < count; ++a)
    if (!isArray(args[a]) || !args[a].array->isPacked()) return false;
  return true;
}

// The element of argument a at (i, j), read without unpacking the array
// (into scratch for a packed one), or the argument itself.
const Value& elementOf(const Value* args, std::int32_t a, std::int32_t i, std::int32_t j,
                       Value& scratch) {
  return isArray(args[a]) ? args[a].array->read(i, j, scratch) : args[a];
}

// The factor of argument a at (i, j): its element, a cell bound to a model
// variable as the evaluation mode sees it (seeded into scratch, as a copy
// of the array would hold it), zero for what the sums do not combine.
const Value& factorAt(const Value* args, std::int32_t a, std::int32_t i, std::int32_t j,
                      const Value& zero, Value& scratch) {
  const Value& element = elementOf(args, a, i, j, scratch);
  const Value& e = element.binding ? scratch.assign(element) : element;
  return isSummableKind(e.kind) ? e : zero;
}

// The product at (i, j) as a scale times one factor that is no plain
// number: the product of the plain numbers (from 1), when no factor
// follows that one or it is the first of two (so that the scale takes the
// rounding the product's steps give it). Null when the product has no such
// form, or a factor is a cell bound to a model variable.
const Value* scaledFactorAt(std::int32_t count, const Value* args, std::int32_t i,
                            std::int32_t j, const Value& zero, Value& scratch, double& scale,
                            std::int32_t& otherAt) {
  const Value* other = nullptr;
  otherAt = -1;
  scale = 1;
  for (std::int32_t a = 0; a < count; ++a) {
    const Value& element = elementOf(args, a, i, j, scratch);
    if (element.binding) return nullptr;
    const Value& e = isSummableKind(element.kind) ? element : zero;
    if (e.kind == kind::number) {
      scale *= e.number;
    } else if (other) {
      return nullptr;
    } else {
      other = &e;
      otherAt = a;
    }
  }
  return other && (otherAt == count - 1 || (otherAt == 0 && count == 2)) ? other : nullptr;
}

// The product at (i, j) of the form scaledFactorAt found, into term, by the
// multiplications a running product from 1 makes: the scale (the plain
// numbers before the other factor) times the other factor, or, when the
// other factor comes first of two, 1 times it, then times the factor after
// it. term keeps its payload from one cell to the next, as a product made
// afresh for each cell could not.
const Value& scaledProduct(std::int32_t count, const Value* args, std::int32_t i, std::int32_t j,
                           const Value& other, std::int32_t otherAt, double scale,
                           const Value& zero, Value& leading, Value& scratch, Value& term) {
  if (otherAt == count - 1) {
    leading.setNumber(scale);
    return term.assign(multiply(leading, other));
  }
  leading.setNumber(1);
  term.assign(multiply(leading, other));
  const Value& after = factorAt(args, 1, i, j, zero, scratch);
  // Two plain numbers are multiplied directly, as the running product does.
  if (term.kind == kind::number && after.kind == kind::number) {
    term.number *= after.number;
    return term;
  }
  return term.assign(multiply(term, after));
}

}  // namespace

Value* fnSUMPRODUCT(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  std::int32_t dimensioned = 0;
  for (std::int32_t a = 0; a < count; ++a) dimensioned += args[a].kind == kind::dimArray;
  if (dimensioned == count && count > 0) return sumProductOfElements(call, count, args);
  if (dimensioned > 0 || count < 1) return call.error(errorvalue::value);
  const Shape shape = shapeOf(args[0]);
  if (!fitsShape(count, args, shape)) return call.error(errorvalue::value);
  if (allPackedNumbers(count, args)) return sumProductOfNumbers(call, count, args, shape);
  Value zero(call.context);
  zero.setNumber(0);
  Value scratch(call.context);
  Value leading(call.context);
  Value term(call.context);
  RunningTotal total(call.context, Accumulation::sum);
  const auto cells = static_cast<std::size_t>(shape.rows) * static_cast<std::size_t>(shape.columns);
  bool roomMade = false;
  for (std::int32_t i = 0; i < shape.rows; ++i)
    for (std::int32_t j = 0; j < shape.columns; ++j) {
      // A derivative times plain numbers joins the total in place; the
      // total makes room at once for a derivative in every cell.
      double scale = 1;
      std::int32_t otherAt = -1;
      const Value* other = scaledFactorAt(count, args, i, j, zero, scratch, scale, otherAt);
      if (other && total.combineScaled(scale, *other)) {
        if (!roomMade) total.expectTerms(cells - static_cast<std::size_t>(i * shape.columns + j));
        roomMade = true;
        continue;
      }
      if (other) {
        total.combine(
            scaledProduct(count, args, i, j, *other, otherAt, scale, zero, leading, scratch, term));
        continue;
      }
      RunningTotal product(call.context, Accumulation::product);
      for (std::int32_t a = 0; a < count; ++a)
        product.combine(factorAt(args, a, i, j, zero, scratch));
      total.combine(product.value());
    }
  return call.takenFrom(total.value());
}

Value* fnSUMX2MY2(Value* /*result*/, Value* x, Value* y) {
  return pairedSum(PairTerm::squaresDifference, *x, *y);
}

Value* fnSUMX2PY2(Value* /*result*/, Value* x, Value* y) {
  return pairedSum(PairTerm::squaresSum, *x, *y);
}

Value* fnSUMXMY2(Value* /*result*/, Value* x, Value* y) {
  return pairedSum(PairTerm::differenceSquared, *x, *y);
}

Value* fnSERIESSUM(Value* /*result*/, Value* x, Value* n, Value* m, Value* coefficients) {
  FunctionCall call(*x);
  Context* ctx = call.context;
  Intermediate step(ctx, *fnPOWER(nullptr, x, m));
  Intermediate series(ctx, *coefficients);
  if (isArray(*coefficients)) {
    const std::int32_t count = elementCount(*coefficients);
    series.assign(elementAt(*coefficients, count - 1));
    for (std::int32_t k = count - 2; k >= 0; --k) {
      Intermediate scaled(ctx, multiply(series, step));
      series.assign(add(scaled, elementAt(*coefficients, k)));
    }
  }
  Intermediate leading(ctx, *fnPOWER(nullptr, x, n));
  return call.copyOf(multiply(leading, series));
}

}  // namespace kelvo
