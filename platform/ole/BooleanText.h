#pragma once
// Text to boolean: "true" or "false" in any letter case, with blanks around.

#include "platform/ole/ConversionStatus.h"

#include <string_view>

namespace platform::ole {

// Ok with the value in out; TypeMismatch (out untouched) for any other text.
ConversionStatus parseBooleanText(std::wstring_view text, bool& out);

}  // namespace platform::ole
