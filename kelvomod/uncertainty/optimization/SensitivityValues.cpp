/*
 * Works out what a sensitivity parameter is worth at the current sensitivity point and leaves it
 * in the call's scratch value. The entry function at the end picks one of three layouts: the
 * parameter follows its own bound dimension, the points are crossed over two dimensions, or the
 * points form one plain sequence. Each layout turns its point into a 1-based position and asks the
 * same spread for the number there, so range and table forms share one path. The results are a
 * single number, a trial vector of all points, or a dimensioned array.
 */
#include "kelvomod/uncertainty/optimization/SensitivityValues.h"

#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/variables/CalcParameterRecord.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/parameters/CalcParamList.h"
#include "kelvomod/uncertainty/parameters/ParameterSteps.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

namespace kelvo {
namespace {

// The parameter's value at position i (1-based) of m positions.
struct SensitivitySpread {
  // A table ignores m and wraps around its own length, while a range needs m to size its steps.
  double at(std::int64_t i, std::int32_t m) const {
    if (table) return calcParamNumberAt(*table, i);
    return spreadValue(record.lower, record.upper, static_cast<std::int32_t>(i), m);
  }
  double baseOrMidpoint() const {
    return std::isfinite(record.baseValue) ? record.baseValue : (record.lower + record.upper) / 2;
  }
  const CalcParameterRecord& record;
  const Value* table;
};

// A trial vector of n elements, element i = value(i); #N/A without room.
template <class ValueAt>
void sensitivityVector(FunctionCall& call, std::int32_t n, ValueAt value) {
  // The sized kind change has to provide the payload before it is cast to a vector below. An empty
  // run of points also ends as #N/A.
  if (n < 1 || !call.scratch.setKindSized(kind::trialVector, n) || !call.scratch.payload) {
    call.error(errorvalue::na);
    return;
  }
  auto* vector = static_cast<VectorValue*>(call.scratch.payload.get());
  for (std::int32_t i = 1; i <= n; ++i) vector->setElement(value(i), i);
}

// The parameter follows its own bound dimension D: its value at D's
// current element, or over all of D as a dimensioned array.
void sensitivityByDimension(FunctionCall& call, const SensitivitySpread& spread, Dimension* bound) {
  // Without a bound dimension there is no position to follow, so the value stays the same at each
  // point.
  if (!bound) {
    call.scratch.setNumber(spread.baseOrMidpoint());
    return;
  }
  const std::int32_t m = bound->count;
  if (call.context->evalMode != kind::dimArray) {
    // The dimension's index counts from 0 and positions from 1. Index 2 of 5 elements over the
    // range 0 to 100 is position 3, which gives 50.
    call.scratch.setNumber(spread.at(std::int64_t{bound->index} + 1, m));
    return;
  }
  // A dimension without elements and a failed allocation both leave null, so one check covers the
  // two.
  std::unique_ptr<double[]> data(m > 0 ? new (std::nothrow) double[m] : nullptr);
  if (!data || !call.scratch.setKind(kind::dimArray) || !call.scratch.payload) {
    call.error(errorvalue::na);
    return;
  }
  for (std::int32_t i = 1; i <= m; ++i) data[i - 1] = spread.at(i, m);
  auto* array = static_cast<DimArrayValue*>(call.scratch.payload.get());
  if (!array->setDataOneDim(bound, m, data)) call.error(errorvalue::na);
}

// The points are crossed over the two sensitivity dimensions: point k is
// element (k - 1) mod N1 of the first and (k - 1) div N1 of the second.
void sensitivityCrossed(FunctionCall& call, const SensitivitySpread& spread,
                        const SensitivityPoints& points, Dimension* bound, bool allAtOnce) {
  // A parameter bound to neither crossed dimension does not vary here. If both dimensions were the
  // same object, the second would win.
  const bool followsSecond = bound == points.dimension2;
  if (!followsSecond && bound != points.dimension1) {
    call.scratch.setNumber(spread.baseOrMidpoint());
    return;
  }
  const std::int32_t n1 = points.count1();
  const std::int32_t n2 = points.count2();
  auto valueAt = [&](std::int64_t a, std::int64_t b) {
    return followsSecond ? spread.at(b + 1, n2) : spread.at(a + 1, n1);
  };
  if (allAtOnce) {
    sensitivityVector(call, points.pointCount,
                      [&](std::int32_t i) { return valueAt((i - 1) % n1, (i - 1) / n1); });
    return;
  }
  // With n1 = 3 and n2 = 2, point 5 gives k = 4, so a = 1 and b = 1: the second element of both
  // dimensions. The caller has checked that both counts are above 0, which the division relies on.
  const std::int64_t k = points.point - 1;
  call.scratch.setNumber(valueAt(k % n1, k / n1));
}

}  // namespace

void sensitivityValue(FunctionCall& call, const CalcParameterRecord& record, const Value* table) {
  const Context& c = *call.context;
  const SensitivityPoints& points = c.dimensions->sensitivity;
  const SensitivitySpread spread{record, table};
  const std::int32_t p = points.pointCount;
  const bool allAtOnce = c.evalMode == kind::trialVector && points.point == 0;
  const bool twoDimensions = points.count1() > 0 && points.count2() > 0;
  // Tested before the point check because this layout reads the dimension's own index and needs no
  // current point.
  if (twoDimensions && points.byDimension) {
    sensitivityByDimension(call, spread, record.boundDimension);
    return;
  }
  if (!allAtOnce && points.point < 1) {
    call.error(errorvalue::na);
    return;
  }
  if (twoDimensions) {
    sensitivityCrossed(call, spread, points, record.boundDimension, allAtOnce);
    return;
  }
  if (allAtOnce)
    sensitivityVector(call, p, [&](std::int32_t i) { return spread.at(i, p); });
  else
    call.scratch.setNumber(spread.at(points.point, p));
}

}  // namespace kelvo
