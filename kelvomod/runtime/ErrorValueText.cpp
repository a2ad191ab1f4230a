// The error-value texts come with the reference namer, which is not built
// yet: until then no text is written and every call fails.
#include "kelvomod/runtime/ErrorValueText.h"

namespace kelvo {

bool errorValueText(ErrorValueCode /*code*/, std::wstring& /*out*/, bool /*quoted*/) {
  return false;
}

}  // namespace kelvo
