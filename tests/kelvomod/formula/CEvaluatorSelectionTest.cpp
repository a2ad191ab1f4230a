// Selections of collection rows: by a condition table (a collection
// subscript) and by a filter expression (opcode 34); and the conversion of
// FEEL results into texts for spreadsheet formulas.
#include "CompilerFixture.h"

#include "kelvomod/decision/tables/FilterExpression.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/ValueArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

using namespace kelvo;
using kelvo::test::CompilerFixture;

namespace {

// A collection of three items of type Product (Name, Price): ("Apple", 10),
// ("pear", 20), ("Plum", 30); and a variable cap = 25.
class SelectionTest : public ::testing::Test {
 protected:
  // Builds the collection once per test. The array is 3 by 2 with one column per component of
  // product, so the row count and the component count must change together with the loop below.
  SelectionTest() {
    product.isCollection = true;
    product.components.push_back(std::make_unique<TypeDef>(L"Name"));
    product.components.push_back(std::make_unique<TypeDef>(L"Price"));
    table = f.context.symbolTable->findOrInsert(L"products");
    Value& items = table->value;
    EXPECT_TRUE(items.makeArray(3, 2));
    const wchar_t* names[] = {L"Apple", L"pear", L"Plum"};
    for (std::int32_t r = 0; r < 3; ++r) {
      items.array->at(r, 0).setString(names[r]);
      items.array->at(r, 1).setNumber(10.0 * (r + 1));
    }
    // Links the rows to their type. A selection is expected to carry this same pointer over, which
    // the tests check on out.
    items.declaredType = &product;
    f.context.symbolTable->findOrInsert(L"cap")->value.setNumber(25);
  }
  // One condition: column, operator, comparison value, connector.
  struct Condition {
    // Zero-based column of the collection: 0 is Name, 1 is Price. It is a double because it is
    // stored with setNumber.
    double column;
    const wchar_t* op;
    // A text operand in single or double quotes is a literal; without quotes it names a variable,
    // as cap does.
    Value* operand;
    // Joins this condition to the one before it, so it is left blank on the first.
    const wchar_t* connector;
  };
  // The new Value is the last in held, and its reference stays good while more are added, because
  // a deque does not move its elements when it grows at the end.
  Value& number(double x) {
    return held.emplace_back(&f.context), held.back().setNumber(x), held.back();
  }
  Value& text(const wchar_t* t) {
    return held.emplace_back(&f.context), held.back().setString(t), held.back();
  }
  // Lays the conditions out as the table the subscript reads: one column per condition, with rows
  // 0 to 3 for column number, operator, operand and connector. The local table hides the fixture's
  // member of that name.
  Value& conditionsOf(const std::vector<Condition>& conditions) {
    Value& table = held.emplace_back(&f.context);
    EXPECT_TRUE(table.makeArray(4, static_cast<std::int32_t>(conditions.size())));
    for (std::size_t k = 0; k < conditions.size(); ++k) {
      const auto c = static_cast<std::int32_t>(k);
      table.array->at(0, c).setNumber(conditions[k].column);
      table.array->at(1, c).setString(conditions[k].op);
      table.array->at(2, c).assign(*conditions[k].operand);
      table.array->at(3, c).setString(conditions[k].connector);
    }
    return table;
  }
  // The collection subscript with the value popped.
  Value& subscriptBy(const Value& popped) {
    // The stack is emptied first so that the condition table is the only value there to pop. The
    // result goes to the shared out, so a caller must read it before the next selection overwrites
    // it.
    EvalStack& stack = f.context.evaluator->stack;
    stack.reset();
    stack.push(popped);
    f.context.evaluator->subscriptCollection(stack, *table, out);
    return out;
  }
  // The selection through filter expression h.
  Value& selectBy(double h) {
    // Here h is the number by which the evaluator finds the filter expression; the first one added
    // to a context answers to 1.
    EvalStack& stack = f.context.evaluator->stack;
    stack.reset();
    stack.pushNumber(h);
    f.context.evaluator->select(stack, table, out);
    return out;
  }
  // The kind is tested before the array is touched, so a selection that gives no array yields an
  // empty list.
  std::vector<std::wstring> namesOf(const Value& v) const {
    std::vector<std::wstring> names;
    for (std::int32_t r = 0; v.kind == kind::array && r < v.array->rows; ++r)
      names.push_back(v.array->at(r, 0).text);
    return names;
  }
  ErrorCode firstError() const { return f.context.errorCode; }

