/*
 * Splits a column number into up to three letters by dividing by 26 twice.
 */
#include "kelvomod/runtime/ColumnLetters.h"

namespace kelvo {

bool appendColumnLetters(std::int32_t c, wchar_t firstLetter, std::wstring& out) {
  if (c < 1) return false;
  std::int32_t last = c % 26;
  std::int32_t rest = c / 26;
  // No digit is zero here, so a remainder of 0 becomes 26 and borrows one: 702 gives rest 27, then
  // 26, hence ZZ.
  if (last == 0) {
    last = 26;
    rest -= 1;
  }
  std::int32_t first = 0;
  std::int32_t middle = rest;
  if (rest > 26) {
    middle = rest % 26;
    first = rest / 26;
    if (middle == 0) {
      middle = 26;
      first -= 1;
    }
  }
  if (first > 25) return false;
  const auto letter = [firstLetter](std::int32_t n) {
    return static_cast<wchar_t>(firstLetter + n - 1);
  };
  if (first > 0) out += letter(first);
  if (middle > 0) out += letter(middle);
  out += letter(last);
  return true;
}

}  // namespace kelvo
