#include "kelvomod/runtime/RunResultStore.h"

#include "kelvomod/runtime/Context.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

TEST(RunResultStoreTest, RunsAreReadByNameAndFixedRun) {
  Context context;
  RunResultStore store(&context);
  const std::size_t a1 = store.addCell(L"s1!A1");
  for (double x : {1.0, 2.0}) store.cellValue(store.addRun(), a1)->setNumber(x);
  const std::size_t again = store.addCell(L"s1!A1");  // the last cell of a name counts
  store.cellValue(2, again)->setNumber(20);
  struct Case {
    std::int32_t run;
    std::int32_t fixed;
    bool found;
    double value;
  } cases[] = {
      {1, 0, true, 0},    // the later cell is empty in run 1
      {2, 0, true, 20},
      {0, 0, false, 0},
      {2, 1, false, 0},   // a fixed run other than the run asked for
      {3, 0, false, 0},   // beyond the stored runs
      {3, 3, true, 0},    // a fixed single run is read as run 1
  };
  for (const Case& c : cases) {
    Value out(&context);
    EXPECT_EQ(store.find(c.run, c.fixed, L"s1!A1", out), c.found) << c.run << " " << c.fixed;
    if (c.found) {
      EXPECT_EQ(out.number, c.value);
    }
  }
  Value out(&context);
  EXPECT_FALSE(store.find(1, 0, L"s1!B1", out));
}

}  // namespace
