/*
 * Stores data objects under unique, case-sensitive names and looks them up again.
 */
#include "kelvomod/model/dimensions/DataObjectRegistry.h"

#include "kelvomod/runtime/AsciiCase.h"

namespace kelvo {

DataObject* DataObjectRegistry::create(const std::wstring& name, Context* context) {
  if (registry_.findKey(name)) return nullptr;
  return registry_.add(std::make_unique<DataObject>(name, context), &name);
}

DataObject* DataObjectRegistry::find(const wchar_t* name) const {
  if (!name) return nullptr;
  if (DataObject* exact = registry_.findKey(name)) return exact;
  // Only the requested text is lower-cased: "Sales" finds "sales", but not the reverse.
  return registry_.findKey(lowerAscii(name));
}

}  // namespace kelvo
