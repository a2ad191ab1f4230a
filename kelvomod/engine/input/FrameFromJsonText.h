#pragma once
// A frame document given as its UTF-8 text. The common document of number
// columns (the matrix layout, typed columns of reals or integers, plain
// names) is read straight from the text, without building a JSON value per
// cell; every other document, and every document the direct reading is not
// sure of, is parsed and read by frameFromJson, so the result or the
// failure is always the one frameFromJson gives for the parsed text.

#include <string_view>

#include "platform/pellum/DataFrame.h"

namespace Vexaro::Kelvo {

DataFrame frameFromJsonText(std::string_view utf8);

}  // namespace Vexaro::Kelvo
