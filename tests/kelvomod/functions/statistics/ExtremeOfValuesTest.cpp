/*
 * Exercises the two-value maximum and minimum directly on runtime values, without formula text.
 * The tests go from plain scalars through analysis kinds to texts, whose treatment depends on what
 * the context holds and on whether the text came from a cell. The later tests change the same
 * context step by step, so the order of their checks matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "kelvomod/functions/statistics/ExtremeOfValues.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "support/CellRange.h"
#include "support/FakeWorkbook.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

using namespace kelvo;

TEST(ExtremeOfValues, ScalarsTakeTheLargerKindAndNumber) {
  test::RuntimeValues v;
  EXPECT_TRUE(
      test::holds(maxOfValues(nullptr, &v.boolean(true), &v.boolean(false)), kind::boolean, 1));
  // The result takes the wider of the two kinds, not the winner's: the integer 2 wins but comes
  // back as a number.
  EXPECT_TRUE(test::holds(maxOfValues(nullptr, &v.integer(2), &v.number(1.5)), kind::number, 2));
  EXPECT_TRUE(test::holds(minOfValues(nullptr, &v.integer(2), &v.number(1.5)), kind::number, 1.5));
  // Infinity and NaN never win a comparison; they become #NUM!. Of two errors the first argument's
  // is returned, and a grid is #VALUE!.
  EXPECT_TRUE(test::holdsError(
      maxOfValues(nullptr, &v.number(std::numeric_limits<double>::infinity()), &v.number(1)),
      errorvalue::num));
  EXPECT_TRUE(test::holdsError(maxOfValues(nullptr, &v.number(std::nan("")), &v.number(1)),
                               errorvalue::num));
  EXPECT_TRUE(test::holdsError(
      maxOfValues(nullptr, &v.error(errorvalue::na), &v.error(errorvalue::div0)), errorvalue::na));
  EXPECT_TRUE(test::holdsError(maxOfValues(nullptr, &v.integerGrid(1, 2), &v.number(1)),
                               errorvalue::value));
}

TEST(ExtremeOfValues, PayloadKindsNeedPermissionAndTheirKernels) {
  test::RuntimeValues v;
  v.context.compareAnalysisKinds = false;
  EXPECT_TRUE(test::holdsError(maxOfValues(nullptr, &v.ofKind(kind::interval), &v.number(1)),
                               errorvalue::value));
  // A refused payload kind also records an error in the context. It has to be cleared before the
  // checks for kNoError below.
  EXPECT_EQ(v.firstError(), kErrorNonSmooth);
  v.context.clearError(-1);
  v.context.compareAnalysisKinds = true;
  // No kernel takes two unlike payload kinds, nor the mixed Hessians.
  for (const auto& [a, b] :
       {std::pair{kind::hessian, kind::interval}, std::pair{kind::interval, kind::intervalGradient},
        std::pair{kind::mixedHessian, kind::mixedHessian},
        std::pair{kind::intervalMixedHessian, kind::integer}}) {
    // With permission given, an unsupported pair is still #VALUE!, but nothing is recorded.
    EXPECT_TRUE(
        test::holdsError(minOfValues(nullptr, &v.ofKind(a), &v.ofKind(b)), errorvalue::value))
        << int(a) << " " << int(b);
    EXPECT_EQ(v.firstError(), kNoError);
  }
}

TEST(ExtremeOfValues, TypedTextsConvertAndCellTextsDoNot) {
  test::RuntimeValues v;
  Value& five = v.text(L"5");
  Value& seven = v.text(L"7");
  // Two texts need a workbook model or a reference namer.
  EXPECT_TRUE(test::holdsError(maxOfValues(nullptr, &five, &seven), errorvalue::value));
  // From here on two typed texts compare as the numbers 5 and 7; the same call failed just above
  // without the namer.
  v.context.referenceNamer = std::make_unique<ReferenceNamer>(&v.context);
  EXPECT_TRUE(test::holds(maxOfValues(nullptr, &five, &seven), kind::number, 7));
  Value& cellText = v.text(L"9");
  // Having a location is what marks this text as coming from a cell.
  cellText.location = std::make_unique<CellLocation>();
  test::setRange(*cellText.location, {1, 1, 1, 1, 1});
  Value& otherCell = v.text(L"3");
  otherCell.location = std::make_unique<CellLocation>();
  test::setRange(*otherCell.location, {1, 2, 1, 2, 1});
  // Cell texts are left out. With both gone the result is the integer 0, and against a typed "5"
  // the cell's "9" does not win.
  EXPECT_TRUE(test::holds(maxOfValues(nullptr, &cellText, &otherCell), kind::integer, 0));
  EXPECT_TRUE(test::holds(maxOfValues(nullptr, &five, &cellText), kind::number, 5));
  // A text and a number need a workbook model.
  EXPECT_TRUE(test::holdsError(maxOfValues(nullptr, &five, &v.number(1)), errorvalue::value));
  test::attachFakeWorkbook(v.context);  // converts nothing: the namer serves
  EXPECT_TRUE(test::holds(maxOfValues(nullptr, &five, &v.number(1)), kind::number, 5));
  // The number alone decides, since the cell text drops out here too.
  EXPECT_TRUE(test::holds(minOfValues(nullptr, &v.number(1), &cellText), kind::number, 1));
}
