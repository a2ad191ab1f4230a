/*
 * The helpers are inline so that several test files can include them, and lineX() and lineY() each
 * hand out one shared frame.
 */
#pragma once
// Number frames for the binding's tests: building them, the line fixture
// (y about 2x + 1 over x = 1..8) and reading the columns of result frames.

#include "platform/pellum/DataFrame.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

inline Vexaro::Vector frameColumn(const Vexaro::DataFrame& frame, const wchar_t* name) {
  return frame(Vexaro::Util::all, name).toDoubleVector();
}

// ASSERT_EQ needs a function returning void. On a size mismatch it leaves only this helper, before
// any element is read, and the calling test goes on.
inline void expectNumbersNear(const Vexaro::Vector& actual, std::initializer_list<double> expected,
                              double tolerance) {
  ASSERT_EQ(actual.size(), expected.size());
  std::size_t i = 0;
  for (double value : expected) {
    EXPECT_NEAR(actual[i], value, tolerance) << "at " << i;
    ++i;
  }
}

// Columns keep the order of the list.
inline Vexaro::DataFrame numbers(
    std::initializer_list<std::pair<const wchar_t*, Vexaro::Vector>> columns) {
  Vexaro::DataFrame frame;
  for (const auto& [name, values] : columns) frame.append(Vexaro::DataFrameColumn(name, values));
  return frame;
}

// Built once, so the reference stays valid for the whole run.
inline const Vexaro::DataFrame& lineX() {
  static const Vexaro::DataFrame frame = numbers({{L"x", {1, 2, 3, 4, 5, 6, 7, 8}}});
  return frame;
}

inline const Vexaro::DataFrame& lineY() {
  static const Vexaro::DataFrame frame =
      numbers({{L"y", {3.1, 4.9, 7.2, 8.8, 11.1, 13.0, 14.8, 17.2}}});
  return frame;
}
