/*
 * Runs box iterators through a DecisionModel and checks the values, shapes and errors they give.
 * An index runs either over from..to bounds or over the items of a list, the second index being
 * the inner loop; the body is evaluated per step and the results are then collected, or combined
 * into one truth value for every and some. The cases go from single ranges through lists and null
 * lists to two nested indexes, and end with definitions that are refused.
 */
#include "kelvomod/decision/tables/BoxIterator.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/DecisionModel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvo;
using kelvo::test::DecisionModel;
using kelvo::test::IteratorDescription;

namespace {

// The numbers of a one-column result (or of a scalar).
std::vector<double> iteratedNumbers(const Value& v) {
  // A scalar becomes a list of one number, so a range with a single step, such as 3 to 3, compares
  // like the longer ones whichever shape the call returns. Arrays are read row by row.
  if (v.kind != kind::array || !v.array) return {v.number};
  std::vector<double> out;
  for (std::int32_t r = 0; r < v.array->rows; ++r)
    for (std::int32_t c = 0; c < v.array->columns; ++c) out.push_back(v.array->at(r, c).number);
  return out;
}

// An iterator over one index whose body is the index itself, so the result shows exactly the steps
// taken.
IteratorDescription fromTo(const std::wstring& from, const std::wstring& to, BoxLanguage language) {
  return {L"steps", language, iteratortype::forEach, {{L"i", from, to}}, {}, L"i", L""};
}

// Bounds are cut toward zero, not rounded down: -1.5 starts at -1, while 2.9 to 4.2 runs 2, 3, 4.
// When from is greater than to the steps go down, so 5 to 2 gives four results and not an empty
// range.
TEST(BoxIteratorRangeTest, FromToBoundsAreTruncatedAndRunEitherWay) {
  struct Case {
    std::wstring from;
    std::wstring to;
    std::vector<double> expected;
  } cases[] = {
      {L"5", L"2", {5, 4, 3, 2}},
      {L"2.9", L"4.2", {2, 3, 4}},
      {L"-1.5", L"1", {-1, 0, 1}},
      {L"3", L"3", {3}},
  };
  for (BoxLanguage language : {boxlanguage::feel, boxlanguage::spreadsheet}) {
    for (const Case& c : cases) {
      DecisionModel model;
      model.iterator(fromTo(c.from, c.to, language));
      const Value& out = model.call(L"steps", {});
      SCOPED_TRACE(std::string(c.from.begin(), c.from.end()));
      EXPECT_EQ(model.firstError(), kNoError);
      EXPECT_EQ(iteratedNumbers(out), c.expected);
    }
  }
}

TEST(BoxIteratorRangeTest, BoundsThatAreNoNumbersOf32BitsAreRefused) {
  // A text, a number beyond the largest 32-bit integer 2147483647, and a list. The large one has
  // to be checked before it is converted, since converting an out-of-range double to an integer is
  // undefined in C++.
  for (const wchar_t* bound : {L"\"a\"", L"1e12", L"[1, 2]"}) {
    DecisionModel model;
    model.iterator(fromTo(L"1", bound, boxlanguage::feel));
    const Value& out = model.call(L"steps", {});
    EXPECT_EQ(errorValueFromNumber(out.number), errorvalue::value);
    EXPECT_EQ(model.firstError(), kErrorBoxIteratorDefinition);
    EXPECT_EQ(model.errorDetail(), L"Incompatible 'from..to' in 'steps'");
  }
}

TEST(BoxIteratorListTest, ListShapesGiveTheirItems) {
  DecisionModel model;
  // A column gives one item per row; a row is a single item (the whole
  // row); a table gives one row item each.
  model.iterator({L"column",
                  boxlanguage::feel,
                  iteratortype::forEach,
                  {{L"x", L"[[1], [2], [3]]", std::nullopt}},
                  {},
                  L"x * 10",
                  L""});
  // Each item is a row of one cell and still works as a number in x * 10.
  EXPECT_EQ(iteratedNumbers(model.call(L"column", {})), (std::vector<double>{10, 20, 30}));

  model.iterator({L"pairs",
                  boxlanguage::feel,
                  iteratortype::forEach,
                  {{L"p", L"[[1, 2], [3, 4]]", std::nullopt}},
                  {},
                  L"p",
                  L""});
  // The items are whole rows, so two results of two cells are stacked into a 2 x 2 table and not
  // strung out in one column; row 1 starts with 3.
  const Value& rows = model.call(L"pairs", {});
  ASSERT_EQ(rows.kind, kind::array);
  EXPECT_EQ(rows.array->rows, 2);
  EXPECT_EQ(rows.array->columns, 2);
  EXPECT_EQ(rows.array->at(1, 0).number, 3);
  EXPECT_EQ(model.firstError(), kNoError);
}

// Over nothing, every holds and some does not, and there is no list to return, so forEach gives
// null. None of this is an error.
TEST(BoxIteratorListTest, ANullListGivesTheEmptyRangeResult) {
  struct Case {
    std::int32_t type;
    ValueKind kind;
    double number;
  } cases[] = {{iteratortype::every, kind::boolean, 1},
               {iteratortype::some, kind::boolean, 0},
               {iteratortype::forEach, kind::feelNull, 0}};
  for (const Case& c : cases) {
    for (bool inner : {false, true}) {
      DecisionModel model;
      IteratorDescription d{L"over", boxlanguage::feel, c.type, {{L"x", L"null", std::nullopt}},
                            {},      L"x > 1",          L""};
      // Puts the null list inside an outer range of two steps. The outer loop does run, yet the
      // outcome must be the same as with the null list alone.
      if (inner) d.indexes = {{L"i", L"1", L"2"}, {L"x", L"null", std::nullopt}};
      model.iterator(d);
      const Value& out = model.call(L"over", {});
      EXPECT_EQ(out.kind, c.kind);
      // Only the truth values carry a number worth checking; for null the kind says it all.
      if (c.kind == kind::boolean) {
        EXPECT_EQ(out.number, c.number);
      }
      EXPECT_EQ(model.firstError(), kNoError);
    }
  }
}

// Of 5, 7 and 9 only 5 fails x > 6. That one failure makes every false, and the other two make
// some true, so the two iterators must differ over the same list.
TEST(BoxIteratorListTest, EveryAndSomeCombineTheResults) {
  DecisionModel model;
  model.iterator({L"allBig",
                  boxlanguage::feel,
                  iteratortype::every,
                  {{L"x", L"[[5], [7], [9]]", std::nullopt}},
                  {},
                  L"x > 6",
                  L""});
  model.iterator({L"anyBig",
                  boxlanguage::feel,
                  iteratortype::some,
                  {{L"x", L"[[5], [7], [9]]", std::nullopt}},
                  {},
                  L"x > 6",
                  L""});
  const Value& every = model.call(L"allBig", {});
  EXPECT_EQ(every.kind, kind::boolean);
  EXPECT_EQ(every.number, 0);
  const Value& some = model.call(L"anyBig", {});
  EXPECT_EQ(some.kind, kind::boolean);
  EXPECT_EQ(some.number, 1);
}

TEST(BoxIteratorGridTest, TwoIndexesFormAGridOfTheLastInnerCount) {
  DecisionModel model;
  model.iterator({L"grid",
                  boxlanguage::feel,
                  iteratortype::forEach,
                  {{L"i", L"1", L"2"}, {L"j", L"1", L"3"}},
                  {{L"cell", L"10 * i + j"}},
                  L"cell",
                  L""});
  const Value& grid = model.call(L"grid", {});
  ASSERT_EQ(grid.kind, kind::array);
  EXPECT_EQ(grid.array->rows, 2);
  EXPECT_EQ(grid.array->columns, 3);
  // Row 1, column 2 is i = 2 and j = 3, so 10 * 2 + 3 = 23: the outer index picks the row and the
  // inner one the column.
  EXPECT_EQ(grid.array->at(1, 2).number, 23);

  // The inner range follows the outer index: counts 1, 2 and 3 give six
  // results shaped 2 x 3; counts 1 and 2 give three, not a multiple of 2.
  model.iterator({L"triangle",
                  boxlanguage::feel,
                  iteratortype::forEach,
                  {{L"i", L"1", L"3"}, {L"j", L"1", L"i"}},
                  {},
                  L"j",
                  L""});
  // The results arrive as 1, then 1, 2, then 1, 2, 3. The last inner count, 3, becomes the column
  // count and 6 / 3 = 2 the row count, so here a row does not match a step of the outer index.
  const Value& six = model.call(L"triangle", {});
  ASSERT_EQ(six.kind, kind::array);
  EXPECT_EQ(six.array->rows, 2);
  EXPECT_EQ(six.array->columns, 3);
  EXPECT_EQ(iteratedNumbers(six), (std::vector<double>{1, 1, 2, 1, 2, 3}));
  EXPECT_EQ(model.firstError(), kNoError);

  model.iterator({L"uneven",
                  boxlanguage::feel,
                  iteratortype::forEach,
                  {{L"i", L"1", L"2"}, {L"j", L"1", L"i"}},
                  {},
                  L"j",
                  L""});
  // The inner counts 1 and 2 give three results for two columns. They cannot fill whole rows, so
  // the call fails instead of padding or cutting.
  const Value& three = model.call(L"uneven", {});
  EXPECT_EQ(errorValueFromNumber(three.number), errorvalue::value);
  EXPECT_EQ(model.firstError(), kErrorBoxResultType);
  EXPECT_EQ(model.errorDetail(), L"Incompatible result in 'uneven'");
}

TEST(BoxIteratorDefinitionTest, LanguageAndIndexCountAreChecked) {
  {
    DecisionModel model;
    // All three ranges are valid on their own, so the number of indexes is the sole reason for the
    // refusal. The definition is accepted when it is added and refused only when it is called.
    BoxIterator& three =
        model.iterator({L"three",
                        boxlanguage::feel,
                        iteratortype::forEach,
                        {{L"a", L"1", L"2"}, {L"b", L"1", L"2"}, {L"c", L"1", L"2"}},
                        {},
                        L"a",
                        L""});
    const Value& out = model.call(three.name, {});
    EXPECT_EQ(errorValueFromNumber(out.number), errorvalue::value);
    EXPECT_EQ(model.firstError(), kErrorBoxIteratorDefinition);
    EXPECT_EQ(model.errorDetail(), L"Maximum two indices are supported in box iterator 'three'");
  }
  {
    DecisionModel model;
    IteratorDescription d = fromTo(L"1", L"2", boxlanguage::feel);
    // The language is changed on the stored iterator after it was built as FEEL, so the call is
    // what meets the unknown language. The result is #N/A here, unlike the #VALUE! for a wrong
    // index count.
    model.iterator(d).language = 9;
    const Value& out = model.call(L"steps", {});
    EXPECT_EQ(errorValueFromNumber(out.number), errorvalue::na);
    EXPECT_EQ(model.firstError(), kErrorBoxIteratorLanguage);
  }
}

}  // namespace
