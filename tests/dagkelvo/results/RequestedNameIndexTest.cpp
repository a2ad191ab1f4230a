// The indexed list of results answers as a scan of the list does: the
// first matching entry in list order, names compared without regard to
// case, and every entry of a long list found by its own name.

#include "dagkelvo/results/RequestedNameIndex.h"

#include <gtest/gtest.h>

#include <string>

namespace DAG::Kelvo {
namespace {

TEST(RequestedNameIndex, TheFirstMatchingEntryOfEachFormCounts) {
  const Vexaro::StringVector list{L"Sheet2!$A$1.finalValue",
                                  L"a1[2]",
                                  L"A1.trials",
                                  L"x.mean",
                                  L"X.trials",
                                  L"x",
                                  L"x.a.b",
                                  L"x.percentile(0.9)",
                                  L"x.meanci(0.95).a",
                                  L"X"};
  const RequestedNameIndex index(&list);
  // A head beats an index form and an address form later in the list.
  EXPECT_EQ(index.resolve(L"a1"), L"A1");
  EXPECT_EQ(index.resolve(L"Sheet9!A1"), L"Sheet2!$A$1");
  EXPECT_EQ(index.resolve(L"SHEET2!$A$1"), L"Sheet2!$A$1");
  EXPECT_EQ(index.resolve(L"X"), L"x");
  EXPECT_EQ(index.resolve(L"b"), L"");
  EXPECT_EQ(index.findFirstMapped(NameSet{L"none", L"Sheet1!$A$1", L"x"}), L"Sheet2!$A$1");
  // The numbers of a statistic call do not cut its entry.
  EXPECT_EQ(index.resultsOf(L"X"),
            (std::vector<std::wstring>{L"mean", L"trials", L"percentile(0.9)"}));
  EXPECT_EQ(index.resultsOf(L"a1"), (std::vector<std::wstring>{L"trials"}));
  EXPECT_EQ(index.countEqual(L"x"), 1u);
  EXPECT_EQ(index.countEqual(L"X"), 1u);
  EXPECT_EQ(index.countEqual(L"x.mean"), 1u);
  EXPECT_EQ(index.countEqual(L"y"), 0u);

  const RequestedNameIndex absent(nullptr);
  EXPECT_EQ(absent.resolve(L"Profit"), L"Profit");
  EXPECT_TRUE(absent.resultsOf(L"Profit").empty());
  EXPECT_EQ(absent.countEqual(L"Profit"), 0u);
}

TEST(RequestedNameIndex, EveryEntryOfALongListIsFound) {
  constexpr int kEntries = 50000;
  Vexaro::StringVector list;
  for (int i = 0; i < kEntries; ++i)
    list.push_back(L"Data_D" + std::to_wstring(i) + L".finalValue");
  const RequestedNameIndex index(&list);
  for (int i = 0; i < kEntries; ++i) {
    const std::wstring name = L"data_d" + std::to_wstring(i);
    ASSERT_EQ(index.resolve(name), L"Data_D" + std::to_wstring(i)) << i;
    ASSERT_EQ(index.resultsOf(name), std::vector<std::wstring>{L"finalValue"}) << i;
  }
  EXPECT_EQ(index.resolve(L"Data_D" + std::to_wstring(kEntries)), L"");
}

}  // namespace
}  // namespace DAG::Kelvo
