#include "kelvomod/formula/ConstantSymbol.h"

#include "kelvomod/runtime/Opcode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "tests/kelvomod/formula/CompilerFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::CompilerFixture;

// The operands of the constant pushes (numbers and arrays) in the code of
// the text, in order.
std::vector<std::int32_t> constantOperands(CompilerFixture& f, const std::wstring& text) {
  std::vector<std::int32_t> ids;
  for (const test::Ins& i : f.codeOf(text))
    if (i.op == OpNumber || i.op == OpArray) ids.push_back(i.operand);
  return ids;
}

// Constants whose "%g" text (or cut array text) is the same must keep
// their own values.
TEST(ConstantSymbolTest, NearbyNumbersKeepTheirOwnValues) {
  struct Case {
    const wchar_t* formula;
    double expected;
  };
  const Case cases[] = {
      {L"=1.0000001-1.0000002", 1.0000001 - 1.0000002},
      {L"=123456789012-123456789013", -1},
      {L"=1234567-1234568", -1},  // integers of seven digits share their "%g" text too
      {L"=0.30000000000000004-0.3", 0.30000000000000004 - 0.3},
      {L"=1.00000000000001-1", 1.00000000000001 - 1},
  };
  for (const Case& c : cases) {
    CompilerFixture f;
    const Value& v = f.evaluate(c.formula);
    EXPECT_EQ(f.firstError(), kNoError) << c.formula;
    EXPECT_EQ(v.number, c.expected) << c.formula;
  }
}

TEST(ConstantSymbolTest, ArraysDifferByShapeKindAndEveryElement) {
  struct Case {
    const wchar_t* formula;
    std::int32_t rows;
    std::int32_t columns;
    std::vector<double> elements;  // row by row
  };
  const Case cases[] = {
      {L"={12}+{1,2}", 1, 2, {13, 14}},
      {L"={1,2}+{1;2}", 2, 2, {2, 3, 3, 4}},
      {L"={1,2;3,4}+{1,2,3,4}", 2, 2, {2, 4, 4, 6}},
      {L"={1.0000001}-{1.0000002}", 1, 1, {1.0000001 - 1.0000002}},
      {L"={TRUE}+{1}", 1, 1, {2}},
  };
  for (const Case& c : cases) {
    CompilerFixture f;
    const Value& v = f.evaluate(c.formula);
    ASSERT_EQ(v.kind, kind::array) << c.formula;
    ASSERT_EQ(v.array->rows, c.rows) << c.formula;
    ASSERT_EQ(v.array->columns, c.columns) << c.formula;
    for (std::int32_t r = 0; r < c.rows; ++r)
      for (std::int32_t k = 0; k < c.columns; ++k)
        EXPECT_EQ(v.array->at(r, k).number, c.elements[static_cast<std::size_t>(r * c.columns + k)])
            << c.formula << " element " << r << "," << k;
  }

  CompilerFixture f;
  const Value& text = f.evaluate(L"={TRUE}&{1}");
  ASSERT_EQ(text.kind, kind::array);
  EXPECT_EQ(text.array->at(0, 0).text, L"TRUE1");
}

TEST(ConstantSymbolTest, LongArraysDifferingInTheirLastElementStayApart) {
  // Their texts are cut near 256 characters, well before the last element.
  std::wstring first = L"{";
  std::wstring second = L"{";
  for (int i = 1; i <= 300; ++i) {
    first += std::to_wstring(i) + (i < 300 ? L"," : L"}");
    second += std::to_wstring(i == 300 ? 301 : i) + (i < 300 ? L"," : L"}");
  }
  CompilerFixture f;
  const Value& v = f.evaluate(L"=" + first + L"-" + second);
  ASSERT_EQ(v.kind, kind::array);
  ASSERT_EQ(v.array->columns, 300);
  EXPECT_EQ(v.array->at(0, 298).number, 0);
  EXPECT_EQ(v.array->at(0, 299).number, -1);
}

