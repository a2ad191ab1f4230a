/*
 * Wraps the frame that toDataFrame gives in a list of one.
 */
#include "platform/pellum/DataFrameExportable.h"

#include "platform/pellum/DataFrameVector.h"

namespace Vexaro {

DataFrameVector DataFrameExportable::toDataFrameVector() const {
  return DataFrameVector(1, toDataFrame());
}

}  // namespace Vexaro
