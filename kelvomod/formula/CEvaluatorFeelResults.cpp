// The FEEL result conversion belongs to the function objects, which are not
// built yet: until they are, it records that it is not supported, passes the
// input on unconverted and reports the failure.
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

bool CEvaluator::convertFeelResult(const wchar_t* symbolText, const Value& input, Value& output) {
  context->setError(kErrorNotYetSupported, symbolText);
  output.assign(input);
  return false;
}

}  // namespace kelvo
