#pragma once
// The base of records that can describe themselves as text.

#include "platform/pellum/WString.h"

namespace Vexaro {

class StringExportable {
 public:
  virtual ~StringExportable() = default;
  virtual WString toString() const = 0;
};

}  // namespace Vexaro
