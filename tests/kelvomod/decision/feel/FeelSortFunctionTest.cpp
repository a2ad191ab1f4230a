/*
 * Runs the sort built-in on a small table and checks the row order, the declared type and the
 * refusals. sortRows pushes the table, lets the case push a column and an order, and makes the
 * call; the count it is given must include the table itself. Rows are ordered by the text of their
 * key, so numbers do not sort by size.
 */
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FeelBuiltinRun.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace kelvo;

namespace {

constexpr std::int32_t kSortId = 1680;

// The table of rows (n, word): (9, nine), (10, ten), (2, two), with the
// component names n and word.
struct NumberWords {
  explicit NumberWords(test::FeelBuiltinRun& run) {
    for (const wchar_t* name : {L"n", L"word"})
      type.components.push_back(std::make_unique<TypeDef>(name));
    // The components describe a single row; the flag marks the value as a list of such rows.
    type.isCollection = true;
    Value& v = run.variable(L"rows");
    v.makeArray(3, 2);
    const std::pair<double, const wchar_t*> rows[] = {{9, L"nine"}, {10, L"ten"}, {2, L"two"}};
    for (std::int32_t r = 0; r < 3; ++r) {
      v.array->at(r, 0).setNumber(rows[r].first);
      v.array->at(r, 1).setString(rows[r].second);
    }
    // The variable points at the type in this object, so the table must outlive the run and the
    // results compared with it.
    v.declaredType = &type;
  }
  TypeDef type{L"numberWords"};
};

// The number in the first column identifies a row, so the order can be read from it whichever
// column was sorted. A value that is no array gives an empty vector.
std::vector<double> firstColumn(const Value& v) {
  std::vector<double> numbers;
  if (v.kind != kind::array) return numbers;
  for (std::int32_t r = 0; r < v.array->rows; ++r) numbers.push_back(v.array->at(r, 0).number);
  return numbers;
}

// sort(rows, ...) with the further arguments pushed by push.
template <class Push>
Value& sortRows(test::FeelBuiltinRun& run, std::int32_t count, Push push) {
  test::FeelAssembler code = run.code();
  code.variable(L"rows");
  push(code);
  code.call(kSortId, count);
  return run.run(code, L"sort(rows)");
}

TEST(FeelSort, OrdersRowsByTheTextsOfTheirKeys) {
  // Descending order turns 10, 2, 9 into 9, 2, 10. WORD matches the component word despite its
  // case and sorts nine, ten, two. The position 2.7 loses its fraction and means column 2, with
  // the same outcome.
  const struct {
    const char* what;
    std::int32_t count;
    void (*push)(test::FeelAssembler&);
    std::vector<double> expected;
  } cases[] = {
      {"column 1 by default: 10 before 2 before 9", 1, [](test::FeelAssembler&) {}, {10, 2, 9}},
      {"descending", 3, [](test::FeelAssembler& c) { c.number(1).number(-1); }, {9, 2, 10}},
      {"by component name", 2, [](test::FeelAssembler& c) { c.text(L"WORD"); }, {9, 10, 2}},
      {"by position", 2, [](test::FeelAssembler& c) { c.number(2.7); }, {9, 10, 2}},
  };
  for (const auto& c : cases) {
    test::FeelBuiltinRun run;
    NumberWords table(run);
    const Value& sorted = sortRows(run, c.count, c.push);
    EXPECT_EQ(firstColumn(sorted), c.expected) << c.what;
    EXPECT_EQ(sorted.declaredType, &table.type) << c.what;
    EXPECT_EQ(run.error(), kNoError) << c.what;
  }
}

TEST(FeelSort, ColumnsAndOrdersThatDoNotFitRecord269) {
  // Columns count from 1, so 0 and 3 both miss a table of two, as does 1e12. An unknown name has a
  // detail of its own, and an order other than 1 or -1 is refused even with a valid column.
  const struct {
    std::int32_t count;
    void (*push)(test::FeelAssembler&);
    const wchar_t* detail;
  } cases[] = {
      {2, [](test::FeelAssembler& c) { c.number(0); }, L"col argument out of range"},
      {2, [](test::FeelAssembler& c) { c.number(3); }, L"col argument out of range"},
      {2, [](test::FeelAssembler& c) { c.number(1e12); }, L"col argument out of range"},
      {2, [](test::FeelAssembler& c) { c.text(L"size"); }, L"col argument"},
      {3, [](test::FeelAssembler& c) { c.number(1).number(2); }, L"order argument is 1 or -1"},
      {3, [](test::FeelAssembler& c) { c.number(1).text(L"up"); }, L"order argument is 1 or -1"},
  };
  for (const auto& c : cases) {
    test::FeelBuiltinRun run;
    NumberWords table(run);
    EXPECT_EQ(sortRows(run, c.count, c.push).kind, kind::feelNull) << c.detail;
    EXPECT_EQ(run.error(), kErrorSortFunction) << c.detail;
    EXPECT_EQ(run.errorDetail(), c.detail);
  }
}

TEST(FeelSort, AValueThatIsNoListIsReturnedUnchanged) {
  test::FeelBuiltinRun run;
  test::FeelAssembler code = run.code();
  // The single text argument comes back with its kind and content, not as the null that unfit
  // column or order arguments give.
  code.text(L"abc").call(kSortId, 1);
  const Value& same = run.run(code, L"sort(\"abc\")");
  EXPECT_EQ(same.kind, kind::text);
  EXPECT_EQ(same.text, L"abc");
}

}  // namespace
