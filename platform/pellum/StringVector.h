#pragma once
// A named list of texts.

#include "platform/pellum/CheckedVector.h"
#include "platform/pellum/Identifiable.h"
#include "platform/pellum/WString.h"

namespace Vexaro {

class StringVector : public CheckedVector<WString>, public Identifiable {
 public:
  using CheckedVector::CheckedVector;

  // Removes every element equal to value; true when one was removed.
  bool removeValue(const WString& value);

  // The name and ": " when named, then the elements between "[" and "]",
  // separated by ", ".
  WString toString() const;
};

}  // namespace Vexaro
