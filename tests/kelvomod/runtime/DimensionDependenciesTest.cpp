/*
 * Checks how the dimension lists carried by Values are merged into one list of dependencies. The
 * context must be in the dimension list mode, otherwise the collecting functions return false.
 * Their result goes into the context's scratch Value, so idsOf has to read it before the next call
 * replaces it. Dimensions are matched by identifier and not by address, and a merged list keeps
 * the order in which they first appear.
 */
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DimensionListValue.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo {
namespace {

// The dimension analysis (mode 18) over three dimensions A, B and C.
class DimensionDependenciesTest : public ::testing::Test {
 protected:
  DimensionDependenciesTest() {
    // The context borrows the fixture's scratch Value, which is already constructed when this body
    // runs.
    context.scratchValue = &scratch;
    context.evalMode = kind::dimensionList;
  }

  static void makeList(Value& v, std::initializer_list<const Dimension*> dims) {
    // Setting the kind creates the payload that the cast below relies on. A failed assertion
    // leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(v.setKind(kind::dimensionList));
    static_cast<DimensionListValue&>(*v.payload).dimensions.assign(dims);
  }

  static std::vector<std::int32_t> idsOf(const Value& v) {
    std::vector<std::int32_t> ids;
    // Another kind gives an empty list, so a wrong result kind fails the comparison and does not
    // reach the cast.
    if (v.kind != kind::dimensionList) return ids;
    for (const Dimension* d : static_cast<const DimensionListValue&>(*v.payload).dimensions)
      ids.push_back(d->id);
    return ids;
  }

  // The lists hold plain pointers to these records, which are declared before the Values and so
  // outlive them.
  Dimension a{1, 0, 2}, b{2, 0, 3}, c{3, 0, 4};
  Dimension otherA{1, 0, 2};  // another record with A's identifier
  Context context;
  Value scratch{&context};
  Value x{&context};
  Value y{&context};
};

TEST_F(DimensionDependenciesTest, UnionKeepsTheOrderOfFirstAppearance) {
  makeList(x, {&a, &b});
  makeList(y, {&b, &c});
  ASSERT_TRUE(dependenciesOfTwo(x, y));
  EXPECT_EQ(idsOf(scratch), (std::vector<std::int32_t>{1, 2, 3}));

  makeList(y, {&c, &otherA});
  ASSERT_TRUE(x.mergeDependencies(y));
  EXPECT_EQ(idsOf(scratch), (std::vector<std::int32_t>{1, 2, 3}));  // A by identifier

  Value plain(&context);
  plain.setNumber(1);
  // A number carries no dimensions, so the result is the list of y in its own order, 3 then 1.
  ASSERT_TRUE(plain.mergeDependencies(y));
  EXPECT_EQ(idsOf(scratch), (std::vector<std::int32_t>{3, 1}));
  // With no dimensions on either side there is nothing to merge, and the call returns false.
  EXPECT_FALSE(plain.mergeDependencies(plain));
}

TEST_F(DimensionDependenciesTest, ArraysAndArgumentListsContributeEveryElement) {
  Value array(&context);
  ASSERT_TRUE(array.makeArray(2, 1));
  makeList(array.array->at(0, 0), {&c});
  makeList(array.array->at(1, 0), {&a, &c});
  makeList(x, {&b});
  // The ids arrive as 2 from x, 3 from the first element, then 1 from the second, whose repeated 3
  // is skipped; y is empty and adds nothing.
  ASSERT_TRUE(dependenciesOfThree(x, array, y));
  EXPECT_EQ(idsOf(scratch), (std::vector<std::int32_t>{2, 3, 1}));

  Value args[2] = {Value(&context), Value(&context)};
  args[0].setNumber(5);
  makeList(args[1], {&a});
  ASSERT_TRUE(collectArgumentDependencies(2, args));
  EXPECT_EQ(idsOf(scratch), (std::vector<std::int32_t>{1}));

  context.evalMode = kind::number;
  EXPECT_FALSE(dependenciesOfOne(x));
  EXPECT_FALSE(collectArgumentDependencies(2, args));
}

TEST_F(DimensionDependenciesTest, RemovingATwiceListedDimensionRemovesTheLaterEntry) {
  DimensionListValue list;
  list.dimensions = {&a, &b, &otherA, &c};
  // Both the first and third entries have identifier 1. The later one goes, although the pointer
  // passed is that of the first.
  list.removeDimension(&a);
  EXPECT_EQ(list.dimensions, (std::vector<const Dimension*>{&a, &b, &c}));
  list.removeDimension(&otherA);
  EXPECT_EQ(list.dimensions, (std::vector<const Dimension*>{&b, &c}));
  list.removeDimension(&a);  // no longer listed
  EXPECT_EQ(list.dimensions.size(), 2u);
  // A null pointer removes all the entries that are left.
  list.removeDimension(nullptr);
  EXPECT_TRUE(list.dimensions.empty());
}

}  // namespace
}  // namespace kelvo
