// Moving analysis results computed over one selection of variables to
// another (dimension reductions and simulation statistics take results over
// a narrower selection than the model's).
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/IndexSelection.h"

#include <new>

namespace kelvo {

bool Context::buildPositionMap(IndexSelection& from, IndexSelection& to,
                               std::vector<std::int32_t>& map) {
  const std::int32_t m = from.count();
  try {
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
    while (c > 0 && c < b) {
      c = to.next();
      ++d;
    }
    if (c != b) break;
    map[static_cast<std::size_t>(i)] = d;
    c = to.next();
    ++d;
  }
  if (i <= m) {
    setError(kErrorVariableIndices);
    return false;
  }
  return true;
}

bool Context::mapAnalysisValue(IndexSelection& from, const Value& v, IndexSelection& to, Value& w) {
  if (isScalarNumberKind(v.kind)) {
    w.assign(v);
    return true;
  }
  if (v.kind == kind::gradient || v.kind == kind::hessian) {
    // The gradient and Hessian payloads are not built yet.
    setError(kErrorNotYetSupported);
    return false;
  }
  if (v.kind != kind::degreeMap || !v.payload) {
    setError(kErrorKindMismatch);
    return false;
  }
  const auto& source = static_cast<const DegreeMapValue&>(*v.payload);
  const std::int32_t m = from.count();
  const std::int32_t n = to.count();
  if (!w.setKindSized(kind::degreeMap, n) || !w.payload) return false;
  if (source.count != m) {
    setError(kErrorVariableIndices);
    return false;
  }
  auto& target = static_cast<DegreeMapValue&>(*w.payload);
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

bool Context::remapDerivatives(IndexSelection& /*from*/, Value& v, IndexSelection& /*to*/) {
  if (v.kind == kind::gradient || v.kind == kind::hessian) {
    // The gradient and Hessian payloads are not built yet.
    setError(kErrorNotYetSupported);
    return false;
  }
  setError(kErrorKindMismatch);
  return false;
}

}  // namespace kelvo
