/*
 * Passes one source's data on: the first target given an array becomes the holder that later calls
 * copy from, so it must outlive them.
 */
#include "kelvomod/model/dimensions/DataObject.h"

#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {

DataObject::DataObject(const std::wstring& sourceName, Context* context)
    : name(sourceName), data(context) {}

void DataObject::handDataTo(Value& target) {
  if (&target == holder_) return;
  target.release();
  if (holder_ || data.kind != kind::array) {
    target.assign(handedData());
    return;
  }
  target.array = std::move(data.array);
  target.setKind(kind::array);
  data.release();
  holder_ = &target;
}

}  // namespace kelvo
