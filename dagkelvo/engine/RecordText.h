#pragma once
// Pieces shared by the text forms of the public records.

#include "platform/pellum/WString.h"

namespace DAG::Kelvo {

// "Yes" or "No".
inline const wchar_t* yesNoText(bool value) { return value ? L"Yes" : L"No"; }

// The first line of a named record: the name, ": " and a line feed.
inline Vexaro::WString recordHeadingLine(const Vexaro::WString& name) {
  return name + Vexaro::WString(L": \n");
}

}  // namespace DAG::Kelvo
