/*
 * Runs pairs of operand shapes through combineShapes and pins the one shape that comes back. An
 * absent operand is not the same as a 1x1: it leaves the other side's shape alone, and two absent
 * operands give 1x1.
 */
#include "kelvomod/formula/ArrayShape.h"

#include <gtest/gtest.h>

#include <optional>

namespace kelvo {
namespace {

std::optional<ArrayShape> shape(std::int32_t rows, std::int32_t columns) {
  return ArrayShape{rows, columns};
}

TEST(ArrayShapeTest, CombinesFromLeftToRight) {
  const std::optional<ArrayShape> none;
  struct Case {
    std::optional<ArrayShape> left;
    std::optional<ArrayShape> right;
    ArrayShape result;
  };
  // Operand order matters. A 4x3 left keeps its rows against a single-row right and takes the
  // smaller column count, so 1x5 gives 4x3 and 1x2 gives 4x2.
  const Case cases[] = {
      {none, none, {1, 1}},
      {none, shape(2, 3), {2, 3}},
      {shape(1, 1), shape(4, 2), {4, 2}},  // a 1x1 left takes the right's shape
      {shape(1, 3), shape(1, 1), {1, 1}},  // a 1x1 right reduces the left
      {shape(2, 3), none, {2, 3}},
      // two-dimensional left
      {shape(2, 3), shape(3, 3), {2, 3}},
      {shape(4, 3), shape(2, 1), {2, 3}},
      {shape(4, 3), shape(1, 1), {1, 1}},
      {shape(4, 3), shape(1, 5), {4, 3}},
      {shape(4, 3), shape(1, 2), {4, 2}},
      // single-column left
      {shape(3, 1), shape(2, 4), {2, 4}},
      {shape(3, 1), shape(5, 1), {3, 1}},
      {shape(3, 1), shape(1, 1), {1, 1}},
      {shape(3, 1), shape(1, 2), {3, 2}},
      // single-row left
      {shape(1, 3), shape(4, 2), {4, 2}},
      {shape(1, 3), shape(1, 5), {1, 3}},
      {shape(1, 3), shape(4, 1), {4, 3}},
  };
  for (const Case& c : cases) {
    const ArrayShape r = combineShapes(c.left, c.right);
    // An absent operand prints as 0x0, which keeps it apart from a real 1x1 in the failure text.
    EXPECT_EQ(r, c.result) << (c.left ? c.left->rows : 0) << "x" << (c.left ? c.left->columns : 0)
                           << " with " << (c.right ? c.right->rows : 0) << "x"
                           << (c.right ? c.right->columns : 0) << " gives " << r.rows << "x"
                           << r.columns;
  }
}

}  // namespace
}  // namespace kelvo
