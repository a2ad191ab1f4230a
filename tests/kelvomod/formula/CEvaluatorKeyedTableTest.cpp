/*
 * Exercises the evaluator's subscript on tables whose elements are found by key and not by
 * position. One fixture keys rows and columns through index sets; the other builds its index from
 * records over two dimensions. In both, the table symbol's array points to a TableIndex through
 * tableCube, lookup pushes the keys on the evaluator's stack in order, and subscript writes its
 * result to the shared out value. Errors are read from the compiler fixture afterwards.
 */
#include "CompilerFixture.h"

#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/IndexSet.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using namespace kelvo;
using kelvo::test::CompilerFixture;

namespace {

// A 3 x 2 table keyed by regions (rows) and years (columns); element (r, c)
// holds 10 * (r + 1) + c + 1.
class KeyedTableTest : public ::testing::Test {
 protected:
  // The numbers encode their position: North holds 11 and 12, South 21 and 22, East 31 and 32, so
  // a wrong row or column can be read off the result.
  KeyedTableTest() {
    regions.setElementNames({L"North", L"South", L"East"});
    years.elementNumbers = {2020, 2021};
    // The numbers are assigned directly to the member, so the count has to be set to match by
    // hand.
    years.count = 2;
    EXPECT_TRUE(table.value.makeArray(3, 2));
    for (std::int32_t r = 0; r < 3; ++r)
      for (std::int32_t c = 0; c < 2; ++c)
        table.value.array->at(r, c).setNumber(10 * (r + 1) + c + 1);
  }
  void keyBy(IndexSet* rows, IndexSet* columns) {
    ASSERT_TRUE(index.bindRowColumn(&f.context, rows, columns));
    // The array finds its keys only through this pointer. Without it there would be nothing to
    // resolve a key against.
    table.value.array->tableCube = &index;
  }
  // The subscript with the keys pushed in order (row, then column).
  Value& lookup(const std::vector<Value*>& keys) {
    EvalStack& stack = f.context.evaluator->stack;
    // Clears whatever an earlier lookup left, so that the stack holds exactly the keys of this
    // call.
    stack.reset();
    for (Value* key : keys) stack.push(*key);
    f.context.evaluator->subscript(stack, &table, out);
    // Every lookup writes to the same out value, so a result must be read before the next call
    // replaces it.
    return out;
  }
  Value& text(const wchar_t* t) {
    // held is a deque because adding at its end leaves references to earlier elements valid. One
    // lookup takes pointers to several of these values at once, and a growing vector could move
    // them.
    return held.emplace_back(&f.context), held.back().setString(t), held.back();
  }
  Value& number(double x) {
    return held.emplace_back(&f.context), held.back().setNumber(x), held.back();
  }
  Value& integer(std::int32_t i) {
    return held.emplace_back(&f.context), held.back().setInteger(i), held.back();
  }
  Value& missing() {
    held.emplace_back(&f.context).kind = kind::missing;
    return held.back();
  }
  std::vector<double> numbers(const Value& v) const {
    std::vector<double> all;
    // A result that is not an array gives an empty list, so a lookup that returned a single number
    // fails the comparison without touching the array pointer.
    for (std::int32_t r = 0; v.kind == kind::array && r < v.array->rows; ++r)
      for (std::int32_t c = 0; c < v.array->columns; ++c) all.push_back(v.array->at(r, c).number);
    return all;
  }

