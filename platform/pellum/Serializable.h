#pragma once
// Something that can be written to a file and read back from it.

#include "platform/pellum/StringExportable.h"

namespace Vexaro {

class Serializable : public virtual StringExportable {
 public:
  virtual void load(const WString& path) = 0;
  virtual void save(const WString& path) const = 0;
};

}  // namespace Vexaro
