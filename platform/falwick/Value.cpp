/*
 * Gives a cell's text form by trying the types it can hold; an empty cell matches none and gives
 * an empty text.
 */
#include "platform/falwick/Value.h"

#include <charconv>

namespace Falwick {
namespace {

template <typename Number>
std::wstring decimalText(Number number) {
  // 64 characters hold any 64-bit integer or shortest double, so the error code goes unchecked.
  // std::to_chars ignores the locale: 0.5 gives "0.5" and 3.0 gives "3".
  char digits[64];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  return std::wstring(digits, end);
}

}  // namespace

std::wstring textForm(const Value& value) {
  if (const auto* text = std::get_if<std::wstring>(&value)) return *text;
  if (const auto* number = std::get_if<double>(&value)) return decimalText(*number);
  if (const auto* number = std::get_if<std::int64_t>(&value)) return decimalText(*number);
  if (const auto* number = std::get_if<std::int32_t>(&value)) return decimalText(*number);
  return std::wstring();
}

}  // namespace Falwick
