#pragma once
// Something that can be handed out as a list of frames.

#include "platform/pellum/StringExportable.h"

namespace Vexaro {

class DataFrameVector;

class DataFrameVectorExportable : public virtual StringExportable {
 public:
  virtual DataFrameVector toDataFrameVector() const = 0;
};

}  // namespace Vexaro
