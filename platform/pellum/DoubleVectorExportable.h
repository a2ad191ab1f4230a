#pragma once
// Something that can be handed out as a list of numbers.

#include "platform/pellum/StringExportable.h"

namespace Vexaro {

class Vector;

class DoubleVectorExportable : public virtual StringExportable {
 public:
  virtual Vector toDoubleVector() const = 0;
};

}  // namespace Vexaro
