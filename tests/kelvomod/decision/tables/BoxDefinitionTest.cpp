/*
 * Builds boxes from descriptions, calls them by name through a DecisionModel and checks the value
 * returned, the first recorded error and its detail text. A call binds its arguments to the
 * inputs, evaluates the entries, and then the result formula, which may read both; a declared
 * result type is filled from the entries instead. The cases cover both formula languages, refused
 * arguments, error values passed in, result types and endless recursion. A fresh model is used
 * where an earlier error would hide the one under test.
 */
#include "kelvomod/decision/tables/BoxDefinition.h"
#include "kelvomod/formula/TypeDefSet.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/DecisionModel.h"

#include <gtest/gtest.h>

using namespace kelvo;
using kelvo::test::BoxDescription;
using kelvo::test::DecisionModel;

namespace {

// A box of two inputs with an entry that the result formula reads.
BoxDescription areaBox(BoxLanguage language) {
  const bool feel = language == boxlanguage::feel;
  return {L"area",
          language,
          {{L"w", L""}, {L"h", L""}},
          {{L"base", feel ? L"w * h" : L"w*h"}},
          feel ? L"base + 1" : L"base+1",
          L""};
}

TEST(BoxFunctionTest, BothLanguagesBindInputsAndEntries) {
  for (BoxLanguage language : {boxlanguage::feel, boxlanguage::spreadsheet}) {
    DecisionModel model;
    model.box(areaBox(language));
    // The entry base is 3 * 4 = 12 and the result adds 1, so 13 shows that the entry was computed
    // from the inputs and then read by the result formula.
    const Value& out = model.call(L"area", {&model.number(3), &model.number(4)});
    SCOPED_TRACE(language);
    EXPECT_EQ(model.firstError(), kNoError);
    EXPECT_EQ(out.number, 13);
  }
}

TEST(BoxFunctionTest, ArgumentsAreCheckedAgainstTheInputs) {
  // One call: the type declared for the first input, the kind and number of arguments, and the
  // expected error. On success the result field is not used.
  struct Case {
    BoxLanguage language;
    std::wstring inputType;
    bool arrayArgument;
    std::int32_t argumentCount;
    ErrorCode error;
    ErrorValueCode result;
  } cases[] = {
      {boxlanguage::feel, L"", false, 1, kErrorBoxArgumentCount, errorvalue::na},
      {boxlanguage::feel, L"array", false, 2, kErrorBoxInputType, errorvalue::value},
      {boxlanguage::feel, L"", true, 2, kNoError, 0},
      {boxlanguage::feel, L"number", true, 2, kErrorBoxInputType, errorvalue::value},
      {7, L"", false, 2, kErrorBoxLanguage, errorvalue::na},
  };
  for (const Case& c : cases) {
    DecisionModel model;
    BoxDescription d = areaBox(c.language == 7 ? boxlanguage::feel : c.language);
    // 7 is neither of the two box languages, so the call has to fail on the language itself even
    // though the arguments fit.
    d.language = c.language;
    d.inputs[0].type = c.inputType;
    // Without entries and with h as the result, an array passed for w is never multiplied. The
    // untyped case can then succeed and return the second argument, 4.
    d.entries.clear();
    d.result = L"h";
    model.box(d);
    Value& first = c.arrayArgument ? model.list({1, 2}, false) : model.number(3);
    std::vector<Value*> arguments{&first, &model.number(4)};
    // A count of 1 cuts off the argument for h; a count of 2 changes nothing.
    arguments.resize(static_cast<std::size_t>(c.argumentCount));
    const Value& out = model.call(L"area", arguments);
    SCOPED_TRACE(std::string(c.inputType.begin(), c.inputType.end()));
    EXPECT_EQ(model.firstError(), c.error);
    if (c.error == kNoError) {
      EXPECT_EQ(out.number, 4);
    } else {
      EXPECT_EQ(errorValueFromNumber(out.number), c.result);
    }
    // The type error names the input that failed, here the first one.
    if (c.error == kErrorBoxInputType) {
      EXPECT_EQ(model.errorDetail(), L"w");
    }
  }
}

// The #NUM! passed for h becomes the result as it is. It counts as a value and not as a failure of
// the call, so no error is recorded.
TEST(BoxFunctionTest, AnErrorArgumentIsTheResult) {
  DecisionModel model;
  model.box(areaBox(boxlanguage::feel));
  const Value& out = model.call(L"area", {&model.number(1), &model.error(errorvalue::num)});
  EXPECT_EQ(errorValueFromNumber(out.number), errorvalue::num);
  EXPECT_EQ(model.firstError(), kNoError);
}

TEST(BoxFunctionTest, TheResultTypeIsAssembledFromTheEntries) {
  DecisionModel model;
  auto point = std::make_unique<TypeDef>(L"Point");
  // The components are declared as y, x while the entries below come as x, y. The result has to
  // follow the declaration, with 5 * 2 = 10 in row 0 and 5 in row 1. The box names the type as
  // "point", so type names match in either case.
  point->components.push_back(std::make_unique<TypeDef>(L"y"));
  point->components.push_back(std::make_unique<TypeDef>(L"x"));
  TypeDef& type = model.context.typeDefs->add(std::move(point));
  model.box({L"makePoint",
             boxlanguage::feel,
             {{L"a", L""}},
             {{L"x", L"a"}, {L"y", L"a * 2"}},
             L"x",
             L"point"});
  const Value& out = model.call(L"makePoint", {&model.number(5)});
  ASSERT_EQ(out.kind, kind::array);
  EXPECT_EQ(out.declaredType, &type);
  EXPECT_EQ(out.array->rows, 2);
  EXPECT_EQ(out.array->at(0, 0).number, 10);  // y
  EXPECT_EQ(out.array->at(1, 0).number, 5);   // x

  // An entry missing for a component cannot be assembled.
  model.box(
      {L"half", boxlanguage::feel, {{L"a", L""}}, {{L"x", L"a"}, {L"z", L"a"}}, L"x", L"point"});
  // The entry z does not stand in for the component y: entries are matched by name, not by place.
  const Value& failed = model.call(L"half", {&model.number(5)});
  EXPECT_EQ(errorValueFromNumber(failed.number), errorvalue::value);
  EXPECT_EQ(model.firstError(), kErrorBoxResultType);
}

// Every call needs the result of the next one and n+1 never reaches an end, so only a limit on
// nesting can stop it; it must surface as an error value with the recursion code.
TEST(BoxFunctionTest, ABoxReachingItselfEndsWithTheRecursionError) {
  DecisionModel model;
  model.box({L"forever", boxlanguage::spreadsheet, {{L"n", L""}}, {}, L"forever(n+1)", L""});
  const Value& out = model.call(L"forever", {&model.number(1)});
  EXPECT_EQ(out.kind, kind::error);
  EXPECT_EQ(model.firstError(), kErrorRecursion);
}

TEST(BoxFunctionTest, LongNamesAreCutInTheErrorDetail) {
  DecisionModel model;
  const std::wstring longName(300, L'b');
  model.box({longName, boxlanguage::feel, {{L"a", L""}}, {}, L"a", L""});
  // Calling without the required argument is the simplest way to get an error whose detail is the
  // box name. Of its 300 characters the first 256 are kept.
  model.call(longName, {});
  EXPECT_EQ(model.firstError(), kErrorBoxArgumentCount);
  EXPECT_EQ(model.errorDetail(), std::wstring(256, L'b'));
}

}  // namespace
