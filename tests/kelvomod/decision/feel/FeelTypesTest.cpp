/*
 * Checks how FEEL type names are matched against runtime values, and how the names map to type
 * codes and the codes to value kinds. The fixture sends a value and a type text through
 * FeelRuntime::instanceOf, which reports success by its return value and the answer in a separate
 * result. The cases go from plain names to lists, ranges and declared types, and the last test
 * covers the code tables without a runtime.
 */
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/decision/feel/FeelTypes.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/runtime/FeelRange.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

class FeelTypesTest : public ::testing::Test {
 protected:
  // Expects the call itself to succeed, so a malformed or unknown type name must give a false
  // answer here and not a failed call.
  bool instanceOf(const Value& v, const std::wstring& type) {
    Value& result = values.make();
    EXPECT_TRUE(runtime.instanceOf(v, values.text(type), result));
    EXPECT_EQ(result.kind, kind::boolean);
    return result.number != 0;
  }
  Value& feel(ValueKind k, double x = 0) {
    Value& v = values.make();
    v.setKind(k);
    v.number = x;
    return v;
  }

  test::RuntimeValues values;
  FeelRuntime runtime{&values.context, nullptr};
};

TEST_F(FeelTypesTest, PlainTypeNames) {
  // An integer counts as a number, and Number shows that case does not matter. The unclosed
  // list<number is answered with false.
  const struct {
    ValueKind kind;
    const wchar_t* type;
    bool accepted;
  } cases[] = {
      {kind::number, L"number", true},
      {kind::integer, L"Number", true},
      {kind::text, L"number", false},
      {kind::text, L"string", true},
      {kind::feelDate, L"date and time", false},
      {kind::feelDateTime, L"date and time", true},
      {kind::feelYearsMonths, L"duration", true},
      {kind::feelYearsMonths, L"dayTimeDuration", false},
      {kind::feelNull, L"null", true},
      {kind::feelNull, L"any", true},
      {kind::feelNull, L"number", false},
      {kind::boolean, L"boolean", true},
      {kind::number, L"interval", false},
      {kind::number, L"list<number", false},
  };
  for (const auto& c : cases) {
    // A text value needs its own text, while the other kinds simply carry 5 as their number.
    Value& v = c.kind == kind::text ? values.text(L"5") : feel(c.kind, 5);
    EXPECT_EQ(instanceOf(v, c.type), c.accepted) << c.kind << " " << c.type;
  }
  Value& result = values.make();
  // A type argument that is not a text makes the call fail, and the result is left at 0.
  EXPECT_FALSE(runtime.instanceOf(values.number(5), values.number(1), result));
  EXPECT_EQ(result.number, 0);
}

TEST_F(FeelTypesTest, ListsRangesAndDefinitions) {
  Value& numbers = values.make();
  numbers.makeArray(2, 1);
  numbers.array->at(0, 0).setNumber(1.5);
  numbers.array->at(1, 0).setNumber(2.5);
  EXPECT_TRUE(instanceOf(numbers, L"list<number>"));
  EXPECT_TRUE(instanceOf(numbers, L"list"));
  // One text among the numbers is enough to refuse list<number>, while list<any> still accepts the
  // mixed list.
  numbers.array->at(1, 0).setString(L"a");
  EXPECT_TRUE(instanceOf(numbers, L"list<any>"));
  EXPECT_FALSE(instanceOf(numbers, L"list<number>"));

  FeelRange bounds;
  bounds.endpointKind = kind::number;
  Value& range = values.make();
  range.assign(bounds);
  EXPECT_TRUE(instanceOf(range, L"range<number>"));
  EXPECT_TRUE(instanceOf(range, L"interval<number>"));
  EXPECT_FALSE(instanceOf(range, L"range<date>"));
  // An overlong type name inside the brackets must simply fail to match.
  EXPECT_FALSE(instanceOf(range, L"range<" + std::wstring(300, L'n') + L">"));

  TypeDef person(L"Person");
  person.isCollection = true;
  Value& context = values.make();
  context.makeArray(1, 2);
  // The declared type is found by name whatever the case, and the value still counts as a plain
  // context as well.
  context.declaredType = &person;
  EXPECT_TRUE(instanceOf(context, L"person"));
  EXPECT_TRUE(instanceOf(context, L"context"));
  EXPECT_FALSE(instanceOf(context, L"Company"));
}

TEST(FeelTypeCodeTest, CodesAndKinds) {
  // Plain duration shares the code of dayTimeDuration, although instanceOf also accepts a
  // years-and-months value for it.
  EXPECT_EQ(feelTypeCode(L"Duration"), feeltype::dayTimeDuration);
  EXPECT_EQ(feelTypeCode(L"string"), feeltype::text);
  EXPECT_EQ(feelTypeCode(L"colour"), feeltype::unknown);
  ValueKind k = 0;
  // The false return says that boolean has no kind in this mapping; k reads feelNull afterwards.
  EXPECT_FALSE(feelTypeToKind(feeltype::boolean, k));
  EXPECT_EQ(k, kind::feelNull);
  EXPECT_TRUE(feelTypeToKind(feeltype::dateTime, k));
  EXPECT_EQ(k, kind::feelDateTime);
  EXPECT_FALSE(feelTypeToKind(99, k));
}

}  // namespace