TEST(ConstantSymbolTest, OneConstantUsedAgainSharesItsSymbol) {
  CompilerFixture f;
  const std::vector<std::int32_t> numbers = constantOperands(f, L"=1.5+1.5*1.5-1.5");
  ASSERT_EQ(numbers.size(), 4u);
  for (std::int32_t id : numbers) EXPECT_EQ(id, f.id(L"1.5"));
  // Across formulas too, and for arrays.
  EXPECT_EQ(constantOperands(f, L"=1.5")[0], f.id(L"1.5"));
  const std::vector<std::int32_t> arrays = constantOperands(f, L"={1,2}+{1,2}");
  ASSERT_EQ(arrays.size(), 2u);
  EXPECT_EQ(arrays[0], arrays[1]);
  // Named by the array's text: "ar_" and the texts of its elements.
  EXPECT_EQ(arrays[0], f.id(L"ar_12"));
}

TEST(ConstantSymbolTest, TheFirstConstantKeepsThePlainNameAndLaterOnesANumberedOne) {
  CompilerFixture f;
  const std::vector<std::int32_t> ids =
      constantOperands(f, L"=1.0000001+1.0000002+1.0000003+1.0000002");
  ASSERT_EQ(ids.size(), 4u);
  EXPECT_EQ(ids[0], f.id(L"1"));
  EXPECT_EQ(ids[1], f.id(L"1#2"));
  EXPECT_EQ(ids[2], f.id(L"1#3"));
  EXPECT_EQ(ids[3], ids[1]);
}

TEST(ConstantSymbolTest, AnIntegerAndARealOfOneValueAreTwoConstants) {
  CompilerFixture f;
  const std::vector<std::int32_t> ids = constantOperands(f, L"=1+1.0");
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(f.context.symbolTable->find(L"1")->value.kind, kind::integer);
  EXPECT_EQ(f.context.symbolTable->find(L"1#2")->value.kind, kind::number);
}

TEST(ConstantSymbolTest, SameConstantComparesKindAndExactDatum) {
  Context context;
  Value a(&context);
  Value b(&context);
  // Whether a and b, each set by its own setter, are the same constant.
  auto same = [&](auto setA, auto setB) {
    setA(a);
    setB(b);
    return isSameConstant(a, b);
  };
  auto integer = [](std::int32_t n) { return [n](Value& v) { v.setInteger(n); }; };
  auto number = [](double x) { return [x](Value& v) { v.setNumber(x); }; };
  auto text = [](const wchar_t* t) { return [t](Value& v) { v.setString(t); }; };
  EXPECT_TRUE(same(integer(3), integer(3)));
  EXPECT_FALSE(same(integer(3), number(3)));
  EXPECT_FALSE(same(number(0.0), number(-0.0)));
  EXPECT_FALSE(same(number(0.1), number(0.30000000000000004 - 0.2)));
  EXPECT_TRUE(same(text(L"a"), text(L"a")));
  EXPECT_FALSE(same(text(L"A"), text(L"a")));
}

// The remembered symbols give what a search of the table gives: the plain
// symbol while it holds the constant, a numbered one once another constant
// took the plain name, a use mark on every find, and nothing of a table
// emptied since or of another table.
TEST(ConstantSymbolTest, RememberedSymbolsStayTheTablesOwn) {
  Context context;
  SymbolTable table(&context);
  ConstantSymbols constants;
  Value one(&context);
  one.setInteger(1);
  Value real(&context);
  real.setNumber(1);

  Symbol* plain = constants.find(table, L"1", one);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain, table.find(L"1"));
  plain->flags |= symbolflag::trackUse;
  EXPECT_EQ(constants.find(table, L"1", one), plain);
  EXPECT_TRUE(plain->flags & symbolflag::used);

  Symbol* numbered = constants.find(table, L"1", real);
  ASSERT_NE(numbered, nullptr);
  EXPECT_EQ(numbered, table.find(L"1#2"));
  numbered->flags |= symbolflag::trackUse;
  EXPECT_EQ(constants.find(table, L"1", real), numbered);
  EXPECT_TRUE(numbered->flags & symbolflag::used);
  EXPECT_EQ(constants.find(table, L"1", one), plain);
  // The plain symbol given another constant behind the remembered one's back.
  plain->value.setNumber(1);
  EXPECT_EQ(constants.find(table, L"1", real), plain);
  Symbol* third = constants.find(table, L"1", one);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third, table.find(L"1#3"));

  table.reset();
  Symbol* again = constants.find(table, L"1", one);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again, table.find(L"1"));
  EXPECT_EQ(again->value.kind, kind::integer);
  Symbol* numberedAgain = constants.find(table, L"1", real);
  ASSERT_NE(numberedAgain, nullptr);
  EXPECT_EQ(numberedAgain, table.find(L"1#2"));
  EXPECT_EQ(numberedAgain->value.kind, kind::number);

  SymbolTable other(&context);
  Symbol* elsewhere = constants.find(other, L"1", one);
  ASSERT_NE(elsewhere, nullptr);
  EXPECT_EQ(elsewhere, other.find(L"1"));
  EXPECT_EQ(constants.find(table, L"1", one), again);
}

