/*
 * Loads formula text and steps the cursor backwards over it.
 */
#include "kelvomod/formula/FormulaSource.h"

namespace kelvo {

void FormulaSource::assign(std::wstring_view source) {
  text.assign(source);
  cursor = 0;
}

void FormulaSource::back() {
  if (cursor == 0) return;
  // With "a\nb", stepping back from 2 passes the line feed and lands on 0.
  --cursor;
  while (cursor > 0 && isLineBreak(text[cursor])) --cursor;
}

void FormulaSource::back(std::size_t n) {
  for (; n > 0; --n) back();
}

}  // namespace kelvo
