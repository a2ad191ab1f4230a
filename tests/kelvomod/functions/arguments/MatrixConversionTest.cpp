/*
 * Checks the conversion of values to double matrices, whose rows and columns count from 1.
 * toMatrix takes numbers and blanks and gives up on texts, booleans and errors; toMatrixWithShape
 * takes those too and stores the shape in row and column 0. After success the caller frees the
 * matrix with freeDoubleMatrix; after failure there is nothing to free.
 */
#include "kelvomod/functions/arguments/CollectorCells.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "support/FunctionArguments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelvo;
using namespace kelvo::test;

TEST(MatrixConversion, ArraysAndTrialVectorsBecomeNumberMatrices) {
  RuntimeValues values;
  Context* ctx = &values.context;
  double** m = nullptr;
  std::int32_t rows = -1;
  std::int32_t columns = -1;
  Value& grid = values.integerGrid(2, 3);
  grid.array->at(1, 2).setKind(kind::empty);
  ASSERT_TRUE(grid.toMatrix(m, rows, columns, ctx));
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(m[1][1], 11);
  EXPECT_EQ(m[2][2], 22);
  // The blank cell (1,2), counted from 0, arrives as 0 at m[2][3].
  EXPECT_EQ(m[2][3], 0);
  freeDoubleMatrix(m);
  Value& trials = values.make();
  makeTrialVector(trials, {4, 5});
  ASSERT_TRUE(trials.toMatrix(m, rows, columns, ctx));
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(columns, 2);
  EXPECT_EQ(m[1][2], 5);
  freeDoubleMatrix(m);
}

TEST(MatrixConversion, NonNumericCellsFailWithoutAnError) {
  RuntimeValues values;
  Context* ctx = &values.context;
  double** m = nullptr;
  std::int32_t rows = -1;
  std::int32_t columns = -1;
  for (const CellSetter& cell : {textCell(L"t"), trueCell(), errorCell(errorvalue::na)}) {
    // The sizes start at -1, so the zeros show that a failure writes them, even with a good number
    // ahead of the bad cell.
    EXPECT_FALSE(cellRow(values, {numberCell(1), cell}).toMatrix(m, rows, columns, ctx));
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(columns, 0);
  }
  // A single number is refused here, though toMatrixWithShape makes it 1 x 1.
  EXPECT_FALSE(values.number(3).toMatrix(m, rows, columns, ctx));
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST(MatrixConversion, ShapedMatrixMarksNonNumericCells) {
  RuntimeValues values;
  Context* ctx = &values.context;
  double** m = nullptr;
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  Value& v = values.ofKind(kind::empty);
  ASSERT_TRUE(v.makeArray(2, 2));
  v.array->at(0, 0).setNumber(1);
  v.array->at(0, 1).setString(L"t");
  v.array->at(1, 0).setBoolean(1);
  v.array->at(1, 1).setError(errorvalue::na);
  ASSERT_TRUE(v.toMatrixWithShape(m, rows, columns, ctx));
  EXPECT_EQ(m[1][1], 1);
  // A text becomes minus infinity and an error NaN, which keeps the two apart, while TRUE is an
  // ordinary 1.
  EXPECT_EQ(m[1][2], -std::numeric_limits<double>::infinity());
  EXPECT_EQ(m[2][1], 1);
  EXPECT_TRUE(std::isnan(m[2][2]));
  EXPECT_EQ(m[0][1], 2);
  EXPECT_EQ(m[1][0], 2);
  freeDoubleMatrix(m);
  ASSERT_TRUE(values.number(7).toMatrixWithShape(m, rows, columns, ctx));
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(columns, 1);
  EXPECT_EQ(m[1][1], 7);
  EXPECT_EQ(m[0][1], 1);
  freeDoubleMatrix(m);
}

TEST(MatrixConversion, PackedArraysAreCopiedWithoutUnpacking) {
  RuntimeValues values;
  Context* ctx = &values.context;
  double** m = nullptr;
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  Value& v = values.make();
  ASSERT_TRUE(v.makeNumberArray(2, 3));
  // Cell (1,2) is 10 + 2 + 0.5 = 12.5; halves are exact in binary, so the checks can ask for
  // equality.
  for (int k = 0; k < 6; ++k) v.array->setNumberAt(k / 3, k % 3, 10 * (k / 3) + k % 3 + 0.5);
  ASSERT_TRUE(v.toMatrix(m, rows, columns, ctx));
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(m[1][1], 0.5);
  EXPECT_EQ(m[2][3], 12.5);
  freeDoubleMatrix(m);
  ASSERT_TRUE(v.toMatrixWithShape(m, rows, columns, ctx));
  EXPECT_EQ(m[2][2], 11.5);
  // With 2 x 3 cells the two places differ: m[0][1] holds the columns and m[1][0] the rows.
  EXPECT_EQ(m[0][1], 3);
  EXPECT_EQ(m[1][0], 2);
  freeDoubleMatrix(m);
  EXPECT_TRUE(v.array->isPacked());
}
