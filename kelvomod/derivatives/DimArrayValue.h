#pragma once
// The dimensioned array: the payload of kind 6, a block of numbers laid
// out over an ordered list of the model's dimensions, one element per
// combination of their positions, the first dimension varying fastest
// (element (p0, p1, ...) at p0 + s0 * (p1 + s1 * (...)), s the sizes for the
// calling thread slot). An array without dimensions has one element. The
// dimensions belong to the context's dimension set; the array only points
// at them.

#include "kelvomod/model/dimensions/DimensionList.h"
#include "kelvomod/runtime/ValuePayload.h"

#include <cstdint>
#include <memory>

namespace kelvo {

class Dimension;

// The statistic codes of the reductions.
namespace dimstat {
inline constexpr std::int32_t maximum = 2;
inline constexpr std::int32_t mean = 3;
inline constexpr std::int32_t minimum = 4;
inline constexpr std::int32_t stdev = 9;
inline constexpr std::int32_t variance = 11;
inline constexpr std::int32_t sum = 29;
}  // namespace dimstat

class DimArrayValue : public ValuePayload {
 public:
  explicit DimArrayValue(Context* context) : owner(context) {}

  // Releases the array, then takes the list and the n elements of data when
  // n is the element count of the list for the calling thread slot (over the
  // dimensions not held fixed); otherwise the array stays empty, data is not
  // taken and the result is false.
  bool setData(const DimensionList& list, std::int32_t n, std::unique_ptr<double[]>& data);
  bool setDataOneDim(Dimension* dimension, std::int32_t n, std::unique_ptr<double[]>& data);
  // A copy of the source's dimensions and elements; the owner stays. The
  // element array is kept when the shapes agree. No room: error 2 and the
  // array left empty.
  void assign(const DimArrayValue& source);
  // The same dimensions (by id, in the same order) and the same count.
  bool sameShape(const DimArrayValue& other) const;
  // Aggregates every element by a statistic code (index < 0) or picks
  // element index, leaving one element without dimensions. False, nothing
  // changed, for an unknown code or an index at or past the count.
  bool reduceAll(std::int32_t code, std::int32_t index);
  // Removes the dimension by aggregating along it (index < 0) or picking the
  // position index along it. A null dimension reduces all; a dimension the
  // array lacks changes nothing (true). False, nothing changed, for the
  // trial dimension, an unknown code and an index at or past its size.
  bool reduceDimension(const Dimension* dimension, std::int32_t code, std::int32_t index);
  // Empties the array: no dimensions, no elements.
  void release() override;

  // Whether the payload holds an array: an owner, elements and a count.
  bool isUsable() const { return owner && data && count > 0; }
  std::int32_t dimensionCount() const {
    return static_cast<std::int32_t>(dimensions.dimensions.size());
  }
  // The calling thread's slot of the owner (-1 without worker threads).
  std::int32_t slot() const;
  std::int32_t size() const override { return count; }
  void copyInto(Value& target) const override;

  Context* owner = nullptr;  // not owned
  DimensionList dimensions;
  std::int32_t count = 0;
  std::unique_ptr<double[]> data;
};

}  // namespace kelvo
