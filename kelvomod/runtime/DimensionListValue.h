#pragma once
// The dimension list: the payload of kind 18. The dimension analysis
// (evaluation mode 18) gives every value the ordered list of the model
// dimensions it varies over; two entries are the same dimension when their
// identifiers are equal.

#include "kelvomod/runtime/ValuePayload.h"

#include <vector>

namespace kelvo {

class Dimension;

class DimensionListValue : public ValuePayload {
 public:
  // The list becomes a copy of the source's entries.
  void assign(const DimensionListValue& source);
  // Empties the list.
  void release() override { dimensions.clear(); }
  // With no dimension, empties the list; otherwise removes the last entry
  // with the dimension's identifier (nothing when there is none).
  void removeDimension(const Dimension* dimension);
  // Whether an entry has the dimension's identifier.
  bool contains(const Dimension* dimension) const;
  // Appends every dimension of the other list that this list lacks, in the
  // other list's order.
  void unite(const DimensionListValue& other);

  void copyInto(Value& target) const override;

  std::vector<const Dimension*> dimensions;  // not owned
};

}  // namespace kelvo
