#pragma once
// The copy of a payload into a Value: the Value becomes the payload's kind
// (with a payload of the same class) and the payload class's assign copies
// the content. Nothing is copied when the kind cannot be had.

#include "kelvomod/runtime/Value.h"

namespace kelvo {

template <class Payload>
void copyPayloadInto(const Payload& source, ValueKind k, Value& target) {
  if (&source == target.payload.get()) return;
  if (!target.setKind(k) || !target.payload) return;
  static_cast<Payload&>(*target.payload).assign(source);
}

}  // namespace kelvo
