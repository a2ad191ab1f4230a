#pragma once
// Rows of cells for the collector tests, each cell set by its setter, and
// the number lists the collectors are expected to give.

#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace kelvo::test {

using CellSetter = std::function<void(Value&)>;

inline Value& cellRow(RuntimeValues& values, std::vector<CellSetter> cells) {
  Value& v = values.ofKind(kind::empty);
  EXPECT_TRUE(v.makeArray(1, static_cast<std::int32_t>(cells.size())));
  for (std::size_t j = 0; j < cells.size(); ++j)
    cells[j](v.array->at(0, static_cast<std::int32_t>(j)));
  return v;
}

inline CellSetter numberCell(double x) { return [x](Value& v) { v.setNumber(x); }; }
inline CellSetter textCell(const wchar_t* t) { return [t](Value& v) { v.setString(t); }; }
inline CellSetter trueCell() { return [](Value& v) { v.setBoolean(1); }; }
inline CellSetter emptyCell() { return [](Value& v) { v.setKind(kind::empty); }; }
inline CellSetter errorCell(ErrorValueCode e) { return [e](Value& v) { v.setError(e); }; }

inline NumberList numbersOf(std::initializer_list<double> xs) {
  NumberList list{0.0};
  list.insert(list.end(), xs);
  return list;
}

}  // namespace kelvo::test
