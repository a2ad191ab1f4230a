/*
 * Checks single dimensions first and then the set that owns them. A dimension has a count, element
 * names or a numeric range, and a current index that can also be kept per thread slot. The set
 * adds four built-in dimensions, looks up the model's own by name and notes which parametric ones
 * are in use. The last test shows that the context's trial position is read from the built-in
 * trial dimension, so a change to one is seen in the other.
 */
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/runtime/Context.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;

namespace {

TEST(Dimension, ConstructionLeavesNoElementsAndNoRange) {
  Dimension d(7, dimensionkind::parametric, 3, L"Region");
  EXPECT_EQ(d.name, L"Region");
  // A missing range is NaN, which is unequal even to itself, so it needs isnan and not a
  // comparison.
  EXPECT_TRUE(std::isnan(d.low));
  EXPECT_TRUE(std::isnan(d.high));
  EXPECT_EQ(d.currentIndex(-1), 0);
  EXPECT_EQ(d.threadSlots, 0);
  // A trial dimension starts at index 1, the others here at 0.
  EXPECT_EQ(Dimension(1, dimensionkind::trialVector, 1).currentIndex(-1), 1);
}

// The count in use comes from the slot's own active count if set, else from activeCount, else from
// count. An index must lie below it: once activeCount is 2, index 2 is refused although the
// dimension has three elements.
TEST(Dimension, CurrentIndexStaysWithinTheCountInUse) {
  Dimension d(7, dimensionkind::parametric, 3);
  EXPECT_FALSE(d.setCurrentIndex(3, -1));
  EXPECT_FALSE(d.setCurrentIndex(-1, -1));
  EXPECT_TRUE(d.setCurrentIndex(2, -1));
  // Stepping on from the last index, 2, wraps to 0.
  EXPECT_EQ(d.stepCurrentIndex(-1), 0);
  d.activeCount = 2;
  EXPECT_EQ(d.countFor(-1), 2);
  EXPECT_FALSE(d.setCurrentIndex(2, -1));
  d.prepareThreads(1);
  EXPECT_EQ(d.countFor(0), 2);  // no active count of its own
  d.activeCountPerThread[0] = 1;
  EXPECT_EQ(d.countFor(0), 1);
  EXPECT_EQ(d.countFor(5), 2);  // a slot without arrays uses the single state
  d.releaseThreadState();
  EXPECT_EQ(d.threadSlots, 0);
  EXPECT_EQ(d.countFor(0), 2);
}

// The result counts from 1, and 0 means not found. Names match without regard to case. In a range
// the position is number - low + 1, so 2003 gives 4; leading blanks and a plus sign are accepted,
// and text after the digits is ignored.
TEST(Dimension, ElementIndexOfFindsNamesAndNumbers) {
  Dimension named(1, dimensionkind::parametric, 0);
  named.setElementNames({L"A", L"B", L"C"});
  EXPECT_EQ(named.count, 3);
  Dimension years(2, dimensionkind::parametric, 6);
  years.setRange(2000, 2005);
  const struct {
    const Dimension* dim;
    const wchar_t* text;
    std::int32_t expected;
  } cases[] = {
      {&named, L"b", 2},      {&named, L"D", 0},       {&years, L"2003", 4}, {&years, L"2003x", 4},
      {&years, L"1999", 0},   {&years, L" +2000", 1},  {&years, L"x", 0},    {&years, L"2006", 0},
      {&years, L"99999999999999999999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.dim->elementIndexOf(c.text), c.expected) << c.text;
  EXPECT_EQ(Dimension(3, dimensionkind::parametric, 2).elementIndexOf(L"1"), 0);  // neither
  Dimension huge(4, dimensionkind::parametric, 1);
  // The position of 5 would be about 1e300.
  huge.setRange(-1e300, 1e300);
  EXPECT_EQ(huge.elementIndexOf(L"5"), 0);  // the position does not fit 32 bits
}

// Having no names counts as unique. Clearing the elements drops the names but keeps the count,
// which is why the last checks see 2 and unique again.
TEST(Dimension, NamesDifferingOnlyInCaseAreNotUnique) {
  Dimension d(1, dimensionkind::parametric, 0);
  EXPECT_TRUE(d.namesAreUnique());
  d.setElementNames({L"Alpha", L"Beta"});
  EXPECT_TRUE(d.namesAreUnique());
  d.setElementNames({L"Alpha", L"ALPHA"});
  EXPECT_FALSE(d.namesAreUnique());
  d.clearElements();
  EXPECT_EQ(d.count, 2);
  EXPECT_TRUE(d.namesAreUnique());
}

// The id and the kind are separate numbers and differ for the two middle dimensions, so one cannot
// stand in for the other.
TEST(DimensionSet, HoldsFourBuiltInDimensions) {
  DimensionSet set;
  const struct {
    const wchar_t* name;
    std::int32_t id;
    std::int32_t kind;
  } expected[] = {
      {L"VecTrial", 1, 1}, {L"SimParam", 2, 3}, {L"OptParam", 3, 2}, {L"CalcParam", 4, 4}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(set.builtIn[i]->name, expected[i].name);
    EXPECT_EQ(set.builtIn[i]->id, expected[i].id);
    EXPECT_EQ(set.builtIn[i]->kind, expected[i].kind);
    EXPECT_EQ(set.builtIn[i]->count, 1);
  }
  EXPECT_EQ(set.find(L"VecTrial"), nullptr);  // only the model's dimensions are searched
  EXPECT_EQ(set.find(nullptr), nullptr);
}

TEST(DimensionSet, NotesParametricDimensionsInUseOnce) {
  DimensionSet set;
  set.all.push_back(std::make_unique<Dimension>(5, dimensionkind::parametric, 3, L"Region"));
  set.all.push_back(std::make_unique<Dimension>(6, dimensionkind::parametric, 4, L"Year"));
  set.all.push_back(std::make_unique<Dimension>(7, dimensionkind::structural, 2, L"Shape"));
  set.all.push_back(std::make_unique<Dimension>(8, dimensionkind::parametric, 5, L"Held"));
  // This pointer and year refer to objects owned by set.all and are valid only until
  // releaseDimensions.
  Dimension* region = set.find(L"REGION");
  ASSERT_EQ(region, set.all[0].get());
  Dimension* year = set.all[1].get();
  year->excludedA = 1;
  set.all[3]->fixed = 1;
  set.noteDimensionUse(region, 0);
  set.noteDimensionUse(region, 0);
  set.noteDimensionUse(year, 2);  // excluded for solve kind 2
  // A structural dimension only raises structuralSeen; it does not join the list in use.
  set.noteDimensionUse(set.all[2].get(), 0);
  EXPECT_EQ(set.structuralSeen, 1);
  EXPECT_EQ(set.inUse.dimensions, std::vector<Dimension*>{region});
  EXPECT_EQ(set.usedElementCount(), 3);
  // The fixed dimension is not added, so the list and the cursor's total of 3 still come from
  // Region alone.
  set.noteDimensionUse(set.all[3].get(), 0);
  EXPECT_EQ(set.parametricInUse, 1);
  EXPECT_EQ(set.inUse.dimensions.size(), 1u);
  EXPECT_EQ(set.inUseCursor().total, 3);
  set.releaseOptional();
  EXPECT_TRUE(set.inUse.dimensions.empty());
  // With the list emptied, the count is the empty product, 1.
  EXPECT_EQ(set.usedElementCount(), 1);
  set.releaseDimensions();
  EXPECT_TRUE(set.all.empty());
}

// The count, index and counter of the dimension appear as trial count, current trial and trial
// offset. Slot 1 has an active count of 20 of its own, while slot -1 keeps 500. Freeing the
// context's thread arrays releases those of the dimension too.
TEST(DimensionSet, TheTrialDimensionIsTheContextsTrialPosition) {
  Context context;
  Dimension& trials = context.dimensions->vecTrial();
  trials.count = 500;
  trials.index = 7;
  trials.counter = 1000;
  const TrialPosition p = context.trialInfo().at(-1);
  EXPECT_EQ(p.trialCount, 500);
  EXPECT_EQ(p.currentTrial, 7);
  EXPECT_EQ(p.trialOffset, 1000);
  trials.prepareThreads(2);
  trials.activeCountPerThread[1] = 20;
  EXPECT_EQ(context.trialInfo().trialCount(1), 20);
  EXPECT_EQ(context.trialInfo().trialCount(-1), 500);
  context.freeThreadArrays();
  EXPECT_EQ(trials.threadSlots, 0);
}

}  // namespace
