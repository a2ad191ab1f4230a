#pragma once
// A list of 32-bit integers.

#include "platform/pellum/CheckedVector.h"

#include <cstdint>

namespace Vexaro {

class IntVector : public CheckedVector<std::int32_t> {
 public:
  using CheckedVector::CheckedVector;
};

}  // namespace Vexaro
