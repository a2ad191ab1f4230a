#pragma once
// The worksheet texts of the error values ("#DIV/0!", "#VALUE!", ...).

#include "kelvomod/runtime/ErrorValueCode.h"

#include <string>

namespace kelvo {

// Writes the text of the code into out, enclosed in double quotes when
// quoted is set; a code without a text gives the empty text (the two quotes
// alone when quoted). False when no text could be written.
bool errorValueText(ErrorValueCode code, std::wstring& out, bool quoted);

}  // namespace kelvo
