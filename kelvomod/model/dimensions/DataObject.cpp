#include "kelvomod/model/dimensions/DataObject.h"

namespace kelvo {

DataObject::DataObject(const std::wstring& sourceName, Context* context) : name(sourceName), data(context) {}

}  // namespace kelvo
