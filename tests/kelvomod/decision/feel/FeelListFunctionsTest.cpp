/*
 * Calls FEEL built-in functions by their ids through assembled code: 1682 reads a component by
 * name, 1683 returns a context with one component replaced, and 1609 has no function behind it.
 * PersonContext fills a run's person variable with a column of values whose declared type supplies
 * the names. The failing calls use runs of their own, so each error check sees a fresh state.
 */
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FeelBuiltinRun.h"

#include <gtest/gtest.h>
#include <memory>

using namespace kelvo;

namespace {

// The context {name: "Ann", age: 30} of the type person.
struct PersonContext {
  // Components and rows must stay in the same order, since a name found at position 1 of the type
  // stands for row 1 of the array.
  explicit PersonContext(test::FeelBuiltinRun& run) {
    for (auto [name, base] : {std::pair{L"name", L"string"}, std::pair{L"age", L"number"}}) {
      auto component = std::make_unique<TypeDef>(name);
      component->baseName = base;
      type.components.push_back(std::move(component));
    }
    Value& v = run.variable(L"person");
    v.makeArray(2, 1);
    v.array->at(0, 0).setString(L"Ann");
    v.array->at(1, 0).setNumber(30);
    // The variable points at the type inside this object, so the PersonContext has to outlive
    // every use of the variable and of results that carry the type.
    v.declaredType = &type;
  }
  TypeDef type{L"person"};
};

// contextPut(person, key, value) as assembled code.
Value& putIntoPerson(test::FeelBuiltinRun& run, const std::wstring& key, double age) {
  test::FeelAssembler code = run.code();
  code.variable(L"person").text(key).number(age).call(1683, 3);
  return run.run(code, L"context put(person, key, value)");
}

TEST(FeelContextPut, ReturnsTheChangedContextAndLeavesItsArgumentAsItWas) {
  test::FeelBuiltinRun run;
  PersonContext person(run);
  // The key AGE finds the component age, so names match without regard to case.
  const Value& changed = putIntoPerson(run, L"AGE", 31);
  ASSERT_EQ(changed.kind, kind::array);
  EXPECT_EQ(changed.declaredType, &person.type);
  EXPECT_EQ(changed.array->at(0, 0).text, L"Ann");
  EXPECT_EQ(changed.array->at(1, 0).number, 31);
  // The variable still holds 30, so the function changed a copy.
  EXPECT_EQ(run.variable(L"person").array->at(1, 0).number, 30);
  EXPECT_EQ(run.error(), kNoError);
  EXPECT_EQ(run.warnings(), 0);
}

TEST(FeelContextPut, UnknownKeyOrUnfitValueRecords258) {
  test::FeelBuiltinRun unknown;
  PersonContext person(unknown);
  EXPECT_EQ(putIntoPerson(unknown, L"height", 31).kind, kind::feelNull);
  EXPECT_EQ(unknown.error(), kErrorInvalidComponentName);
  EXPECT_EQ(unknown.errorDetail(), L"height");

  test::FeelBuiltinRun unfit;
  PersonContext other(unfit);
  test::FeelAssembler code = unfit.code();
  // A text does not fit the number component age. The error code is the same as for an unknown
  // name, and the stored 30 stays.
  code.variable(L"person").text(L"age").text(L"old").call(1683, 3);
  EXPECT_EQ(unfit.run(code, L"context put(person, \"age\", \"old\")").kind, kind::feelNull);
  EXPECT_EQ(unfit.error(), kErrorInvalidComponentName);
  EXPECT_EQ(unfit.variable(L"person").array->at(1, 0).number, 30);
}

TEST(FeelGetValue, ReadsAComponentByNameAndRefusesAnUnknownOne) {
  test::FeelBuiltinRun run;
  PersonContext person(run);
  test::FeelAssembler code = run.code();
  code.variable(L"person").text(L"name").call(1682, 2);
  EXPECT_EQ(run.run(code, L"get value(person, \"name\")").text, L"Ann");

  test::FeelBuiltinRun missing;
  PersonContext other(missing);
  test::FeelAssembler unknown = missing.code();
  unknown.variable(L"person").text(L"x").call(1682, 2);
  EXPECT_EQ(missing.run(unknown, L"get value(person, \"x\")").kind, kind::feelNull);
  EXPECT_EQ(missing.error(), kErrorInvalidComponentName);
}

TEST(FeelBuiltinIds, AnIdWithoutAFunctionRecords255) {
  test::FeelBuiltinRun run;
  test::FeelAssembler code = run.code();
  code.number(1).call(1609, 1);
  run.run(code, L"unnamed(1)");
  EXPECT_EQ(run.error(), kErrorUnsupportedFeelFunction);
}

}  // namespace
