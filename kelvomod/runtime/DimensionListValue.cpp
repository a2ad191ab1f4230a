/*
 * Keeps an ordered list of dimension pointers and compares entries by identifier, so distinct
 * objects with equal identifiers count as one dimension. Merging, membership and removal share
 * that comparison.
 */
#include "kelvomod/runtime/DimensionListValue.h"

#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/runtime/PayloadCopy.h"

#include <algorithm>

namespace kelvo {
namespace {

bool sameDimension(const Dimension* a, const Dimension* b) {
  return a == b || (a && b && a->id == b->id);
}

}  // namespace

void DimensionListValue::assign(const DimensionListValue& source) {
  if (&source != this) dimensions = source.dimensions;
}

void DimensionListValue::removeDimension(const Dimension* dimension) {
  if (!dimension) {
    dimensions.clear();
    return;
  }
  // The search runs from the back, and base() points one past the found entry, hence the
  // std::next; with identifiers 4, 7, 4, removing 4 leaves 4, 7.
  const auto last = std::find_if(dimensions.rbegin(), dimensions.rend(),
                                 [&](const Dimension* d) { return sameDimension(d, dimension); });
  if (last != dimensions.rend()) dimensions.erase(std::next(last).base());
}

bool DimensionListValue::contains(const Dimension* dimension) const {
  return std::any_of(dimensions.begin(), dimensions.end(),
                     [&](const Dimension* d) { return sameDimension(d, dimension); });
}

// The test sees entries just appended, so a dimension repeated in other is added once.
void DimensionListValue::unite(const DimensionListValue& other) {
  // By index: other may be this list, which then gains nothing.
  for (std::size_t k = 0; k < other.dimensions.size(); ++k)
    if (!contains(other.dimensions[k])) dimensions.push_back(other.dimensions[k]);
}

void DimensionListValue::copyInto(Value& target) const {
  copyPayloadInto(*this, kind::dimensionList, target);
}

}  // namespace kelvo