  // Members are destroyed in reverse order, so f goes last: out and the held values point to its
  // context.
  CompilerFixture f;
  IndexSet regions{L"regions", 0, 0, 0};
  IndexSet years{L"years", 0, 0, 0};
  TableIndex index;
  Symbol table{L"tbl"};
  Value out{&f.context};
  std::deque<Value> held;
};

TEST_F(KeyedTableTest, KeysSelectAnElementARowOrAColumn) {
  keyBy(&regions, &years);
  EXPECT_TRUE(test::holdsNumber(&lookup({&text(L"south"), &number(2021)}), 22));
  EXPECT_TRUE(
      test::holdsNumber(&lookup({&text(L"EAST"), &integer(1)}), 31));  // 1 is no year: the first
  EXPECT_EQ(numbers(lookup({&missing(), &number(2020)})), (std::vector<double>{11, 21, 31}));
  EXPECT_EQ(numbers(lookup({&text(L"north"), &missing()})), (std::vector<double>{11, 12}));
  // An unknown row name acts like an omitted one. With the column omitted as well, the whole table
  // comes back row by row.
  EXPECT_EQ(numbers(lookup({&text(L"west"), &missing()})),
            (std::vector<double>{11, 12, 21, 22, 31, 32}));
  EXPECT_EQ(f.firstError(), kNoError);
}

TEST_F(KeyedTableTest, WithoutARowMapAnIntegerNamesTheRow) {
  keyBy(nullptr, &years);
  EXPECT_TRUE(test::holdsNumber(&lookup({&integer(2), &number(2020)}), 21));
  // 2.5 names no row, so the row counts as omitted and the whole 2021 column is returned without
  // an error.
  EXPECT_EQ(numbers(lookup({&number(2.5), &number(2021)})), (std::vector<double>{12, 22, 32}));
  // Row 4 is past the last of the three rows, which is an error and not an omission.
  lookup({&integer(4), &number(2020)});
  EXPECT_EQ(f.firstError(), kErrorIndexMisused);
}

TEST_F(KeyedTableTest, ATableWithoutKeyMapsOrDimensionsIsInconsistent) {
  // The index is attached but never bound or built, so it has nothing to look keys up in.
  table.value.array->tableCube = &index;
  lookup({&integer(1)});
  EXPECT_EQ(f.firstError(), kErrorInconsistentTable);
}

// A table over the dimensions colour (red, blue) and size (a range 1..3),
// one value per row: the value at (colour c, size s) is 10 * (c + 1) + s,
// and (blue, 3) has no record.
class DimensionTableTest : public ::testing::Test {
 protected:
  DimensionTableTest() {
    colour.setElementNames({L"red", L"blue"});
    size.setRange(1, 3);
    EXPECT_TRUE(table.value.makeArray(6, 2));
    // Header row, then the records.
    table.value.array->at(0, 0).setString(L"colour");
    table.value.array->at(0, 1).setString(L"size");
    const wchar_t* colours[] = {L"red", L"blue"};
    for (std::int32_t c = 0; c < 2; ++c)
      for (std::int32_t s = 1; s <= 3; ++s) {
        // Leaving out (blue, 3) is also what makes six rows enough: one header and five records.
        // By the formula below it would land on row 6, one past the end.
        if (c == 1 && s == 3) continue;
        const std::int32_t r = 1 + c * 3 + (s - 1);
        table.value.array->at(r, 0).setString(colours[c]);
        table.value.array->at(r, 1).setString(std::to_wstring(s));
      }
    // The index must be built while column 0 still holds the colour names, because the loop below
    // overwrites them with the values. Row 5, for (blue, 2), then gets 10 * (4 / 3 + 1) + 4 % 3 +
    // 1 = 22.
    EXPECT_TRUE(index.buildFromRecords(&f.context, {&colour, &size}, *table.value.array, nullptr));
    // Each record's value in element 0 of its row.
    for (std::int32_t r = 1; r < 6; ++r)
      table.value.array->at(r, 0).setNumber(10 * ((r - 1) / 3 + 1) + (r - 1) % 3 + 1);
    table.value.array->tableCube = &index;
  }
  // A key as the subscript pushes it.
  struct Key {
    ValueKind kind;
    const wchar_t* text = nullptr;
    double number = 0;
  };
  static Key name(const wchar_t* t) { return {kind::text, t}; }
  static Key value(double x) { return {kind::number, nullptr, x}; }
  static Key whole(std::int32_t i) { return {kind::integer, nullptr, static_cast<double>(i)}; }
  static Key omitted() { return {kind::missing}; }

  Value& lookup(const std::vector<Key>& keys) {
    EvalStack& stack = f.context.evaluator->stack;
    stack.reset();
    for (const Key& k : keys) {
      Value& v = held.emplace_back(&f.context);
      if (k.kind == kind::text) v.setString(k.text);
      else if (k.kind == kind::integer) v.setInteger(static_cast<std::int32_t>(k.number));
      else if (k.kind == kind::number) v.setNumber(k.number);
      else v.kind = k.kind;
      stack.push(v);
    }
    f.context.evaluator->subscript(stack, &table, out);
    return out;
  }

  CompilerFixture f;
  Dimension colour{1, 0, 2, L"colour"};
  Dimension size{2, 0, 3, L"size"};
  TableIndex index;
  Symbol table{L"tbl"};
  Value out{&f.context};
  std::deque<Value> held;
};

TEST_F(DimensionTableTest, KeysNameAnElementOfEveryDimension) {
  struct Case {
    std::vector<Key> keys;
    double expected;
  };
  const Case cases[] = {
      {{name(L"BLUE"), value(2)}, 22},   // a name, an element value
      {{name(L"red"), whole(3)}, 13},    // an integer that is an element value
      {{whole(2), value(1)}, 21},        // a named dimension: the integer is the position
      {{name(L"blue"), value(3)}, 0},    // a combination without a record
  };
  for (const Case& c : cases) {
    const Value& v = lookup(c.keys);
    // The kind may be either number or integer, so the check is on the amount; a missing
    // combination must give a numeric 0 and not an empty or error value.
    EXPECT_TRUE(v.kind == kind::number || v.kind == kind::integer) << c.expected;
    EXPECT_EQ(v.number, c.expected);
  }
  EXPECT_EQ(f.firstError(), kNoError);
}

TEST_F(DimensionTableTest, UnnamedDimensionsGiveAColumnOfEveryCombination) {
  const auto column = [](const Value& v) {
    std::vector<double> all;
    for (std::int32_t r = 0; v.kind == kind::array && r < v.array->rows; ++r)
      all.push_back(v.array->at(r, 0).number);
    return all;
  };
  EXPECT_EQ(column(lookup({name(L"red"), omitted()})), (std::vector<double>{11, 12, 13}));
  // green is no colour, so that dimension counts as omitted: size 2 is taken for red and for blue,
  // giving 12 and 22.
  EXPECT_EQ(column(lookup({name(L"green"), value(2)})), (std::vector<double>{12, 22}));
  // Every key omitted: all values, the last dimension fastest, 0 where none.
  EXPECT_EQ(column(lookup({omitted(), omitted()})), (std::vector<double>{11, 12, 13, 21, 22, 0}));
  EXPECT_EQ(f.firstError(), kNoError);
}

}  // namespace
