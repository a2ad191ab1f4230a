// The FEEL 'in' operator belongs to the logical functions, which are not
// built yet: until they are, it records that it is not supported and gives
// #N/A.
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

bool Value::matchesSomeRow(const Value& /*table*/, Value& out) const {
  if (context) context->setError(kErrorNotYetSupported, L"in");
  out.setError(errorvalue::na);
  return false;
}

}  // namespace kelvo
