/*
 * Trims blanks, then compares the whole remaining text with the two words, so "1", "yes" or an
 * empty text is a mismatch.
 */
#include "platform/ole/BooleanText.h"

#include "platform/ole/TextScan.h"

namespace platform::ole {

ConversionStatus parseBooleanText(std::wstring_view text, bool& out) {
  text = trimBlanks(text);
  if (equalsFolded(text, L"true")) out = true;
  else if (equalsFolded(text, L"false")) out = false;
  else return ConversionStatus::TypeMismatch;
  return ConversionStatus::Ok;
}

}  // namespace platform::ole
