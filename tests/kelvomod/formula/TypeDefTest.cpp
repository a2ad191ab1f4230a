/*
 * Tests how values are checked against built-in and custom types, how list and item types are
 * matched, and when two FEEL ranges are equal. The type tests share a fixture that makes the
 * values and holds a set filled with the built-in types; custom types are added to that set or
 * nested as components of another type. The checks themselves are static and get the type passed
 * in, so the set serves for lookup and ownership.
 */
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/formula/TypeDefSet.h"
#include "kelvomod/runtime/FeelRange.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {
namespace {

// GoogleTest builds a new fixture for each test, so types added by one test are not found by
// another.
class TypeDefTest : public ::testing::Test {
 protected:
  // An array Value of the given rows; each element is set by its setter.
  Value& table(const std::vector<std::vector<std::function<void(Value&)>>>& rows) {
    Value& v = values.make();
    // The first row sets the width, so there must be at least one row and no later row may be
    // longer than it.
    const auto columns = static_cast<std::int32_t>(rows.front().size());
    EXPECT_TRUE(v.makeArray(static_cast<std::int32_t>(rows.size()), columns));
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        rows[r][c](v.array->at(static_cast<std::int32_t>(r), static_cast<std::int32_t>(c)));
    return v;
  }
  const TypeDef& builtin(const wchar_t* name) {
    const TypeDef* t = types.findComponent(name);
    EXPECT_NE(t, nullptr) << "no built-in type " << std::wstring(name).size();
    return *t;
  }
  // The caller owns the new type and hands it on, either to types.add, which returns a reference
  // to the stored type, or to the components of another type.
  static std::unique_ptr<TypeDef> typeOn(const wchar_t* name, const wchar_t* base) {
    auto t = std::make_unique<TypeDef>(name);
    t->baseName = base;
    return t;
  }

