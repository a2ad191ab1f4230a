/*
 * Checks the questions that can be asked of a Value without changing it: which kinds it holds,
 * whether it contains an error, how its variable binding answers, and whether it equals another. A
 * scalar answers for itself, while an array answers through the elements inside its current shape,
 * leaving out those that remain in larger storage. The argument functions put the same questions
 * to a list of pointers, where null entries are allowed. Packed arrays must give the same answers
 * and still be packed afterwards.
 */
#include "kelvomod/runtime/ValuePredicates.h"

#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace kelvo;

namespace {

class ValuePredicatesTest : public ::testing::Test {
 protected:
  test::RuntimeValues values;
};

}  // namespace

TEST_F(ValuePredicatesTest, KindRangesOfTheNumericAndAnalysisForms) {
  for (ValueKind k = kind::empty; k <= kind::feelRange; ++k) {
    const Value& v = values.ofKind(k);
    // The numeric kinds form one unbroken run from 3 to 21, and the analysis forms 19 and 20 lie
    // inside it, so an analysis form is numeric too. Renumbering the kinds would break these range
    // tests.
    EXPECT_EQ(v.isNumericKind(), k >= 3 && k <= 21) << k;
    EXPECT_EQ(v.isAnalysisForm(), k == 19 || k == 20) << k;
  }
}

TEST_F(ValuePredicatesTest, ArraysAreSearchedOnlyWithinTheirShape) {
  Value& v = values.integerGrid(3, 3);
  // One text lies at (2, 2), which the 2 x 2 shape below cuts off, the other at (0, 1), which it
  // keeps.
  v.array->at(2, 2).setString(L"outside");
  v.array->at(0, 1).setString(L"inside");
  ASSERT_TRUE(v.makeArray(2, 2));  // keeps the 3 x 3 storage and its elements
  EXPECT_TRUE(v.hasKind(kind::text));
  EXPECT_EQ(v.countOfKind(kind::text), 1);
  // The shape holds 4 elements, 1 text and 3 integers; a count over the whole storage would find 7
  // integers.
  EXPECT_EQ(v.countOfKind(kind::integer), 3);
  // With the inner text gone only the one outside the shape is left in storage, and it must not be
  // found.
  v.array->at(0, 1).setInteger(1);
  EXPECT_FALSE(v.hasKind(kind::text));
  EXPECT_FALSE(v.hasKind(kind::array));  // the array itself is not an element
  EXPECT_TRUE(v.array->at(1, 1).makeArray(1, 1));
  EXPECT_TRUE(v.hasKind(kind::array));

  const Value& scalar = values.number(1);
  EXPECT_TRUE(scalar.hasKind(kind::number));
  EXPECT_EQ(scalar.countOfKind(kind::number), 1);
  EXPECT_EQ(scalar.countOfKind(kind::integer), 0);
}

TEST_F(ValuePredicatesTest, ArgumentsAreScannedInOrderAndArraysByRows) {
  Value& grid = values.integerGrid(2, 2);
  // By rows, #REF! at (0, 1) comes before #N/A at (1, 0).
  grid.array->at(0, 1).setError(errorvalue::ref);
  grid.array->at(1, 0).setError(errorvalue::na);
  // The null entry comes first, so each scan has to step over it before reaching a Value.
  const Value* arguments[] = {nullptr, &values.number(3), &values.error(errorvalue::value), &grid};
  // Code 0 asks for the first error of whatever code, here the scalar #VALUE! ahead of the grid. A
  // given code passes over the others, so #N/A is found behind both #VALUE! and #REF!.
  EXPECT_EQ(argumentsHaveErrorValue(4, arguments, 0), errorValueToNumber(errorvalue::value));
  EXPECT_EQ(argumentsHaveErrorValue(4, arguments, errorvalue::na),
            errorValueToNumber(errorvalue::na));
  EXPECT_EQ(argumentsHaveErrorValue(4, arguments, errorvalue::ref),
            errorValueToNumber(errorvalue::ref));
  EXPECT_EQ(argumentsHaveErrorValue(4, arguments, errorvalue::div0), 0);
  EXPECT_EQ(argumentsHaveErrorValue(2, arguments, 0), 0);  // only the first two arguments

  EXPECT_TRUE(argumentsHaveKind(4, arguments, kind::error));
  EXPECT_TRUE(argumentsHaveKind(4, arguments, kind::integer));  // an element of the array
  EXPECT_FALSE(argumentsHaveKind(4, arguments, kind::array));   // arrays are looked into
  EXPECT_FALSE(argumentsHaveKind(2, arguments, kind::error));
}

TEST_F(ValuePredicatesTest, ContainsErrorComparesTheCodes) {
  EXPECT_TRUE(values.error(errorvalue::na).containsError(errorvalue::na));
  EXPECT_FALSE(values.error(errorvalue::na).containsError(errorvalue::value));
  // The number is the same as that of #N/A, but the kind is not an error, so comparing the numbers
  // alone would be wrong.
  EXPECT_FALSE(values.number(errorValueToNumber(errorvalue::na)).containsError(errorvalue::na));
  Value& grid = values.integerGrid(2, 1);
  EXPECT_FALSE(grid.containsError(errorvalue::num));
  grid.array->at(1, 0).setError(errorvalue::num);
  EXPECT_TRUE(grid.containsError(errorvalue::num));
}

