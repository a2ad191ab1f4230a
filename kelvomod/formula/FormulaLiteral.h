#pragma once
// The literal names of formulas: false, true and the error literals, each
// standing for a constant value.

#include <array>
#include <span>
#include <string_view>

namespace kelvo {

class Value;

// In this order: "false", "true", "#null!", "#div/0!", "#value!", "#ref!",
// "#name?", "#num!", "#n/a", "#calc!", "#field!", "#spill!".
extern const std::array<std::wstring_view, 12> formulaLiteralNames;

// Whether text equals one of the names exactly.
bool containsName(std::wstring_view text, std::span<const std::wstring_view> list);

// Makes value the literal that name stands for (a boolean or an error
// value) and returns true; false, value untouched, for any other name. With
// ignoreCase the letters A to Z of name match either case.
bool literalValue(std::wstring_view name, Value& value, bool ignoreCase = false);

// Whether text, lower-cased, is "#div" or "#n": the start of an error
// literal that goes on with "/".
bool isErrorLiteralPrefix(std::wstring_view text);

}  // namespace kelvo
