#pragma once
// Roman numerals for ROMAN: a number from 0 to 3999 (cut toward zero)
// written in one of five forms, from the classic one (0) to the most
// simplified (4), which allow ever more subtractive pairs.

#include <cstdint>

namespace kelvo {

class Value;

// result becomes the text of the numeral; 0 is the text of one blank. A
// number below 0 or at least 4000 (NaN included), or a form outside 0 to 4,
// gives #VALUE!.
void romanText(Value& result, double number, std::int32_t form);

}  // namespace kelvo
