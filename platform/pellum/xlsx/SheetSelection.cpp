/*
 * Splits a selection into a sheet name and the rest. A quoted name is read character by character,
 * an unquoted one is cut at the first "!"; both ways leave the position of the separator, or the
 * end, for the shared last step.
 */
#include "platform/pellum/xlsx/SheetSelection.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>

namespace Vexaro::Xlsx {

SheetSelection parseSheetSelection(const WString& selection) {
  SheetSelection parsed;
  std::size_t after = 0;  // the position after the sheet name
  if (!selection.empty() && selection.front() == L'\'') {
    std::size_t at = 1;
    for (;; ++at) {
      if (at >= selection.size())
        throw Exception(
            "The selection " + Vexaro::quoted(selection) + " does not close its quoted sheet name.",
            InvalidData);
      if (selection[at] != L'\'') {
        parsed.sheet += selection[at];
      } else if (at + 1 < selection.size() && selection[at + 1] == L'\'') {
        parsed.sheet += L'\'';
        ++at;
      } else {
        break;
      }
    }
    after = at + 1;
    if (after < selection.size() && selection[after] != L'!')
      throw Exception("The selection " + Vexaro::quoted(selection) +
                          " does not follow its quoted sheet name with '!'.",
                      InvalidData);
  } else {
    // Without "!" find returns npos, which min turns into the length, so the whole text is the
    // name. Data!A1:B3 gives 4.
    after = std::min(selection.find(L'!'), selection.size());
    parsed.sheet = selection.substr(0, after);
  }
  if (after < selection.size()) parsed.rest = selection.substr(after + 1);
  return parsed;
}

}  // namespace Vexaro::Xlsx
