#pragma once
// What a data source's reader or writer gives, as text for comparing with a
// table of cases: the failure's message, or the frame's columns and cells.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <functional>
#include <string>

namespace kelvo::test {

// The message of the Vexaro::Exception that call throws, else "no failure".
inline std::string failureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Vexaro::Exception& e) {
    return e.what();
  }
  return "no failure";
}

// name:typecode for each column, then each row's cells as their texts:
// "id:1,name:3|1,Ann|2,Bob".
inline std::string cellsText(const Vexaro::DataFrame& frame) {
  std::wstring text;
  for (std::size_t c = 0; c < frame.getNumCols(); ++c)
    text += (c ? L"," : L"") + frame.getColName(c) + L":" + std::to_wstring(frame.getTypeCode(c));
  for (std::size_t r = 0; r < frame.getNumRows(); ++r) {
    text += L"|";
    for (std::size_t c = 0; c < frame.getNumCols(); ++c)
      text += (c ? L"," : L"") + frame(r, c).toString();
  }
  return Vexaro::toUtf8(text);
}

}  // namespace kelvo::test
