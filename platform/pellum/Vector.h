#pragma once
// A list of doubles.

#include "platform/pellum/CheckedVector.h"

namespace Vexaro {

class Vector : public CheckedVector<double> {
 public:
  using CheckedVector::CheckedVector;
};

}  // namespace Vexaro
