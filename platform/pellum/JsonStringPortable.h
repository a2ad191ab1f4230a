#pragma once
// Objects that write themselves as a JSON text and read themselves back
// from one.

#include "platform/pellum/WString.h"

namespace Vexaro::JSON {

class StringExportable {
 public:
  virtual ~StringExportable() = default;
  virtual WString toJson() const = 0;
};

class StringImportable {
 public:
  virtual ~StringImportable() = default;
  virtual void fromJsonString(const WString& json) = 0;
};

class StringPortable : public StringExportable, public StringImportable {};

}  // namespace Vexaro::JSON