  test::RuntimeValues values;
  TypeDefSet types;
};

const auto num = [](double x) { return [x](Value& v) { v.setNumber(x); }; };
// Only the pointer is captured, so the text must outlive the setter; the string literals used here
// do.
const auto txt = [](const wchar_t* s) { return [s](Value& v) { v.setString(s); }; };
const auto yes = [](Value& v) { v.setBoolean(1); };
const auto blank = [](Value& v) { v.release(); };

TEST_F(TypeDefTest, BuiltInSetHoldsTheFifteenTypesInOrderWithTheirBases) {
  // This has to be an ASSERT, since the lines below index the list up to 14.
  ASSERT_EQ(types.types.size(), 15u);
  EXPECT_EQ(types.types[0]->name, L"boolean");
  EXPECT_EQ(types.types[12]->name, L"dateTime");
  EXPECT_EQ(types.types[14]->name, L"any");
  for (const auto& t : types.types) {
    // A built-in type is its own base, spelled in folded case, whereas a custom type names another
    // type or none.
    EXPECT_EQ(t->baseName, foldAtoZ(t->name));
    EXPECT_FALSE(t->isCollection);
    EXPECT_TRUE(t->language.empty());
  }
  // Names are matched ignoring case.
  EXPECT_EQ(types.findComponent(L"DateTime"), types.types[12].get());
  // Both spellings must give the very same object, not just an equal one.
  EXPECT_EQ(types.findComponent(L"datetime"), types.types[12].get());
  EXPECT_EQ(types.findComponent(L"FITTEDMODEL"), types.types[9].get());
  EXPECT_EQ(types.findComponent(L""), nullptr);
  EXPECT_EQ(types.findComponent(L"money"), nullptr);
  EXPECT_FALSE(isCustomTypeName(L"Array/Number"));
  EXPECT_TRUE(isCustomTypeName(L"money"));
  // A type made from a name alone has no base, which is why typeOn sets one separately.
  EXPECT_TRUE(TypeDef(L"money").baseName.empty());
}

TEST_F(TypeDefTest, ScalarAndArrayTypesAcceptTheirKinds) {
  struct Case {
    const wchar_t* type;
    // A factory rather than a value, so each case builds its value only when the loop reaches it;
    // the fixture's values keep it alive behind the returned reference.
    std::function<Value&()> value;
    bool accepted;
  };
  // A plain array type refuses a single number, while array/number and array/string also take a
  // single value of their element kind. A date type without ranges takes any text, even one that
  // is no date.
  const std::vector<Case> cases = {
      {L"number", [&]() -> Value& { return values.make(); }, true},
      {L"number", [&]() -> Value& { return values.ofKind(kind::missing); }, true},
      {L"number", [&]() -> Value& { return values.boolean(false); }, true},
      {L"number", [&]() -> Value& { return values.integer(7); }, true},
      {L"number", [&]() -> Value& { return values.ofKind(kind::trialVector); }, true},
      {L"number", [&]() -> Value& { return values.text(L"1"); }, false},
      {L"number", [&]() -> Value& { return values.error(errorvalue::na); }, false},
      {L"boolean", [&]() -> Value& { return values.boolean(true); }, true},
      {L"boolean", [&]() -> Value& { return values.number(1); }, false},
      {L"text", [&]() -> Value& { return values.text(L"a"); }, true},
      {L"string", [&]() -> Value& { return values.number(1); }, false},
      {L"fittedModel", [&]() -> Value& { return values.text(L"m1"); }, true},
      {L"fittedModel", [&]() -> Value& { return values.number(1); }, false},
      {L"dataset", [&]() -> Value& { return table({{num(1)}}); }, true},
      {L"array", [&]() -> Value& { return values.number(1); }, false},
      {L"array/number", [&]() -> Value& { return values.integer(3); }, true},
      {L"array/number",
       [&]() -> Value& {
         // Numbers, booleans and blanks may be mixed in a number array.
         return table({{num(1), yes, blank}});
       },
       true},
      {L"array/number",
       [&]() -> Value& {
         // One element of the wrong kind is enough to refuse the whole array.
         return table({{num(1), txt(L"a")}});
       },
       false},
      {L"array/boolean",
       [&]() -> Value& {
         return table({{yes}, {yes}});
       },
       true},
      {L"array/boolean",
       [&]() -> Value& {
         // The rule is one-sided: array/number takes a boolean element, but array/boolean does not
         // take a number.
         return table({{yes}, {num(1)}});
       },
       false},
      {L"array/string", [&]() -> Value& { return values.text(L"x"); }, true},
      {L"array/string",
       [&]() -> Value& {
         // Unlike array/number, a string array does not let a blank element pass.
         return table({{txt(L"x"), blank}});
       },
       false},
      {L"date", [&]() -> Value& { return values.text(L"not a date"); }, true},
      {L"date", [&]() -> Value& { return values.ofKind(kind::feelDate); }, true},
      {L"date", [&]() -> Value& { return values.ofKind(kind::feelTime); }, false},
      {L"duration", [&]() -> Value& { return values.ofKind(kind::feelDaysTime); }, true},
      {L"any", [&]() -> Value& { return values.error(errorvalue::ref); }, true},
  };
  for (const Case& c : cases) {
    Value& v = c.value();
    EXPECT_EQ(TypeDefSet::checkValue(builtin(c.type), v), c.accepted)
        << "type " << std::string(c.type, c.type + std::wcslen(c.type)) << ", kind " << v.kind;
  }
  // A refused value is reported by the return value alone; the check raises no error in the
  // context.
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(TypeDefTest, RangesAndAllowedTextsLimitTheScalarTypes) {
  TypeDef& percent = types.add(typeOn(L"percent", L"number"));
  // The first two fields mark an excluded start and an excluded end, so 0 and 0.5 pass here and 1
  // does not.
  percent.allowedRanges.push_back({0, 1, 0.0, 1.0});  // [0, 1)
  EXPECT_TRUE(TypeDefSet::checkValue(percent, values.number(0)));
  EXPECT_TRUE(TypeDefSet::checkValue(percent, values.number(0.5)));
  EXPECT_FALSE(TypeDefSet::checkValue(percent, values.number(1)));
  // NaN compares false with both bounds, so a test that only looked for values below or above the
  // range would let it through.
  EXPECT_FALSE(
      TypeDefSet::checkValue(percent, values.number(std::numeric_limits<double>::quiet_NaN())));
  // A trial vector is not range-tested.
  EXPECT_TRUE(TypeDefSet::checkValue(percent, values.ofKind(kind::trialVector)));
  // Lying in one of the ranges is enough: 6 is outside [0, 1) but is the included end of this one,
  // while 5 is in neither.
  percent.allowedRanges.push_back({1, 0, 5.0, 6.0});  // (5, 6]
  EXPECT_TRUE(TypeDefSet::checkValue(percent, values.number(6)));
  EXPECT_FALSE(TypeDefSet::checkValue(percent, values.number(5)));

  TypeDef& colour = types.add(typeOn(L"colour", L"string"));
  colour.allowedTexts = {L"Red", L"Green"};
  EXPECT_TRUE(TypeDefSet::checkValue(colour, values.text(L"RED")));
  EXPECT_FALSE(TypeDefSet::checkValue(colour, values.text(L"blue")));

  TypeDef& recent = types.add(typeOn(L"recent", L"date"));
  recent.allowedRanges.push_back({0, 0, 40000.0, 50000.0});
  Value& inRange = values.ofKind(kind::feelDate);
  // For a date value it is the number field that is held against the range, here 45000 between
  // 40000 and 50000.
  inRange.number = 45000;
  EXPECT_TRUE(TypeDefSet::checkValue(recent, inRange));
  Value& early = values.ofKind(kind::feelDate);
  early.number = 100;
  EXPECT_FALSE(TypeDefSet::checkValue(recent, early));
  // With ranges, a text that is no ISO date lies in none of them.
  EXPECT_FALSE(TypeDefSet::checkValue(recent, values.text(L"yesterday")));
}

TEST_F(TypeDefTest, RecordsAndCollectionsCheckTheirComponents) {
  // With no base and no collection flag, the components describe a record laid out as one column
  // with a row per component. The same three values in a single row are therefore refused.
  TypeDef& point = types.add(typeOn(L"point", L""));
  point.components.push_back(typeOn(L"x", L"number"));
  point.components.push_back(typeOn(L"label", L"string"));
  point.components.push_back(typeOn(L"tags", L"array"));  // no scalar base: any element passes
  EXPECT_TRUE(TypeDefSet::checkValue(point, table({{num(1)}, {txt(L"a")}, {yes}})));
  EXPECT_FALSE(TypeDefSet::checkValue(point, table({{num(1), txt(L"a"), yes}})));
  EXPECT_FALSE(TypeDefSet::checkValue(point, table({{txt(L"a")}, {txt(L"a")}, {yes}})));
  EXPECT_FALSE(TypeDefSet::checkValue(point, values.number(1)));

  TypeDef& pairs = types.add(typeOn(L"pairs", L""));
  // A collection turns the layout around: each row is one record and each column one component, so
  // two components need exactly two columns.
  pairs.isCollection = true;
  pairs.components.push_back(typeOn(L"a", L"number"));
  pairs.components.push_back(typeOn(L"b", L"boolean"));
  EXPECT_TRUE(TypeDefSet::checkValue(pairs, table({{num(1), yes}})));
  // The blank in the third row passes as the number component a.
  EXPECT_TRUE(TypeDefSet::checkValue(pairs, table({{num(1), yes}, {num(2), yes}, {blank, yes}})));
  EXPECT_FALSE(TypeDefSet::checkValue(pairs, table({{num(1), yes, yes}})));
  EXPECT_FALSE(TypeDefSet::checkValue(pairs, table({{num(1), num(0)}})));

  TypeDef& numbers = types.add(typeOn(L"numbers", L"number"));
  // A collection on a scalar base is a single column of any length, so two numbers side by side
  // are refused.
  numbers.isCollection = true;
  EXPECT_TRUE(TypeDefSet::checkValue(numbers, table({{num(1)}, {num(2)}})));
  EXPECT_FALSE(TypeDefSet::checkValue(numbers, table({{num(1), num(2)}})));
  EXPECT_FALSE(TypeDefSet::checkValue(numbers, table({{num(1)}, {txt(L"x")}})));

  EXPECT_EQ(types.findCollectionType(L"PAIRS"), &pairs);
  // The built-in type of this name is no collection and is passed over, so the search ends at the
  // collection based on it.
  EXPECT_EQ(types.findCollectionType(L"Number"), &numbers);  // by its base name
  EXPECT_EQ(types.findCollectionType(L"point"), nullptr);    // not a collection
}

TEST_F(TypeDefTest, ValidateMatchesListAndItemTypes) {
  TypeDef& list = types.add(typeOn(L"people", L"person"));
  list.isCollection = true;
  list.language = L"FEEL";
  // The set holds its types by pointer, so the reference to list stays valid while more types are
  // added.
  TypeDef& person = types.add(typeOn(L"person", L""));
  // The list says FEEL and the item feel; languages are matched ignoring case.
  person.language = L"feel";
  TypeDef& other = types.add(typeOn(L"other", L""));
  other.language = L"feel";
  TypeDef& plain = types.add(typeOn(L"plain", L""));

  EXPECT_TRUE(TypeDefSet::validate(&list, nullptr));
  EXPECT_TRUE(TypeDefSet::validate(&list, &person));    // base name equals the item's name
  EXPECT_TRUE(TypeDefSet::validate(&list, &other));     // no components on either side
  EXPECT_FALSE(TypeDefSet::validate(&list, &plain));    // languages differ
  EXPECT_FALSE(TypeDefSet::validate(&person, &other));  // not a collection
  EXPECT_FALSE(TypeDefSet::validate(&list, &list));     // an item cannot be a collection

  list.components.push_back(typeOn(L"Name", L"string"));
  // Components match on name and base name, both ignoring case.
  other.components.push_back(typeOn(L"name", L"STRING"));
  EXPECT_TRUE(TypeDefSet::validate(&list, &other));
  // The names still agree, so the differing base alone must refuse the item.
  other.components.front()->baseName = L"number";
  EXPECT_FALSE(TypeDefSet::validate(&list, &other));
  other.components.push_back(typeOn(L"age", L"number"));
  EXPECT_FALSE(TypeDefSet::validate(&list, &other));
}

TEST(FeelRangeTest, EqualityComparesBoundsFlagsTextsAndKind) {
  auto textRange = [] {
    FeelRange r;
    // NaN is not equal to itself, so equals cannot simply compare the numeric bounds of a text
    // range, or no such range would equal its own copy.
    r.start = r.end = std::numeric_limits<double>::quiet_NaN();
    r.startText = L"a";
    r.endText = L"z";
    r.endpointKind = kind::text;
    return r;
  };
  EXPECT_TRUE(textRange().equals(textRange()));
  FeelRange upper = textRange();
  // Endpoint texts are compared with case, unlike type names and allowed texts.
  upper.endText = L"Z";
  EXPECT_FALSE(textRange().equals(upper));

  FeelRange closed;
  closed.start = 1;
  closed.end = 5;
  closed.endpointKind = kind::number;
  FeelRange open;
  open.assign(closed);
  EXPECT_TRUE(closed.equals(open));
  // Only this flag differs after the copy, so the bounds alone do not make two ranges equal.
  open.startIncluded = 0;
  EXPECT_FALSE(closed.equals(open));
}

}  // namespace
}  // namespace kelvo
