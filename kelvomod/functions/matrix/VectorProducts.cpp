#include "kelvomod/functions/matrix/VectorProducts.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <cstdint>

namespace kelvo {
namespace {

// Kinds 3 to 24 (integer, number, the payload kinds, error): what the vector
// products multiply.
bool isVectorProductKind(ValueKind k) { return k >= kind::integer && k <= kind::error; }

bool isVectorArray(const Value& v) { return v.kind == kind::array && v.array; }

std::int64_t vectorElementCount(const Value& a) {
  return static_cast<std::int64_t>(a.array->rows) * a.array->columns;
}

// Element p of an array counted in row order from 0.
const Value& vectorElement(const Value& a, std::int64_t p) {
  const std::int64_t columns = a.array->columns;
  return a.array->at(static_cast<std::int32_t>(p / columns),
                     static_cast<std::int32_t>(p % columns));
}

bool holdsOnlyProductKinds(const Value& a) {
  for (std::int32_t i = 0; i < a.array->rows; ++i)
    for (std::int32_t j = 0; j < a.array->columns; ++j)
      if (!isVectorProductKind(a.array->at(i, j).kind)) return false;
  return true;
}

// An array argument that may also be missing: the array, or null when missing.
bool optionalArray(const Value& v, const Value*& array) {
  array = isVectorArray(v) ? &v : nullptr;
  return array || v.kind == kind::missing;
}

// v into out; a number that is not finite becomes #NUM!.
void storeFinite(const Value& v, Value& out) {
  if (v.kind == kind::number && !std::isfinite(v.number))
    out.setError(errorvalue::num);
  else if (&v != &out)
    out.assign(v);
}

Value* finishedProduct(FunctionCall& call, const Value& v) {
  storeFinite(v, call.scratch);
  return call.result();
}

// A sum of products formed with the operators, from the number 0.
class ProductSum {
 public:
  explicit ProductSum(Context* context) : sum_(context), context_(context) { sum_.setNumber(0); }

  void add(const Value& x, const Value& y) {
    Intermediate term(context_, multiply(x, y));
    sum_.assign(kelvo::add(sum_, term));
  }
  void add(const Value& x, const Value& y, const Value& z) {
    Intermediate xy(context_, multiply(x, y));
    add(xy, z);
  }
  void restart() { sum_.setNumber(0); }
  const Value& value() const { return sum_; }

 private:
  Value sum_;
  Context* context_;
};

bool inArrayFormula(const FunctionCall& call) {
  const CodeBlock* formula = call.current ? call.current->definition.get() : nullptr;
  return formula && formula->arrayFormula;
}

// The dot products of the vector u walked cyclically along v (both in row
// order): x-elements stay the left factors. Outside an array formula the
// first completed sum is the result; in one, every sum is an element of a
// result column.
Value* cyclicDotProduct(FunctionCall& call, const Value& x, const Value& y) {
  const Value* u = nullptr;
  if (x.array->rows == 1 || y.array->rows == 1)
    u = y.array->rows == 1 ? &y : &x;
  else if (x.array->columns == 1 || y.array->columns == 1)
    u = y.array->columns == 1 ? &y : &x;
  else
    return call.error(errorvalue::value);
  const Value& v = u == &y ? x : y;
  const std::int64_t length = vectorElementCount(*u);
  const std::int64_t total = vectorElementCount(v);
  if (total % length != 0) return call.error(errorvalue::value);
  const bool column = inArrayFormula(call);
  Value out(call.context);
  if (column && !out.makeArray(static_cast<std::int32_t>(total / length), 1))
    return call.error(errorvalue::value);
  ProductSum sum(call.context);
  for (std::int64_t k = 0; k < total; ++k) {
    const Value& uk = vectorElement(*u, k % length);
    const Value& vk = vectorElement(v, k);
    if (u == &y)
      sum.add(vk, uk);
    else
      sum.add(uk, vk);
    if ((k + 1) % length != 0) continue;
    if (!column) return finishedProduct(call, sum.value());
    storeFinite(sum.value(), out.array->at(static_cast<std::int32_t>(k / length), 0));
    sum.restart();
  }
  return call.copyOf(out);
}

// The sum of a_p b_q Q_pq over the elements of a and b in row order (p
// outer), Q read in row order as an N x N matrix, added to sum.
void addBilinearTerms(ProductSum& sum, const Value& a, const Value& b, const Value& q) {
  const std::int64_t n = vectorElementCount(a);
  for (std::int64_t p = 0; p < n; ++p)
    for (std::int64_t r = 0; r < n; ++r)
      sum.add(vectorElement(a, p), vectorElement(b, r), vectorElement(q, p * n + r));
}

// Whether the optional array Q is absent or holds n x n product-kind elements.
bool fitsSquareOf(const Value* q, std::int64_t n) {
  if (!q) return true;
  const std::int64_t count = vectorElementCount(*q);
  return count % n == 0 && count / n == n && holdsOnlyProductKinds(*q);
}

}  // namespace

Value* fnDOTPRODUCT(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (count != 2) return call.error(errorvalue::value);
  const Value& x = args[0];
  const Value& y = args[1];
  if (isVectorProductKind(x.kind) && isVectorProductKind(y.kind))
    return finishedProduct(call, multiply(x, y));
  if (!isVectorArray(x) || !isVectorArray(y) || !holdsOnlyProductKinds(x) ||
      !holdsOnlyProductKinds(y))
    return call.error(errorvalue::value);
  const std::int32_t rows = x.array->rows, columns = x.array->columns;
  const bool sameShape = y.array->rows == rows && y.array->columns == columns;
  const bool transposed = y.array->rows == columns && y.array->columns == rows;
  if (!sameShape && !transposed) return cyclicDotProduct(call, x, y);
  ProductSum sum(call.context);
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j)
      sum.add(x.array->at(i, j), sameShape ? y.array->at(i, j) : y.array->at(j, i));
  return finishedProduct(call, sum.value());
}

