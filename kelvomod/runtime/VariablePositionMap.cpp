// Moving analysis results computed over one selection of variables to
// another (dimension reductions and simulation statistics take results over
// a narrower selection than the model's).
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/IndexSelection.h"

#include <new>

namespace kelvo {
namespace {

// target (sized over `to`) becomes source (over `from`) with every
// derivative moved to its position in `to` and zeros elsewhere. Error 44
// when source is not over count(from) variables.
bool mapGradient(Context& c, IndexSelection& from, const GradientValue& source, IndexSelection& to,
                 GradientValue& target) {
  const std::int32_t m = from.count();
  // The sizes must agree before the loop, which reads partials 1 to m of source and looks each one
  // up in a map built from `from`.
  if (source.varCount != m) {
    c.setError(kErrorVariableIndices);
    return false;
  }
  std::vector<std::int32_t> map;
  if (!c.buildPositionMap(from, to, map)) return false;
  // The loop writes only the positions that `from` maps to, so it relies on setConstant leaving
  // the other derivatives at zero.
  target.setConstant(source.value);
  for (std::int32_t i = 1; i <= m; ++i) {
    const double g = source.partial(i);
    const std::int32_t at = map[static_cast<std::size_t>(i)];
    // A dense target takes zeros too; a sparse one gets entries only for nonzero derivatives.
    if (target.isDense())
      target.grad[at] = g;
    else if (g != 0)
      target.sparseGrad[at] = g;
  }
  return true;
}

// The same for a Hessian: each partial and each second partial moved to
// its positions in `to`.
bool mapHessian(Context& c, IndexSelection& from, const HessianValue& source, IndexSelection& to,
                HessianValue& target) {
  const std::int32_t m = from.count();
  if (source.varCount != m) {
    c.setError(kErrorVariableIndices);
    return false;
  }
  std::vector<std::int32_t> map;
  if (!c.buildPositionMap(from, to, map)) return false;
  target.setConstant(source.value);
  // Sparse keys are made from positions in `to`, so they need the target's variable count and not
  // m.
  const std::int32_t n = target.varCount;
  for (std::int32_t i = 1; i <= m; ++i) {
    const std::int32_t at = map[static_cast<std::size_t>(i)];
    const double g = source.partial(i);
    if (target.isDense())
      target.grad[at] = g;
    else if (g != 0)
      target.sparseGrad[at] = g;
    // All m by m pairs are moved, each order on its own. With `from` holding variables 2 and 5 and
    // `to` holding 1, 2 and 5, the map is 1 to 2 and 2 to 3, so second(1, 2) lands in row 2,
    // column 3 and second(2, 1) in row 3, column 2.
    for (std::int32_t j = 1; j <= m; ++j) {
      const std::int32_t column = map[static_cast<std::size_t>(j)];
      const double h = source.second(i, j);
      if (target.isDense())
        target.hess[at][column] = h;
      else if (h != 0)
        target.sparseHess[sparseHessianKey(at, column, n)] = h;
    }
  }
  return true;
}

}  // namespace

// Sets map[i] to the position in `to` of the i-th variable of `from`, both counted from 1, and
// fails with the variable indices error unless `to` contains every variable of `from`. For `from`
// 3, 7 and `to` 1, 3, 5, 7 the map is 2, 4. The walks use first and next of the selections
// themselves, so a caller should not be in the middle of its own walk over either.
bool Context::buildPositionMap(IndexSelection& from, IndexSelection& to,
                               std::vector<std::int32_t>& map) {
  const std::int32_t m = from.count();
  try {
    // Entry 0 is unused, which lets the callers index by variable position without subtracting 1.
    map.assign(static_cast<std::size_t>(m) + 1, 0);
  } catch (const std::bad_alloc&) {
    setError(kErrorNotEnoughMemory);
    return false;
  }
  // Both selections ascend: `to` is walked once alongside `from`.
  std::int32_t c = to.first();
  std::int32_t d = 1;
  std::int32_t i = 1;
  for (std::int32_t b = from.first(); b > 0 && i <= m; b = from.next(), ++i) {
    // Variables that only `to` has are passed over, but d still counts them, because they take up
    // positions in the target.
    while (c > 0 && c < b) {
      c = to.next();
      ++d;
    }
    // Catches both a `to` that has gone past b and one that has run out. The break skips the
    // increment of i, which leaves i at the variable that was not found.
    if (c != b) break;
    map[static_cast<std::size_t>(i)] = d;
    c = to.next();
    ++d;
  }
  // i reaches m + 1 only when all m variables were placed. An empty `from` passes, since i starts
  // at 1 and m is 0.
  if (i <= m) {
    setError(kErrorVariableIndices);
    return false;
  }
  return true;
}

// Leaves v as it is and builds the result in w. The two must be different Values, because w is
// given its new kind and size while source still refers to v's payload; remapDerivatives does the
// work in place. Plain numbers have no derivatives to move and are assigned as they are.
bool Context::mapAnalysisValue(IndexSelection& from, const Value& v, IndexSelection& to, Value& w) {
  if (isScalarNumberKind(v.kind)) {
    w.assign(v);
    return true;
  }
  if (v.kind == kind::hessian && v.payload) {
    const auto& source = static_cast<const HessianValue&>(*v.payload);
    if (!w.setKindSized(kind::hessian, to.count()) || !w.payload) return false;
    return mapHessian(*this, from, source, to, static_cast<HessianValue&>(*w.payload));
  }
  if (v.kind == kind::gradient && v.payload) {
    const auto& source = static_cast<const GradientValue&>(*v.payload);
    if (!w.setKindSized(kind::gradient, to.count()) || !w.payload) return false;
    return mapGradient(*this, from, source, to, static_cast<GradientValue&>(*w.payload));
  }
  if (v.kind != kind::degreeMap || !v.payload) {
    setError(kErrorKindMismatch);
    return false;
  }
  const auto& source = static_cast<const DegreeMapValue&>(*v.payload);
  const std::int32_t m = from.count();
  const std::int32_t n = to.count();
  // w is remade before the sizes are compared, so a failure further down leaves w changed.
  if (!w.setKindSized(kind::degreeMap, n) || !w.payload) return false;
  if (source.count != m) {
    setError(kErrorVariableIndices);
    return false;
  }
  auto& target = static_cast<DegreeMapValue&>(*w.payload);
  // Positions of `to` that `from` lacks are not written below and keep what clearClasses leaves
  // there.
  target.clearClasses();
  std::vector<std::int32_t> map;
  if (!buildPositionMap(from, to, map)) return false;
  for (std::int32_t i = 1; i <= m; ++i) {
    const std::int32_t c = source.degreeOf(i);
    const std::int32_t at = map[static_cast<std::size_t>(i)];
    if (target.isSparse()) {
      if (c != degree::none) target.sparse[at] = c;
    } else {
      target.degrees[static_cast<std::size_t>(at)] = c;
    }
  }
  return true;
}

// Accepts Hessians and gradients only: plain numbers and degree maps, which mapAnalysisValue
// takes, give the kind mismatch error here.
bool Context::remapDerivatives(IndexSelection& from, Value& v, IndexSelection& to) {
  if (v.kind == kind::hessian && v.payload) {
    HessianValue saved;
    saved.assign(static_cast<const HessianValue&>(*v.payload));
    // Errors are tested before v is released, so a failed copy leaves v with its derivatives. An
    // error already counted on the thread stops the work here as well.
    if (threadErrorCount() > 0) return false;
    // From here on `saved` holds the only copy of the derivatives, and a later failure does not
    // put them back into v.
    v.release();
    if (!v.setKindSized(kind::hessian, to.count()) || !v.payload) return false;
    return mapHessian(*this, from, saved, to, static_cast<HessianValue&>(*v.payload));
  }
  if (v.kind != kind::gradient || !v.payload) {
    setError(kErrorKindMismatch);
    return false;
  }
  // The payload is saved, v made anew over `to`, and the saved derivatives
  // put back at their new positions.
  GradientValue saved;
  saved.assign(static_cast<const GradientValue&>(*v.payload));
  if (threadErrorCount() > 0) return false;
  v.release();
  if (!v.setKindSized(kind::gradient, to.count()) || !v.payload) return false;
  return mapGradient(*this, from, saved, to, static_cast<GradientValue&>(*v.payload));
}

}  // namespace kelvo
