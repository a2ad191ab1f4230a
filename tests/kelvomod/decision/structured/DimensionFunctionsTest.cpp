/*
 * Tests the functions that define dimensions from a formula, lock them to an element or switch
 * them off for run types. In a setup evaluation QorDim and QorParamDim write the count, range or
 * names into the dimension; otherwise they check their arguments and leave it alone. QorDimLock
 * and QorDimActive change nothing themselves but return a small array, a descriptor, that
 * QorParamDim applies when it gets it as a trailing argument. Successful definition calls return
 * the dimension name as it was passed.
 */
#include "kelvomod/decision/structured/DimensionFunctions.h"

#include "StructuredTestContext.h"
#include "kelvomod/decision/structured/StructuredCall.h"
#include "kelvomod/model/dimensions/Dimension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

class DimensionFunctions : public ::testing::Test, public test::StructuredTestContext {
 protected:
  // Most tests need setup, as the dimension is not changed without it; the test for other
  // evaluations turns it off again.
  DimensionFunctions() { context.dimensionSetup = true; }

  // The element names 1..count.
  static std::vector<std::wstring> namesOf(const Dimension& d) {
    // Place 0 of elementNames holds no element, so the copy starts at 1. The empty case is kept
    // apart because begin() + 1 would then lie past the end.
    return d.elementNames.empty()
               ? std::vector<std::wstring>{}
               : std::vector<std::wstring>(d.elementNames.begin() + 1, d.elementNames.end());
  }
};

}  // namespace

TEST_F(DimensionFunctions, QorDimBuildsRangesCountsAndNamesInSetup) {
  Dimension& x = dimension(L"x", dimensionkind::structural, 1);
  struct RangeCase {
    double first, last;
    std::int32_t count;
    double low, high;
  };
  // Bounds are cut towards zero before counting: 2020.9 to 2023.2 becomes 2020 to 2023 with 4
  // elements, and -2.5 becomes -2, not -3. A falling range keeps its direction, so 2030 to 2020
  // has 11 elements.
  const RangeCase ranges[] = {
      {2030, 2020, 11, 2030, 2020},
      {2020.9, 2023.2, 4, 2020, 2023},
      {-2.5, 2.5, 5, -2, 2},
      {7, 7, 1, 7, 7},
  };
  for (const RangeCase& c : ranges) {
    auto& args = arguments({&text(L"X"), &number(c.first), &number(c.last)});
    const Value* r = QorDim(nullptr, 3, args.data(), &context);
    // The result repeats the argument X, not the dimension's own spelling x.
    EXPECT_EQ(test::resultText(*r), L"\"X\"");
    EXPECT_EQ(x.count, c.count);
    EXPECT_EQ(x.low, c.low);
    EXPECT_EQ(x.high, c.high);
  }
  EXPECT_EQ(firstError(), kNoError);

  // A lone number is a count: 3.7 is cut to 3 and the range becomes 1 to 3.
  auto& countArgs = arguments({&text(L"x"), &number(3.7)});
  QorDim(nullptr, 2, countArgs.data(), &context);
  EXPECT_EQ(x.count, 3);
  EXPECT_EQ(x.low, 1);
  EXPECT_EQ(x.high, 3);

  // Names are taken row by row, and numbers turn into their text form, so 2.5 becomes the name
  // 2.5.
  Value& grid = table({{L"a", L"b"}, {1.0, 2.5}});
  auto& nameArgs = arguments({&text(L"x"), &grid});
  EXPECT_EQ(test::resultText(*QorDim(nullptr, 2, nameArgs.data(), &context)), L"\"x\"");
  EXPECT_EQ(namesOf(x), (std::vector<std::wstring>{L"a", L"b", L"1", L"2.5"}));
  EXPECT_EQ(x.count, 4);

  // Duplicates differing in case stay for QorDim.
  auto& dupArgs = arguments({&text(L"x"), &table({{L"A", L"a"}})});
  QorDim(nullptr, 2, dupArgs.data(), &context);
  EXPECT_EQ(namesOf(x), (std::vector<std::wstring>{L"A", L"a"}));
  EXPECT_EQ(firstError(), kNoError);
}

