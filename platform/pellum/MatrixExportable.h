#pragma once
// Something that can be handed out as a matrix, and so as a list of numbers.

#include "platform/pellum/DoubleVectorExportable.h"

namespace Vexaro {

class Matrix;

class MatrixExportable : public virtual DoubleVectorExportable {
 public:
  virtual Matrix toMatrix() const = 0;
};

}  // namespace Vexaro