// A packed array answers every element predicate as the same numbers held
// in element Values do (within its shape), and stays packed: a reader that
// only asks about kinds does not pay for the element Values.
TEST_F(ValuePredicatesTest, APackedArrayAnswersAsItsElementsWithoutUnpacking) {
  Value& packed = values.make();
  Value& unpacked = values.make();
  ASSERT_TRUE(packed.makeNumberArray(3, 3));
  ASSERT_TRUE(unpacked.makeArray(3, 3));
  for (std::int32_t r = 0; r < 3; ++r)
    for (std::int32_t c = 0; c < 3; ++c) {
      packed.array->setNumberAt(r, c, r - c + 0.5);
      unpacked.array->at(r, c).setNumber(r - c + 0.5);
    }
  // Shrinking both leaves a third row in storage, so the packed search has to respect the shape as
  // well.
  ASSERT_TRUE(packed.makeArray(2, 3));  // keeps the packed 3 x 3 storage
  ASSERT_TRUE(unpacked.makeArray(2, 3));
  ASSERT_TRUE(packed.array->isPacked());

  // Each answer is returned as a double so that yes-or-no questions and counts fit one table.
  const struct {
    const char* question;
    std::function<double(const Value&)> ask;
  } questions[] = {
      {"hasKind number", [](const Value& v) { return v.hasKind(kind::number); }},
      {"hasKind integer", [](const Value& v) { return v.hasKind(kind::integer); }},
      {"countOfKind number", [](const Value& v) { return v.countOfKind(kind::number); }},
      {"countOfKind error", [](const Value& v) { return v.countOfKind(kind::error); }},
      {"containsError", [](const Value& v) { return v.containsError(errorvalue::num); }},
      {"hasBinding", [](const Value& v) { return v.hasBinding(1); }},
      {"argumentsHaveErrorValue",
       [](const Value& v) {
         const Value* arguments[] = {&v};
         return argumentsHaveErrorValue(1, arguments, 0);
       }},
      {"argumentsHaveKind number",
       [](const Value& v) {
         const Value* arguments[] = {&v};
         return argumentsHaveKind(1, arguments, kind::number);
       }},
  };
  for (const auto& q : questions) EXPECT_EQ(q.ask(packed), q.ask(unpacked)) << q.question;
  // Agreement alone could mean that both are wrong, so the count is also checked directly: 2 x 3 =
  // 6.
  EXPECT_EQ(packed.countOfKind(kind::number), 6);
  // Reading an element through at would have unpacked the array, so the predicates must read the
  // packed numbers instead.
  EXPECT_TRUE(packed.array->isPacked());
}

TEST_F(ValuePredicatesTest, BindingsAnswerByRoleAndClass) {
  UncertainVar decision;
  decision.classCode = 1;
  decision.role = 1;
  UncertainVar uncertain;
  uncertain.classCode = 2;
  uncertain.role = 2;
  Value& scalar = values.number(1);
  // Without a binding every answer is no, even for the number 0.
  EXPECT_FALSE(scalar.bindingRoleIs(0));
  EXPECT_FALSE(scalar.hasBinding(0));
  // The binding is a plain pointer to a variable owned elsewhere, here a local of the test; the
  // Value does not free it.
  scalar.binding = &decision;
  EXPECT_TRUE(scalar.bindingRoleIs(1));
  EXPECT_TRUE(scalar.isDecisionVariable());
  EXPECT_TRUE(scalar.hasBinding(1));
  EXPECT_FALSE(scalar.hasBinding(2));

  Value& grid = values.integerGrid(1, 2);
  grid.array->at(0, 1).binding = &uncertain;
  EXPECT_FALSE(grid.hasBinding(2));  // an unbound array: its elements do not count
  grid.binding = &decision;
  EXPECT_TRUE(grid.hasBinding(2));  // a bound array of another class: they do
  // The array's own binding counts as well as those of its elements.
  EXPECT_TRUE(grid.hasBinding(1));
  EXPECT_FALSE(grid.bindingRoleIs(1));  // arrays never answer for their binding
  EXPECT_FALSE(grid.isDecisionVariable());
}

TEST_F(ValuePredicatesTest, EqualsNeedsTheSameKindAndDatum) {
  // Equal numbers are not enough: integer 1 and number 1 differ in kind. NaN is unequal to itself,
  // as in ordinary comparison, and two FEEL dates made alike are not equal, although two empty
  // Values are.
  const struct {
    Value& a;
    Value& b;
    bool equal;
  } cases[] = {
      {values.text(L"Total"), values.text(L"tOTAL"), true},
      {values.text(L"\u00C9"), values.text(L"\u00E9"), false},  // only A to Z fold
      {values.integer(1), values.integer(1), true},
      {values.integer(1), values.number(1), false},
      {values.number(std::nan("")), values.number(std::nan("")), false},
      {values.error(errorvalue::na), values.error(errorvalue::na), true},
      {values.error(errorvalue::na), values.error(errorvalue::ref), false},
      {values.boolean(true), values.boolean(true), true},
      {values.ofKind(kind::empty), values.ofKind(kind::empty), true},
      {values.ofKind(kind::feelDate), values.ofKind(kind::feelDate), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.a.equals(c.b), c.equal) << "kinds " << c.a.kind << ", " << c.b.kind;
}
