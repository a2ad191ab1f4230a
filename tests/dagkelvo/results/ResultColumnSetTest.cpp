/*
 * Checks a set of column names that yields each name once in sorted order, and an index that maps
 * table names to such sets. Equal names in two sets of one index are the same stored string, which
 * the tests prove by comparing addresses. A copied index must stand on its own storage, because
 * its source may be changed or destroyed. Tables are addressed by wide names but iterated as UTF-8
 * text.
 */
#include "dagkelvo/results/ResultColumnSet.h"
#include "dagkelvo/results/ResultIndex.h"
#include "platform/pellum/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace DAG::Kelvo {
namespace {

std::vector<std::wstring> namesOf(const ResultColumnSet& columns) {
  return std::vector<std::wstring>(columns.begin(), columns.end());
}

TEST(ResultColumnSet, YieldsEachNameOnceInSortedOrder) {
  struct Case {
    std::vector<std::wstring> inserted;
    std::vector<std::wstring> yielded;
  };
  const Case cases[] = {
      {{}, {}},
      {{L"finalValue"}, {L"finalValue"}},
      {{L"finalValue", L"finalValue"}, {L"finalValue"}},
      {{L"stdev", L"mean", L"stdev", L"max", L"mean"}, {L"max", L"mean", L"stdev"}},
      // Ordered as texts are, upper case before lower case.
      {{L"mean", L"Mean", L"percentile(0.9)", L"percentile(0.1)"},
       {L"Mean", L"mean", L"percentile(0.1)", L"percentile(0.9)"}},
      {{L"b", L"a", L"c", L"a", L"b"}, {L"a", L"b", L"c"}},
  };
  for (const Case& c : cases) {
    // A fresh pool for each case, declared before the set so that it is destroyed after it.
    ColumnNamePool pool;
    ResultColumnSet columns(pool);
    for (const std::wstring& name : c.inserted) columns.insert(name);
    EXPECT_EQ(namesOf(columns), c.yielded) << c.inserted.size();
    EXPECT_EQ(columns.size(), c.yielded.size());
    EXPECT_EQ(columns.empty(), c.yielded.empty());
  }
}

TEST(ResultColumnSet, SetsOfOneIndexShareTheirNames) {
  ResultIndex index;
  index[L"x"].insert(L"finalValue");
  // Joined at run time, so this argument is a different string from the one above and only the
  // index can make them one.
  index[L"y"].insert(std::wstring(L"final") + L"Value");
  index[L"y"].insert(L"mean");
  EXPECT_EQ(&*index[L"x"].begin(), &*index[L"y"].begin());
  EXPECT_EQ(namesOf(index[L"y"]), (std::vector<std::wstring>{L"finalValue", L"mean"}));
}

TEST(ResultIndex, ACopyHoldsTheSameTablesAndColumnsUnderItsOwnNames) {
  // Lives outside the block below, so that it is read after its source is gone.
  ResultIndex copy;
  {
    ResultIndex index;
    index[L"b"].insert(L"mean");
    index[L"b"].insert(L"finalValue");
    // A subscript alone creates the table, with no columns.
    index[L"a"];
    copy = index;
    // Comes after the copy and must not show up in it.
    index[L"a"].insert(L"trials");
  }
  std::vector<std::string> tables;
  for (const auto& [table, columns] : copy) tables.push_back(table);
  EXPECT_EQ(tables, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(copy[L"a"].empty());
  EXPECT_EQ(namesOf(copy[L"b"]), (std::vector<std::wstring>{L"finalValue", L"mean"}));
  copy[L"a"].insert(L"mean");
  // The second name of b is mean, after finalValue; the copy still shares names between its sets.
  EXPECT_EQ(&*copy[L"a"].begin(), &*(++copy[L"b"].begin()));
}

TEST(ResultIndex, TablesComeInTheOrderOfTheirWideNames) {
  const std::vector<std::wstring> names{L"z",      L"\u00e9x", L"Z.mean", L"\U0001F600",
                                        L"\uFF21", L"a.b",      L"\u03a9", L"a"};
  ResultIndex index;
  for (const std::wstring& name : names) index[name];
  // Sorted as wide text and only then encoded, because the two orders can differ: with 16-bit wide
  // characters U+1F600 begins with D83D and comes before U+FF21, while in UTF-8 it comes after.
  std::vector<std::wstring> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> expected;
  for (const std::wstring& name : sorted) expected.push_back(Vexaro::toUtf8(name));
  std::vector<std::string> tables;
  for (const auto& [table, columns] : index) tables.push_back(table);
  EXPECT_EQ(tables, expected);
  EXPECT_EQ(index.erase(L"\u03a9"), 1u);
  EXPECT_EQ(index.size(), names.size() - 1);
}

}  // namespace
}  // namespace DAG::Kelvo
