#pragma once
// A named list of 32-bit integers.

#include "platform/pellum/NumberList.h"

#include <cstdint>

namespace Vexaro {

class IntVector : public NumberList<IntVector, std::int32_t> {
 public:
  using NumberList::NumberList;
};

}  // namespace Vexaro
