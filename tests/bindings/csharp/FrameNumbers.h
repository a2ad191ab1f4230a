#pragma once
// Reading the number columns of result frames in the binding's tests.

#include "platform/pellum/DataFrame.h"

#include <gtest/gtest.h>

#include <initializer_list>

inline Vexaro::Vector frameColumn(const Vexaro::DataFrame& frame, const wchar_t* name) {
  return frame(Vexaro::Util::all, name).toDoubleVector();
}

inline void expectNumbersNear(const Vexaro::Vector& actual, std::initializer_list<double> expected, double tolerance) {
  ASSERT_EQ(actual.size(), expected.size());
  std::size_t i = 0;
  for (double value : expected) {
    EXPECT_NEAR(actual[i], value, tolerance) << "at " << i;
    ++i;
  }
}
