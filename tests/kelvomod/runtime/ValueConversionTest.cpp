#include "kelvomod/runtime/ValueConversion.h"

#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace kelvo;

namespace {

class ValueConversionTest : public ::testing::Test {
 protected:
  test::RuntimeValues values;
};

}  // namespace

TEST_F(ValueConversionTest, ToTextWritesEachKindWithAText) {
  Value& date = values.number(45296);
  date.kind = kind::feelDate;
  const struct {
    const Value& v;
    bool keepCase;
    const wchar_t* text;
  } cases[] = {
      {values.boolean(true), false, L"true"},
      {values.boolean(false), false, L"false"},
      {values.ofKind(kind::empty), false, L""},
      {values.text(L"Net \u00C9T"), false, L"net \u00C9t"},  // only A to Z are lowered
      {values.text(L"Net \u00C9T"), true, L"Net \u00C9T"},
      {values.integer(-42), false, L"-42"},
      {values.number(2.5), false, L"2.5"},
      {values.number(1e10), false, L"1e+10"},
      {values.ofKind(kind::missing), false, L"0"},
      {date, false, L"45296"},
  };
  for (const auto& c : cases) {
    std::wstring out = L"old";
    EXPECT_TRUE(c.v.toText(out, c.keepCase)) << c.v.kind;
    EXPECT_EQ(out, c.text) << c.v.kind;
  }
  // A boolean whose number is NaN counts as not 0.
  Value& nanBoolean = values.boolean(false);
  nanBoolean.number = std::nan("");
  std::wstring out;
  EXPECT_TRUE(nanBoolean.toText(out, false));
  EXPECT_EQ(out, L"true");
}

TEST_F(ValueConversionTest, ToTextRefusesKindsWithoutAText) {
  Value& grid = values.make();
  ASSERT_TRUE(grid.makeArray(1, 1));
  for (const Value* v : {&values.ofKind(kind::dimArray), &grid, &values.ofKind(kind::valueVector),
                         &values.ofKind(kind::feelRange)}) {
    std::wstring out = L"old";
    EXPECT_FALSE(v->toText(out, true)) << v->kind;
    EXPECT_EQ(out, L"") << v->kind;
  }
  // The error texts come with the reference namer, which is not built yet:
  // no text is written and the conversion fails.
  std::wstring out = L"old";
  EXPECT_FALSE(values.error(errorvalue::value).toText(out, true));
  EXPECT_EQ(out, L"");
}

TEST_F(ValueConversionTest, NumberListsBecomeScalarsErrorsOrArrays) {
  const double inf = std::numeric_limits<double>::infinity();
  Value& target = values.make();
  EXPECT_TRUE(valueFromNumberList({}, false, target));
  EXPECT_TRUE(target.containsError(errorvalue::na));
  const std::vector<double> one = {inf};
  EXPECT_TRUE(valueFromNumberList(one, false, target));
  EXPECT_TRUE(target.containsError(errorvalue::value));
  const std::vector<double> single = {2.5};
  EXPECT_TRUE(valueFromNumberList(single, true, target));
  EXPECT_EQ(target.kind, kind::number);
  EXPECT_EQ(target.number, 2.5);

  const std::vector<double> three = {1, std::nan(""), 3};
  for (bool asRow : {true, false}) {
    EXPECT_TRUE(valueFromNumberList(three, asRow, target));
    ASSERT_EQ(target.kind, kind::array);
    EXPECT_EQ(target.array->rows, asRow ? 1 : 3);
    EXPECT_EQ(target.array->columns, asRow ? 3 : 1);
    const Value& middle = asRow ? target.array->at(0, 1) : target.array->at(1, 0);
    const Value& last = asRow ? target.array->at(0, 2) : target.array->at(2, 0);
    EXPECT_TRUE(middle.containsError(errorvalue::value));
    EXPECT_EQ(last.kind, kind::number);
    EXPECT_EQ(last.number, 3);
  }
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ValueConversionTest, ANumberListTooWideForAnArrayFails) {
  const std::vector<double> wide(40000, 1.0);  // an array row holds at most 32,767 columns
  Value& target = values.make();
  EXPECT_FALSE(valueFromNumberList(wide, true, target));
  EXPECT_EQ(values.firstError(), kErrorNotEnoughMemory);
  EXPECT_NE(target.kind, kind::array);
}

TEST_F(ValueConversionTest, ConstantLikeScalarKindsGivesANumber) {
  for (ValueKind k : {kind::empty, kind::missing, kind::boolean, kind::integer, kind::number}) {
    values.scratch.setString(L"old");
    EXPECT_TRUE(values.ofKind(k).constantLike(4.5, false)) << k;
    EXPECT_EQ(values.scratch.kind, kind::number) << k;
    EXPECT_EQ(values.scratch.number, 4.5) << k;
  }
  values.scratch.setString(L"old");
  EXPECT_FALSE(values.boolean(true).constantLike(4.5, true));
  EXPECT_TRUE(values.integer(1).constantLike(4.5, true));
  for (ValueKind k : {kind::text, kind::error, kind::array, kind::feelDate, kind::degreeMap})
    EXPECT_FALSE(values.ofKind(k).constantLike(1, false)) << k;
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(ValueConversionTest, ConstantLikePayloadKindsWaitForTheirClasses) {
  for (ValueKind k : {kind::trialVector, kind::gradient, kind::adjointNode, kind::interval,
                      kind::affineForm}) {
    values.context.clearError(-1);
    EXPECT_FALSE(values.ofKind(k).constantLike(1, false)) << k;
  }
  values.context.clearError(-1);
  EXPECT_FALSE(values.ofKind(kind::interval).constantLike(1, false));
  EXPECT_EQ(values.firstError(), kErrorNotYetSupported);
}

TEST(AbsoluteValueTest, IsTheMagnitude) {
  EXPECT_EQ(absoluteValue(-2.5), 2.5);
  EXPECT_EQ(absoluteValue(3), 3);
  EXPECT_FALSE(std::signbit(absoluteValue(-0.0)));
}
