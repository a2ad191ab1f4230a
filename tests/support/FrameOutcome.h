#pragma once
// What reading a frame gives, as one text for comparing two ways of reading
// it: the frame written out cell by cell (real cells as their bits, so that
// -0 and NaN count), or the failure's type and message.

#include <bit>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <typeinfo>

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/Utf8.h"

namespace kelvo::test {

inline std::string frameOutcome(const std::function<Vexaro::DataFrame()>& read) {
  using namespace Vexaro;
  DataFrame frame;
  try {
    frame = read();
  } catch (const std::exception& e) {
    return std::string("failure ") + typeid(e).name() + ": " + e.what();
  }
  std::wstring text = frame.getName() + L"|";
  for (const WString& name : frame.getColNames()) text += name + L",";
  text += L"|";
  for (const WString& name : frame.getRowNames()) text += name + L",";
  text += L"|";
  for (const WString& name : frame.getIndexedColNames()) text += name + L",";
  for (std::size_t col = 0; col < frame.getNumCols(); ++col) {
    text += L"\n" + frame.getTypeName(col) + L":";
    for (std::size_t row = 0; row < frame.getNumRows(); ++row) {
      const DataFrameElement cell = frame(row, col);
      if (cell.getTypeCode() == NumberType)
        text += std::to_wstring(std::bit_cast<std::uint64_t>(cell.toDouble())) + L" ";
      else
        text += cell.toString() + L" ";
    }
  }
  return toUtf8(text);
}

}  // namespace kelvo::test
