#pragma once
// A named list of frames.

#include "platform/pellum/CheckedVector.h"
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/Identifiable.h"

namespace Vexaro {

class DataFrameVector : public CheckedVector<DataFrame>, public Identifiable {
 public:
  using CheckedVector::CheckedVector;
};

}  // namespace Vexaro