  CompilerFixture f;
  TypeDef product{L"Product"};
  Symbol* table = nullptr;
  // Owns the operands and condition tables until the test ends. It must stay a container with
  // stable element addresses, since Condition keeps plain pointers into it.
  std::deque<Value> held;
  Value out{&f.context};
};

using Names = std::vector<std::wstring>;

TEST_F(SelectionTest, ConditionsCompareNumbersTextsAndVariables) {
  struct Case {
    std::vector<Condition> conditions;
    Names kept;
  };
  // Worked over prices 10, 20, 30: "> 15" keeps 20 and 30, "<= cap" compares with 25 and keeps 10
  // and 20, and "< 15 or > 25" keeps 10 and 30. Text comparison ignores case, so 'PEAR' finds
  // pear. The text '10' does not equal the number 10, and the unknown operator "~" matches no row;
  // both give an empty selection and no error.
  const std::vector<Case> cases = {
      {{{1, L">", &number(15), L""}}, {L"pear", L"Plum"}},
      {{{1, L"<=", &text(L"cap"), L""}}, {L"Apple", L"pear"}},
      {{{0, L"=", &text(L"'PEAR'"), L""}}, {L"pear"}},
      {{{0, L"<>", &text(L"\"apple\""), L""}}, {L"pear", L"Plum"}},
      {{{0, L">", &text(L"'b'"), L""}}, {L"pear", L"Plum"}},
      {{{1, L">", &number(15), L""}, {0, L"=", &text(L"'plum'"), L"AND"}}, {L"Plum"}},
      {{{1, L"<", &number(15), L""}, {1, L">", &number(25), L"or"}}, {L"Apple", L"Plum"}},
      {{{1, L"=", &text(L"'10'"), L""}}, {}},
      {{{1, L"~", &number(10), L""}}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(namesOf(subscriptBy(conditionsOf(c.conditions))), c.kept);
    EXPECT_EQ(firstError(), kNoError);
  }
  subscriptBy(conditionsOf({{1, L">", &number(15), L""}}));
  EXPECT_EQ(out.declaredType, &product);
  EXPECT_EQ(out.array->columns, 2);
}

TEST_F(SelectionTest, AnUnknownVariableAndABadConnectorAreRefused) {
  // Without quotes, ceiling is looked up as a variable, and the fixture defines only products and
  // cap.
  subscriptBy(conditionsOf({{1, L">", &text(L"ceiling"), L""}}));
  EXPECT_EQ(firstError(), kErrorSelectionClause);
  // Cleared so that the code read next comes from the second subscript.
  f.context.clearError(-1);
  subscriptBy(conditionsOf({{1, L">", &number(1), L"whatever"}, {1, L"<", &number(2), L"nor"}}));
  EXPECT_EQ(firstError(), kErrorCollectionIndexMisused);
}

TEST_F(SelectionTest, AFilterKeepsWholeRowsOfATable) {
  Symbol* owner = f.context.symbolTable->findOrInsert(L"owner");
  FilterExpression& filter =
      addFilterExpression(f.context, L"products[1", &product, nullptr, owner);
  // The expression writes price where the type says Price; the filter's members carry lower-case
  // names, as the next check shows.
  ASSERT_TRUE(filter.setLanguage(L"excel", L"price > 25"));
  EXPECT_EQ(filter.members[0]->name, L"name");
  EXPECT_EQ(namesOf(selectBy(1)), (Names{L"Plum"}));
  ASSERT_EQ(out.kind, kind::array);
  EXPECT_EQ(out.declaredType, &product);
  EXPECT_EQ(out.array->columns, 2);
  ASSERT_TRUE(filter.setLanguage(L"Excel", L"price > 100"));
  // When no row passes, the result is an empty value and not an array of zero rows, and that is no
  // error.
  EXPECT_EQ(selectBy(1).kind, kind::empty);
  EXPECT_EQ(firstError(), kNoError);
  EXPECT_FALSE(filter.setLanguage(L"Python", L"price > 100"));
}

TEST_F(SelectionTest, AHandleNamingNoFilterIsRefused) {
  // The same number 1 works in the test above; here no filter was added to the context, so it
  // names nothing.
  selectBy(1);
  EXPECT_EQ(firstError(), kErrorCollectionIndexMisused);
}

TEST_F(SelectionTest, AFilterWithNoEvaluatorForItsLanguageIsMisuse) {
  Symbol* owner = f.context.symbolTable->findOrInsert(L"owner");
  FilterExpression& filter =
      addFilterExpression(f.context, L"products[1", &product, nullptr, owner);
  filter.setLanguage(L"Feel", L"price > 15");  // no FEEL runtime, no code
  Value result(&f.context);
  filter.evaluate(result);
  EXPECT_EQ(firstError(), kErrorFilterMisused);
  EXPECT_EQ(f.context.errorDetail->detail, L"");
}

class FeelResultTextTest : public ::testing::Test {
 protected:
  CompilerFixture f;
  Value in{&f.context};
  Value out{&f.context};
};

TEST_F(FeelResultTextTest, TemporalValuesBecomeIsoTexts) {
  // Day serials of the 1900 system: 45306 is 2024-01-15.
  struct Case {
    ValueKind kind;
    double number;
    std::wstring text;
  };
  // Fractions of a day give the time: 0.5 is 12 hours and 0.75 is 18. A years-and-months duration
  // counts months, 14 = 12 + 2. A days-and-time duration counts seconds, 90061 = 86400 + 3600 + 60
  // + 1.
  const std::vector<Case> cases = {
      {kind::feelDate, 45306, L"2024-01-15"},
      {kind::feelTime, 0.5, L"12:00:00"},
      {kind::feelDateTime, 45306.75, L"2024-01-15T18:00:00"},
      {kind::feelYearsMonths, 14, L"P1Y2M"},
      {kind::feelDaysTime, 90061, L"P1DT1H1M1S"},
  };
  for (const Case& c : cases) {
    // The kind is set after the number, because setNumber makes the value a plain number.
    in.setNumber(c.number);
    in.kind = c.kind;
    EXPECT_TRUE(f.context.evaluator->convertFeelResult(L"f", in, out));
    EXPECT_EQ(out.kind, kind::text);
    EXPECT_EQ(out.text, c.text);
  }
}

// Conversion goes element by element: the date turns into a text, while the plain 3 beside it
// stays a number and the array keeps its declared type.
TEST_F(FeelResultTextTest, ArraysKeepTheirShapeAndOtherValuesAreCopied) {
  TypeDef feelType(L"Dates");
  ASSERT_TRUE(in.makeArray(1, 2));
  in.array->at(0, 0).setNumber(45306);
  in.array->at(0, 0).kind = kind::feelDate;
  in.array->at(0, 1).setNumber(3);
  in.declaredType = &feelType;
  EXPECT_TRUE(f.context.evaluator->convertFeelResult(L"f", in, out));
  ASSERT_EQ(out.kind, kind::array);
  EXPECT_EQ(out.array->at(0, 0).text, L"2024-01-15");
  EXPECT_EQ(out.array->at(0, 1).number, 3);
  EXPECT_EQ(out.declaredType, &feelType);
}

TEST_F(FeelResultTextTest, ADateWithNoTextRecords252) {
  // NaN stands for no day, so no text can be made; the name passed as first argument becomes the
  // error's detail.
  in.setNumber(std::nan(""));
  in.kind = kind::feelDate;
  EXPECT_FALSE(f.context.evaluator->convertFeelResult(L"when", in, out));
  EXPECT_EQ(f.context.errorCode, kErrorBoxResultType);
  EXPECT_EQ(f.context.errorDetail->detail, L"when");
}

}  // namespace