TEST_F(DimensionFunctions, QorDimRefusesBadCountsBoundsAndElements) {
  Dimension& x = dimension(L"x", dimensionkind::structural, 2);
  const double inf = std::numeric_limits<double>::infinity();
  struct BadCase {
    std::vector<double> numbers;  // count, or first and last
    const wchar_t* expected;
  };
  const BadCase cases[] = {
      {{0}, L"#NUM!"},
      {{-3}, L"#NUM!"},
      {{std::nan("")}, L"#NUM!"},
      {{inf}, L"#NUM!"},
      {{5e9}, L"#NUM!"},
      {{1, 5e9}, L"#NUM!"},
      {{-2e9, 2e9}, L"#NUM!"},  // the count does not fit 32 bits
      {{std::nan(""), 3}, L"#NUM!"},
  };
  for (const BadCase& c : cases) {
    // Cleared for each case, so that each must record the error itself and cannot pass on the one
    // before it.
    clearErrors();
    std::vector<const Value*> values{&text(L"x")};
    for (double n : c.numbers) values.push_back(&number(n));
    auto& args = arguments(values);
    const Value* r = QorDim(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &context);
    EXPECT_EQ(test::resultText(*r), c.expected) << c.numbers[0];
    EXPECT_EQ(firstError(), kErrorDimensionUse) << c.numbers[0];
  }

  clearErrors();
  auto& unknown = arguments({&text(L"nosuch"), &number(3)});
  EXPECT_EQ(test::resultText(*QorDim(nullptr, 2, unknown.data(), &context)), L"#N/A");
  EXPECT_EQ(firstError(), kErrorDimensionUse);

  clearErrors();
  auto& notText = arguments({&number(1), &number(3)});
  EXPECT_EQ(test::resultText(*QorDim(nullptr, 2, notText.data(), &context)), L"#VALUE!");
  EXPECT_EQ(firstError(), kErrorDimensionUse);

  // An element of a wrong kind: error 119, #VALUE!, and no names kept.
  clearErrors();
  Value& withError = table({{L"a", L"b"}});
  // An error value among the elements gives #VALUE! and not the #N/A it holds.
  withError.array->at(0, 1).setError(errorvalue::na);
  auto& elementArgs = arguments({&text(L"x"), &withError});
  EXPECT_EQ(test::resultText(*QorDim(nullptr, 2, elementArgs.data(), &context)), L"#VALUE!");
  EXPECT_EQ(firstError(), kErrorDimensionElements);
  EXPECT_TRUE(x.elementNames.empty());
  EXPECT_EQ(x.count, 2);
}

TEST_F(DimensionFunctions, OutsideSetupOnlyTheArgumentsAreChecked) {
  context.dimensionSetup = false;
  Dimension& x = dimension(L"x", dimensionkind::structural, 2);
  auto& args = arguments({&text(L"x"), &number(9)});
  EXPECT_EQ(test::resultText(*QorDim(nullptr, 2, args.data(), &context)), L"\"x\"");
  // The count 9 was accepted as an argument but not applied.
  EXPECT_EQ(x.count, 2);
  EXPECT_EQ(firstError(), kNoError);
  // The name is looked up outside setup as well, so an unknown dimension is still an error.
  auto& unknown = arguments({&text(L"y"), &number(9)});
  EXPECT_EQ(test::resultText(*QorDim(nullptr, 2, unknown.data(), &context)), L"#N/A");
  EXPECT_EQ(firstError(), kErrorDimensionUse);

  // Outside setup a lock call gives 0: as argument 4 after a range it is
  // refused, as argument 3 after a count it passes.
  clearErrors();
  // The mode in which lock calls otherwise build a descriptor; outside setup it does not help, and
  // the result stays 0.
  context.evalMode = 20;
  const Value* lock = QorDimLock(nullptr, 0, nullptr, &context);
  EXPECT_EQ(test::resultText(*lock), L"0");
  Value& zero = integer(0);
  auto& afterRange = arguments({&text(L"x"), &number(1), &number(5), &zero});
  EXPECT_EQ(test::resultText(*QorParamDim(nullptr, 4, afterRange.data(), &context)), L"#VALUE!");
  EXPECT_EQ(firstError(), kErrorDimensionUse);
  clearErrors();
  auto& afterCount = arguments({&text(L"x"), &number(3), &zero});
  EXPECT_EQ(test::resultText(*QorParamDim(nullptr, 3, afterCount.data(), &context)), L"\"x\"");
  EXPECT_EQ(firstError(), kNoError);
}

