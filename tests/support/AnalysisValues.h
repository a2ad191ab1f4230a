#pragma once
// Values of the structure analysis for function tests: dimension lists
// (mode 18) and degree maps (mode 20), made and read back.

#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/DimensionListValue.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kelvo::test {

// v becomes the dimension list of dims; false when it cannot.
inline bool makeDimensionList(Value& v, std::initializer_list<const Dimension*> dims) {
  if (!v.setKind(kind::dimensionList) || !v.payload) return false;
  static_cast<DimensionListValue&>(*v.payload).dimensions.assign(dims);
  return true;
}

// The identifiers of a dimension list in order; empty for any other Value.
inline std::vector<std::int32_t> dimensionIdsOf(const Value* v) {
  std::vector<std::int32_t> ids;
  if (!v || v->kind != kind::dimensionList || !v->payload) return ids;
  for (const Dimension* d : static_cast<const DimensionListValue&>(*v->payload).dimensions)
    ids.push_back(d->id);
  return ids;
}

// v becomes a degree map in which variable i has classes[i - 1].
inline bool makeDegreeMap(Value& v, std::initializer_list<std::int32_t> classes) {
  if (!v.setKindSized(kind::degreeMap, static_cast<std::int32_t>(classes.size())) || !v.payload)
    return false;
  auto& map = static_cast<DegreeMapValue&>(*v.payload);
  std::int32_t i = 0;
  for (std::int32_t c : classes) map.setDegree(++i, c);
  return true;
}

// The classes of a degree map, variable 1 first; empty for any other Value.
inline std::vector<std::int32_t> degreeClassesOf(const Value* v) {
  std::vector<std::int32_t> classes;
  if (!v || v->kind != kind::degreeMap || !v->payload) return classes;
  const auto& map = static_cast<const DegreeMapValue&>(*v->payload);
  for (std::int32_t i = 1; i <= map.count; ++i) classes.push_back(map.degreeOf(i));
  return classes;
}

}  // namespace kelvo::test
