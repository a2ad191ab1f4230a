#pragma once
// The table indexes of a run: named ones under their exact names, unnamed
// ones only kept.

#include "kelvomod/model/dimensions/NamedObjectRegistry.h"
#include "kelvomod/model/dimensions/TableIndex.h"

#include <string>

namespace kelvo {

class TableIndexRegistry {
 public:
  // A new table index; null when the name is registered already.
  TableIndex* create(const wchar_t* name);

 private:
  NamedObjectRegistry<TableIndex> registry_;
};

}  // namespace kelvo