Value* fnQUADPRODUCT(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (count != 3) return call.error(errorvalue::value);
  const Value& x = args[0];
  const Value& c = args[1];
  const Value& q = args[2];
  const auto scalarOrMissing = [](const Value& v) {
    return isVectorProductKind(v.kind) || v.kind == kind::missing;
  };
  if (isVectorProductKind(x.kind)) {
    if (!scalarOrMissing(c) || !scalarOrMissing(q)) return call.error(errorvalue::value);
    Intermediate linear(call.context, multiply(x, c));
    Intermediate square(call.context, multiply(x, x));
    Intermediate quadratic(call.context, multiply(square, q));
    return finishedProduct(call, add(linear, quadratic));
  }
  const Value* cArray = nullptr;
  const Value* qArray = nullptr;
  if (!isVectorArray(x) || !optionalArray(c, cArray) || !optionalArray(q, qArray))
    return call.error(errorvalue::value);
  const std::int64_t n = vectorElementCount(x);
  if (!holdsOnlyProductKinds(x) || !fitsSquareOf(qArray, n) ||
      (cArray && (vectorElementCount(*cArray) != n || !holdsOnlyProductKinds(*cArray))))
    return call.error(errorvalue::value);
  ProductSum sum(call.context);
  if (qArray) addBilinearTerms(sum, x, x, *qArray);
  if (cArray)
    for (std::int64_t p = 0; p < n; ++p) sum.add(vectorElement(x, p), vectorElement(*cArray, p));
  return finishedProduct(call, sum.value());
}

Value* fnQUADTERM(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (count != 3) return call.error(errorvalue::value);
  const Value& x = args[0];
  const Value& y = args[1];
  const Value& q = args[2];
  if (isVectorProductKind(x.kind) && isVectorProductKind(y.kind)) {
    if (!isVectorProductKind(q.kind) && q.kind != kind::missing)
      return call.error(errorvalue::value);
    Intermediate xy(call.context, multiply(x, y));
    return finishedProduct(call, multiply(xy, q));
  }
  const Value* qArray = nullptr;
  if (!isVectorArray(x) || !isVectorArray(y) || !optionalArray(q, qArray))
    return call.error(errorvalue::value);
  const std::int64_t n = vectorElementCount(x);
  if (vectorElementCount(y) != n || !holdsOnlyProductKinds(x) || !holdsOnlyProductKinds(y) ||
      !fitsSquareOf(qArray, n))
    return call.error(errorvalue::value);
  ProductSum sum(call.context);
  if (qArray) addBilinearTerms(sum, x, y, *qArray);
  return finishedProduct(call, sum.value());
}

}  // namespace kelvo
