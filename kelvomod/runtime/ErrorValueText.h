#pragma once
// The worksheet text of an error value.

#include "kelvomod/runtime/ErrorValueCode.h"

#include <string>

namespace kelvo {

// "#DIV/0!" and the other worksheet texts by code; the empty text for a code
// without one. With quoted set the text is enclosed in double quotes (so a
// code without a text gives the two quotes alone).
std::wstring errorValueText(ErrorValueCode code, bool quoted);

}  // namespace kelvo
