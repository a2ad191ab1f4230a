#pragma once
// Something that can be handed out as a frame, and so as a list of one frame.

#include "platform/pellum/DataFrameVectorExportable.h"

namespace Vexaro {

class DataFrame;

class DataFrameExportable : public virtual DataFrameVectorExportable {
 public:
  virtual DataFrame toDataFrame() const = 0;
  // The list of the one frame toDataFrame gives.
  DataFrameVector toDataFrameVector() const override;
};

}  // namespace Vexaro