// A table emptied and filled again with more names than it had, or a table
// made where another one was, holds none of the remembered symbols.
TEST(ConstantSymbolTest, NothingIsRememberedAcrossAnEmptiedOrReplacedTable) {
  Context context;
  Value one(&context);
  one.setInteger(1);
  ConstantSymbols constants;
  std::optional<SymbolTable> table(std::in_place, &context);
  const auto fill = [&](int names) {
    for (int i = 0; i < names; ++i)
      ASSERT_NE(table->findOrInsert(L"n" + std::to_wstring(i)), nullptr);
  };
  fill(600);
  ASSERT_NE(constants.find(*table, L"1", one), nullptr);

  table->clear();
  fill(700);
  Symbol* afterClear = constants.find(*table, L"1", one);
  ASSERT_NE(afterClear, nullptr);
  EXPECT_EQ(afterClear, table->find(L"1"));
  EXPECT_EQ(afterClear->value.kind, kind::integer);

  table.reset();
  table.emplace(&context);
  fill(800);
  Symbol* inItsPlace = constants.find(*table, L"1", one);
  ASSERT_NE(inItsPlace, nullptr);
  EXPECT_EQ(inItsPlace, table->find(L"1"));
  EXPECT_EQ(inItsPlace->value.kind, kind::integer);
}

// A cell's number gets the symbol that its shortest text gives it, the
// same when met again, beside a literal of that text and across a table
// emptied in between.
TEST(ConstantSymbolTest, ACellNumberHasTheSymbolOfItsShortestText) {
  Context context;
  SymbolTable table(&context);
  ConstantSymbols constants;
  const auto valueOf = [&](double x) {
    auto v = std::make_unique<Value>(&context);
    v->setNumber(x);
    return v;
  };
  Value literalOne(&context);
  literalOne.setInteger(1);
  Symbol* literal = constants.find(table, L"1", literalOne);
  ASSERT_NE(literal, nullptr);
  struct Case {
    double number;
    const wchar_t* name;
  };
  const Case cases[] = {{0.1, L"0.1"}, {1, L"1#2"}, {-2.5e-300, L"-2.5e-300"},
                        {0.30000000000000004, L"0.30000000000000004"}, {-0.0, L"-0"}};
  for (const Case& c : cases) {
    const std::unique_ptr<Value> held = valueOf(c.number);
    const Value& number = *held;
    Symbol* first = constants.findCellNumber(table, number);
    ASSERT_NE(first, nullptr) << c.name;
    EXPECT_EQ(first, table.find(c.name)) << c.name;
    EXPECT_TRUE(isSameConstant(first->value, number)) << c.name;
    EXPECT_EQ(constants.findCellNumber(table, number), first) << c.name;
  }
  EXPECT_EQ(constants.find(table, L"1", literalOne), literal);
  EXPECT_EQ(literal->value.kind, kind::integer);

  table.clear();
  Symbol* again = constants.findCellNumber(table, *valueOf(0.1));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again, table.find(L"0.1"));
}

}  // namespace
}  // namespace kelvo
