// The derivative slices of the model variable table: which variables the
// calling thread's derivatives cover while the model's derivatives are
// taken a slice at a time. A slice's group starts name the group's first
// variable.
#include "kelvomod/model/variables/CModel.h"

#include "kelvomod/runtime/Context.h"

namespace kelvo {
namespace {

// The 1-based position of the variable in the group that starts at start
// and holds length variables; 0 outside it or without a group.
std::int32_t positionInGroup(std::int32_t variable, std::int32_t start, std::int32_t length) {
  if (start < 1 || variable < start || variable - start >= length) return 0;
  return variable - start + 1;
}

}  // namespace

const DerivativeSlice& CModel::currentSlice() const {
  static const DerivativeSlice kNoSlice;
  const std::int32_t slot = context_->threadIndex();
  if (slot < 0) return slice;
  if (static_cast<std::size_t>(slot) < threadSlices.size())
    return threadSlices[static_cast<std::size_t>(slot)];
  return kNoSlice;
}

std::int32_t CModel::sliceLength(std::int32_t& length) const {
  length = currentSlice().length;
  return sliceSize;
}

std::int32_t CModel::slicePosition(std::int32_t variable) const {
  const DerivativeSlice& current = currentSlice();
  return positionInGroup(variable, current.firstStart, current.length);
}

std::int32_t CModel::pairSlicePosition(std::int32_t variable, std::int8_t& group) const {
  const DerivativeSlice& current = currentSlice();
  const std::int32_t first = positionInGroup(variable, current.firstStart, current.length);
  if (first > 0) {
    group = current.firstStart == current.secondStart ? 0 : -1;
    return first;
  }
  const std::int32_t second = positionInGroup(variable, current.secondStart, current.length);
  if (second > 0) group = 1;
  return second;
}

}  // namespace kelvo
