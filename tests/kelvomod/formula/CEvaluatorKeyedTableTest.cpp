#include "CompilerFixture.h"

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
  KeyedTableTest() {
    regions.setElementNames({L"North", L"South", L"East"});
    years.elementNumbers = {2020, 2021};
    years.count = 2;
    EXPECT_TRUE(table.value.makeArray(3, 2));
    for (std::int32_t r = 0; r < 3; ++r)
      for (std::int32_t c = 0; c < 2; ++c)
        table.value.array->at(r, c).setNumber(10 * (r + 1) + c + 1);
  }
  void keyBy(IndexSet* rows, IndexSet* columns) {
    ASSERT_TRUE(index.bindRowColumn(&f.context, rows, columns));
    table.value.array->tableCube = &index;
  }
  // The subscript with the keys pushed in order (row, then column).
  Value& lookup(const std::vector<Value*>& keys) {
    EvalStack& stack = f.context.evaluator->stack;
    stack.reset();
    for (Value* key : keys) stack.push(*key);
    f.context.evaluator->subscript(stack, &table, out);
    return out;
  }
  Value& text(const wchar_t* t) {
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
    for (std::int32_t r = 0; v.kind == kind::array && r < v.array->rows; ++r)
      for (std::int32_t c = 0; c < v.array->columns; ++c) all.push_back(v.array->at(r, c).number);
    return all;
  }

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
  EXPECT_EQ(numbers(lookup({&text(L"west"), &missing()})),
            (std::vector<double>{11, 12, 21, 22, 31, 32}));
  EXPECT_EQ(f.firstError(), kNoError);
}

TEST_F(KeyedTableTest, WithoutARowMapAnIntegerNamesTheRow) {
  keyBy(nullptr, &years);
  EXPECT_TRUE(test::holdsNumber(&lookup({&integer(2), &number(2020)}), 21));
  EXPECT_EQ(numbers(lookup({&number(2.5), &number(2021)})), (std::vector<double>{12, 22, 32}));
  lookup({&integer(4), &number(2020)});
  EXPECT_EQ(f.firstError(), kErrorIndexMisused);
}

TEST_F(KeyedTableTest, ATableWithoutKeyMapsOrDimensionsIsInconsistent) {
  table.value.array->tableCube = &index;
  lookup({&integer(1)});
  EXPECT_EQ(f.firstError(), kErrorInconsistentTable);
}

}  // namespace
