#pragma once
// The model reader's data objects, registered under their exact names; a
// name registered twice is refused.

#include "kelvomod/model/dimensions/DataObject.h"
#include "kelvomod/model/dimensions/NamedObjectRegistry.h"

#include <string>

namespace kelvo {

class Context;

class DataObjectRegistry {
 public:
  // A new data object of that name; null when the name is registered.
  DataObject* create(const std::wstring& name, Context* context);
  // The object of the exact name, else of the name lower-cased; null for a
  // null name or none.
  DataObject* find(const wchar_t* name) const;
  const std::vector<std::unique_ptr<DataObject>>& objects() const { return registry_.entries(); }

 private:
  NamedObjectRegistry<DataObject> registry_;
};

}  // namespace kelvo
