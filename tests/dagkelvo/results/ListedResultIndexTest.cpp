#include "dagkelvo/results/ListedResultIndex.h"

#include <gtest/gtest.h>

#include <cwctype>

namespace DAG::Kelvo {
namespace {

// Whether an entry begins with the name, each character compared without
// regard to case: the scan the index stands for.
bool scanLists(const Vexaro::StringVector& list, const std::wstring& name) {
  for (const auto& entry : list) {
    if (entry.size() < name.size()) continue;
    bool begins = true;
    for (std::size_t i = 0; i < name.size() && begins; ++i)
      begins = std::towupper(entry[i]) == std::towupper(name[i]);
    if (begins) return true;
  }
  return false;
}

TEST(ListedResultIndex, AnEntryBeginningWithTheNameInAnyCaseListsIt) {
  struct Case {
    Vexaro::StringVector list;
    const wchar_t* name;
    bool listed;
  };
  const Case cases[] = {
      {{L"xy", L"z"}, L"x", true},
      {{L"xy", L"z"}, L"Z", true},
      {{L"xy", L"z"}, L"w", false},
      {{L"xy", L"z"}, L"xyz", false},
      {{L"x10.finalValue"}, L"X1", true},
      {{L"x1", L"x3"}, L"x2", false},
      {{L"b", L"AB", L"a"}, L"ab", true},
      {{L"b", L"AB", L"a"}, L"abc", false},
      {{L"Plan.chairs.finalValue", L"Plan.tables.slackValue"}, L"plan.TABLES", true},
      {{L"a"}, L"", true},
      {{}, L"", false},
      {{}, L"a", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListedResultIndex(&c.list).lists(c.name), c.listed) << c.name;
    EXPECT_EQ(scanLists(c.list, c.name), c.listed) << c.name;
  }
  EXPECT_TRUE(ListedResultIndex(nullptr).lists(L"anything"));
}

// The outputs of a stage against the bindings of its children: thousands
// of each, answered as the scan answers them.
TEST(ListedResultIndex, ALongListAnswersAsTheScan) {
  Vexaro::StringVector list;
  for (int i = 0; i < 3000; i += 3) list.push_back(L"X" + std::to_wstring(i) + L".finalValue");
  const ListedResultIndex index(&list);
  int listed = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::wstring name = L"x" + std::to_wstring(i);
    EXPECT_EQ(index.lists(name), scanLists(list, name)) << name;
    listed += index.lists(name);
  }
  // Every third name, and the names that begin others ("x1" begins "x12").
  EXPECT_GT(listed, 1000);
}

}  // namespace
}  // namespace DAG::Kelvo