TEST_F(DimensionFunctions, QorParamDimWantsUniqueNamesAndAppliesDescriptors) {
  Dimension& p = dimension(L"p", dimensionkind::parametric, 1);
  // A and a count as the same name here, while QorDim keeps both. The names are dropped, but the
  // count of 2 is applied and the name is still returned.
  auto& dup = arguments({&text(L"p"), &table({{L"A"}, {L"a"}})});
  EXPECT_EQ(test::resultText(*QorParamDim(nullptr, 2, dup.data(), &context)), L"\"p\"");
  EXPECT_EQ(firstError(), kErrorDimensionElements);
  EXPECT_TRUE(p.elementNames.empty());
  EXPECT_EQ(p.count, 2);

  // The first error argument is the result.
  clearErrors();
  // An error passed as an argument is handed back without an error record, unlike an error value
  // among the elements of a QorDim list.
  auto& withError = arguments({&text(L"p"), &error(errorvalue::na)});
  EXPECT_EQ(test::resultText(*QorParamDim(nullptr, 2, withError.data(), &context)), L"#N/A");
  EXPECT_EQ(firstError(), kNoError);

  // A lock on b over a, b, c fixes index 1.
  context.evalMode = 20;
  auto& lockArgs = arguments({&text(L"b")});
  Value lock(&context);
  lock.assign(*QorDimLock(nullptr, 1, lockArgs.data(), &context));
  // The descriptor is an array that starts with the code 154, followed by the element to lock on.
  EXPECT_EQ(test::resultText(lock), L"{154,\"b\"}");
  auto& locked = arguments({&text(L"p"), &table({{L"a", L"b", L"c"}}), &lock});
  EXPECT_EQ(test::resultText(*QorParamDim(nullptr, 3, locked.data(), &context)), L"\"p\"");
  // Of a, b and c, the name b is the second, so its index counted from 0 is 1.
  EXPECT_EQ(p.currentIndex(-1), 1);
  EXPECT_TRUE(p.isFixed(-1));

  // A lock on a name the dimension lacks: 119, not applied, #VALUE!.
  auto& missArgs = arguments({&text(L"z")});
  lock.assign(*QorDimLock(nullptr, 1, missArgs.data(), &context));
  auto& missing = arguments({&text(L"p"), &table({{L"a", L"b", L"c"}}), &lock});
  EXPECT_EQ(test::resultText(*QorParamDim(nullptr, 3, missing.data(), &context)), L"#VALUE!");
  EXPECT_EQ(firstError(), kErrorDimensionElements);
  // The earlier call had fixed p on b; after this refused lock that is gone as well.
  EXPECT_FALSE(p.isFixed(-1));

  // The default lock {154, 1} fixes the first element.
  EXPECT_EQ(test::resultText(*QorDimLock(nullptr, 0, nullptr, &context)), L"{154,1}");
}

TEST_F(DimensionFunctions, ActiveDescriptorsSwitchRunTypesOff) {
  Dimension& p = dimension(L"p", dimensionkind::parametric, 3);
  context.evalMode = 20;
  auto& flags = arguments({&boolean(true), &boolean(false)});
  Value active(&context);
  active.assign(*QorDimActive(nullptr, 2, flags.data(), &context));
  // Two flags were given, and the third place is filled with TRUE.
  EXPECT_EQ(test::resultText(active), L"{155,TRUE,FALSE,TRUE}");

  Value missing(&context);
  // A missing argument counts as FALSE, whereas NaN counts as TRUE like other numbers that are not
  // 0.
  missing.setKind(kind::missing);
  auto& withMissing = arguments({&missing, &number(std::nan(""))});
  EXPECT_EQ(test::resultText(*QorDimActive(nullptr, 2, withMissing.data(), &context)),
            L"{155,FALSE,TRUE,TRUE}");
  auto& withText = arguments({&text(L"t")});
  EXPECT_EQ(test::resultText(*QorDimActive(nullptr, 1, withText.data(), &context)), L"#VALUE!");

  context.runType = 6;
  // Moved off the first element, so that the return to index 0 after the call can be seen.
  p.putIndex(2, -1);
  auto& args = arguments({&text(L"p"), &number(3), &active});
  EXPECT_EQ(test::resultText(*QorParamDim(nullptr, 3, args.data(), &context)), L"\"p\"");
  // The dimension stores the flags the other way round: TRUE, FALSE, TRUE becomes not excluded,
  // excluded, not excluded.
  EXPECT_FALSE(p.excludedA);
  EXPECT_TRUE(p.excludedB);
  EXPECT_FALSE(p.excludedC);
  EXPECT_EQ(p.currentIndex(-1), 0);

  // Outside mode 20 both descriptor functions give 0.
  context.evalMode = 0;
  EXPECT_EQ(test::resultText(*QorDimActive(nullptr, 0, nullptr, &context)), L"0");
  EXPECT_EQ(firstError(), kNoError);
}

TEST_F(DimensionFunctions, QorPivotDimWithoutAPivotTableRecords103) {
  dimension(L"p", dimensionkind::parametric, 2);
  // The dimension p exists, so the refusal comes from the pivot table and not from an unknown
  // name.
  auto& args = arguments({&number(1), &text(L"p")});
  EXPECT_EQ(test::resultText(*QorPivotDim(nullptr, 2, args.data(), &context)), L"#N/A");
  EXPECT_EQ(firstError(), kErrorPivotTableUse);
}
