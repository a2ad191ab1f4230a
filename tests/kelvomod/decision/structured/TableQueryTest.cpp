/*
 * Calls SELECT and PIVOT directly with argument blocks and compares the rendered result text and
 * the first recorded error with expected values. One fixture attaches a hand-built TableIndex over
 * three index sets to an array whose numbers spell out their own coordinates. The other lets
 * QorTableCube build a cube over model dimensions and sets up a plain table of the same records
 * over index sets, so that the two can be asked the same question and must agree. Recorded errors
 * stay in the shared context until cleared, so checks that expect an error clear the earlier ones
 * first.
 */
#include "StructuredTestContext.h"
#include "kelvomod/decision/structured/AggregationCode.h"
#include "kelvomod/decision/structured/CubeFunctions.h"
#include "kelvomod/decision/structured/TableQueryFunctions.h"
#include "kelvomod/model/dimensions/IndexSet.h"
#include "kelvomod/model/dimensions/IndexSetRegistry.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/ValueArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

// A table indexed by the fields A (a1, a2), B (b1, b2, b3) and C (c1, c2):
// the record of (a, b, c), 1-based, holds 100 a + 10 b + c unless it is
// left out.
class TableQueries : public ::testing::Test, public test::StructuredTestContext {
 protected:
  // The registry has to exist before field() is called, because field() goes through
  // context.indexSets. The order A, B, C given to the index is also the order records() relies on
  // when it computes positions, with A varying fastest.
  TableQueries() {
    context.indexSets = std::make_unique<IndexSetRegistry>();
    fieldA = field(L"A", {L"a1", L"a2"});
    fieldB = field(L"B", {L"b1", L"b2", L"b3"});
    fieldC = field(L"C", {L"c1", L"c2"});
    index.indexSets = {fieldA, fieldB, fieldC};
  }

  // Finds or creates the named set in the context's registry and gives it its elements. The plain
  // pointer returned is used both in the fixture members and in index.indexSets, so marks set by a
  // query are visible through either.
  IndexSet* field(const std::wstring& name, const std::vector<std::wstring>& elements) {
    IndexSet* set = context.indexSets->findOrCreate(name, 0, 0, 0);
    set->setElementNames(elements);
    return set;
  }

  // The table of the records, without those listed as {a, b, c}; with
  // values given, the record of position k holds values[k] instead.
  Value& records(const std::vector<std::vector<int>>& leftOut = {},
                 const std::vector<double>& values = {}) {
    // Row 0 is left for a header and carries no record, so 2 * 3 * 2 = 12 records need 13 rows.
    Value& t = make();
    t.makeArray(13, 1);
    std::int32_t row = 1;
    for (int c = 1; c <= 2; ++c)
      for (int b = 1; b <= 3; ++b)
        for (int a = 1; a <= 2; ++a) {
          bool skip = false;
          for (const auto& l : leftOut) skip = skip || (l[0] == a && l[1] == b && l[2] == c);
          // The zero-based position of the combination, with A fastest, then B, then C. For (a2,
          // b3, c1) it is 1 + 2 * (2 + 3 * 0) = 5, and for (a1, b2, c2) it is 0 + 2 * (1 + 3 * 1)
          // = 8. It depends on the combination alone, whereas the row also depends on how many
          // records were left out before it.
          const std::int32_t position = (a - 1) + 2 * ((b - 1) + 3 * (c - 1));
          // Skipping before row++ keeps the used rows dense. A record left out gets neither a row
          // nor an index entry, so one unused row remains at the end of the array for each.
          if (skip) continue;
          t.array->at(row, 0).setNumber(values.empty() ? 100 * a + 10 * b + c : values[position]);
          index.addRecord(position, row++);
        }
    // The array refers to the fixture's single index, so a second call in one test adds to the
    // same index again. That works out when both calls leave out the same records, since they then
    // register identical pairs of position and row.
    t.array->tableCube = &index;
    return t;
  }

  // Runs SELECT and renders its result. A null aggregation leaves the third argument out
  // altogether, which is a different call from passing an empty text, so the argument count is
  // taken from the block: 2 or 3.
  std::wstring select(Value& table, const std::wstring& clause,
                      const wchar_t* aggregation = nullptr) {
    std::vector<const Value*> values{&table, &text(clause)};
    if (aggregation) values.push_back(&text(aggregation));
    auto& args = arguments(values);
    return test::resultText(
        *SELECT(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &context));
  }

  // The count is fixed at 3 in the order table, columns, rows. A caller that wants no row fields
  // has to pass a Value of kind missing instead of leaving the argument out.
  std::wstring pivot(Value& table, const Value& columns, const Value& rows) {
    auto& args = arguments({&table, &columns, &rows});
    return test::resultText(*PIVOT(nullptr, 3, args.data(), &context));
  }

  // Tables made by records() point to this member, so it must stay in place for as long as a query
  // reads them.
  TableIndex index;
  IndexSet* fieldA = nullptr;
  IndexSet* fieldB = nullptr;
  IndexSet* fieldC = nullptr;
};

// One SELECT call and its rendered result. A null aggregation stands for the call with two
// arguments.
struct SelectCase {
  const wchar_t* clause;
  const wchar_t* aggregation;
  const wchar_t* expected;
};

}  // namespace

// Aliases share one code, as SUM and + do with 29, and the lookup ignores case. A name without an
// aggregation, such as median or the empty text, gives 0 and not an error; SELECT has to turn that
// into a refusal itself.
TEST(AggregationCode, NamesMapWithoutRegardToCase) {
  const std::pair<const wchar_t*, AggregationCode> cases[] = {
      {L"SUM", 29},  {L"+", 29},      {L"avg", 3},       {L"Mean", 3},   {L"mul", 59},
      {L"*", 59},    {L"MAXIMUM", 2}, {L"minimum", 4},   {L"count", 31}, {L"First", 60},
      {L"last", 61}, {L"stdev", 9},   {L"variance", 11}, {L"median", 0}, {L"", 0},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(aggregationCodeByName(name), code) << name;
}

// A condition such as A=a1 filters the records, while "B agg" folds the elements of B together.
// "A=a1, B=b1" with sum names no agg field and gives the bare number 111 + 112 = 223, but with an
// agg field even a single group comes back as an array, as {122} does. "B agg, C agg" leaves one
// group per element of A, hence the two maxima 132 and 232.
TEST_F(TableQueries, SelectReturnsValuesOrAggregatesOfTheChosenRecords) {
  // Leaving out (a1, b2, c2) removes the value 122. The pair A=a1, B=b2 then keeps the single
  // record 121, which is why its stdev is nan, and naming the absent combination outright gives
  // #N/A.
  Value& t = records({{1, 2, 2}});
  const SelectCase cases[] = {
      {L"A=a2, B=b3, C=c1", nullptr, L"{231}"},         {L"a = A1 ,b='b1'", nullptr, L"{111;112}"},
      {L"C=c1", nullptr, L"{111;211;121;221;131;231}"}, {L"A=a1, B=b1", L"sum", L"223"},
      {L"A=a1, B agg, C=c2", L"avg", L"{122}"},  // (112 + 132) / 2, the missing record not counted
      {L"A=a1, B agg, C=c2", L"count", L"{2}"},         {L"A=a1, B agg, C=c1", L"count", L"{3}"},
      {L"A=a1, B agg, C=c1", L"product", L"{1759461}"}, {L"A=a1, B agg, C=c1", L"first", L"{111}"},
      {L"A=a1, B agg, C=c1", L"last", L"{131}"},        {L"B agg, C agg", L"max", L"{132;232}"},
      {L"A=a1, B=b2, C agg", L"stdev", L"{nan}"},       {L"A=a1, B=b2, C=c2", nullptr, L"#N/A"},
  };
  for (const SelectCase& c : cases)
    EXPECT_EQ(select(t, c.clause, c.aggregation), c.expected) << test::narrowText(c.clause);
  // Checked after all the cases, so the #N/A for an absent record and the nan of a single value
  // must also come without a recorded error.
  EXPECT_EQ(firstError(), kNoError);
}

// The three values differ by 1 at a size of 1e9, so their squares are near 1e18, beyond the 2^53
// up to which a double holds every integer. A variance taken from the sum of squares would lose
// the small difference. Deviations from the mean are -1, 0 and 1, their squares add up to 2, and 2
// / (3 - 1) = 1.
TEST_F(TableQueries, SelectVarianceSumsSquaredDeviationsFromTheGroupMean) {
  std::vector<double> values(12, 0.0);
  // Raising b by one moves the position by 2, the size of A, so the group a1, c1 sits at positions
  // 0, 2 and 4. The other records stay 0 and must not enter the result.
  values[0] = 1e9 + 1;  // (a1, b1, c1)
  values[2] = 1e9 + 2;  // (a1, b2, c1)
  values[4] = 1e9 + 3;  // (a1, b3, c1)
  Value& t = records({}, values);
  EXPECT_EQ(select(t, L"A=a1, C=c1, B agg", L"var"), L"{1}");
  EXPECT_EQ(select(t, L"A=a1, C=c1, B agg", L"stdev"), L"{1}");
}

// A refused clause or aggregation name gives #VALUE! with the argument error. A table without an
// index is a different failure, with #N/A and its own code.
TEST_F(TableQueries, SelectRefusesBadArgumentsAndClauses) {
  Value& t = records();
  const SelectCase cases[] = {
      {L"A=a1", L"median", L"#VALUE!"},     {L"", nullptr, L"#VALUE!"},
      {L"D=d1", nullptr, L"#VALUE!"},       {L"A=a3", nullptr, L"#VALUE!"},
      {L"A is a1", nullptr, L"#VALUE!"},    {L"A agg, A agg", nullptr, L"#VALUE!"},
      {L"A=a1, A=a2", nullptr, L"#VALUE!"},
  };
  for (const SelectCase& c : cases) {
    // Without this the error recorded by the previous case would still be there, and the check
    // below would pass even if this call recorded nothing.
    clearErrors();
    EXPECT_EQ(select(t, c.clause, c.aggregation), c.expected) << test::narrowText(c.clause);
    EXPECT_EQ(firstError(), kErrorSelectArguments) << test::narrowText(c.clause);
  }
  clearErrors();
  // A clause of this length is refused with the same error as a malformed one.
  EXPECT_EQ(select(t, std::wstring(8196, L' ')), L"#VALUE!");
  EXPECT_EQ(firstError(), kErrorSelectArguments);

  clearErrors();
  // table() attaches no index to the array, so the clause cannot be matched to fields even though
  // it is well formed.
  Value& plain = table({{1.0}});
  EXPECT_EQ(select(plain, L"A=a1"), L"#N/A");
  EXPECT_EQ(firstError(), kErrorInconsistentTable);

  // Every mark is cleared again after a call.
  for (IndexSet* set : index.indexSets) {
    // The refused clauses above count here too. A clause like "A=a1, A=a2" fails only at its
    // second term, and a mark left behind on A would change what the next query on this index
    // selects.
    EXPECT_FALSE(index.isFixed(*set, -1));
    EXPECT_FALSE(index.isAggregated(*set, -1));
  }
}

// Within a row or column argument the first field named varies fastest: rows B, C run b1, b2, b3
// for c1 and then again for c2, and columns C, B run 111, 112, 121, 122. Field names match in
// either case. The record left out, (a2, b3, c2), appears as 0 at the place where 232 would stand.
TEST_F(TableQueries, PivotLaysTheRecordsOutOverRowAndColumnFields) {
  Value& t = records({{2, 3, 2}});
  EXPECT_EQ(pivot(t, text(L"A"), table({{L"B", L"c"}})),
            L"{111,211;121,221;131,231;112,212;122,222;132,0}");
  EXPECT_EQ(pivot(t, table({{L"C", L"B"}}), text(L"a")),
            L"{111,112,121,122,131,132;211,212,221,222,231,0}");
  EXPECT_EQ(firstError(), kNoError);

  // Stands for an omitted row argument, both in the refused cases and in the last call of this
  // test.
  Value missing(&context);
  missing.setKind(kind::missing);
  const std::pair<const Value*, const Value*> bad[] = {
      {&text(L"A"), &text(L"B")},                        // C left out
      {&table({{L"A", L"B"}}), &table({{L"C", L"A"}})},  // A twice
      {&table({{L"A", L"B", L"C", L"D"}}), &missing},    // D no field
      {&number(1), &table({{L"B", L"C"}})},
  };
  // Taken together, columns and rows have to name A, B and C once each; a field left out, repeated
  // or unknown is refused, and so is a number in place of a name.
  for (const auto& [columns, rows] : bad) {
    clearErrors();
    EXPECT_EQ(pivot(t, *columns, *rows), L"#VALUE!");
    EXPECT_EQ(firstError(), kErrorPivotArguments);
  }
  clearErrors();
  // With all three fields in the columns and no row fields, the twelve combinations form a single
  // row, in the same order as the positions in the index.
  EXPECT_EQ(pivot(t, table({{L"A", L"B", L"C"}}), missing),
            L"{111,211,121,221,131,231,112,212,122,222,132,0}");
  EXPECT_EQ(firstError(), kNoError);
}

// In this mode the result is a map of degrees per decision variable instead of a number. One cell
// depending on variable 2 is enough to make a selection that covers it depend on variable 2 to the
// same degree, and on no other.
TEST_F(TableQueries, SelectInTheStructureAnalysisDependsOnTheTablesValues) {
  context.evalMode = kind::degreeMap;
  Value& t = records();
  // With nothing left out, the row is the position plus one, so row 3 holds position 2, the record
  // (a1, b2, c1). The clause "A=a1, B agg" covers it.
  Value& dependent = t.array->at(3, 0);
  // A fatal check, because the cast on the next line is only valid once the payload really is a
  // degree map.
  ASSERT_TRUE(dependent.setKindSized(kind::degreeMap, 3));
  static_cast<DegreeMapValue&>(*dependent.payload).setDegree(2, 1);
  auto& args = arguments({&t, &text(L"A=a1, B agg")});
  const Value& r = *SELECT(nullptr, 2, args.data(), &context);
  // The kind is checked first for the same reason as above: the payload may only be read as a
  // degree map if the result has that kind.
  ASSERT_EQ(r.kind, kind::degreeMap);
  const auto& map = static_cast<const DegreeMapValue&>(*r.payload);
  EXPECT_EQ(std::vector<std::int32_t>({map.degreeOf(1), map.degreeOf(2), map.degreeOf(3)}),
            (std::vector<std::int32_t>{0, 1, 0}));
  EXPECT_EQ(firstError(), kNoError);

  // Values that depend on no decision variable are selected as usual.
  EXPECT_EQ(select(records(), L"A=a2, B=b3, C=c1"), L"{231}");
}

namespace {

// A table cube over the dimensions Year (2020..2022), Region (North, South)
// and Product (p, q) with seven of the twelve combinations, and a plain
// table of the same cells keyed by index sets of the same names and
// elements. A record's value is the first cell of its row: its Year text.
class TableCubeQueries : public ::testing::Test, public test::StructuredTestContext {
 protected:
  // Builds the same seven records twice. The cube gets its index from QorTableCube over the
  // dimensions, and the plain table gets one filled by hand over index sets of equal names, so
  // differing answers point to how the fields are resolved.
  TableCubeQueries() {
    year = &dimension(L"Year", dimensionkind::structural, 3);
    // dimension() has set the range 1..3; this replaces it so that the elements are the years
    // themselves.
    year->setRange(2020, 2022);
    region = &namedDimension(L"Region", dimensionkind::structural, {L"North", L"South"});
    product = &namedDimension(L"Product", dimensionkind::structural, {L"p", L"q"});
    cube = &table({{L"Year", L"Region", L"Product"},
                   {L"2020", L"North", L"p"},
                   {L"2021", L"South", L"p"},
                   {L"2022", L"North", L"p"},
                   {L"2020", L"South", L"q"},
                   {L"2022", L"North", L"q"},
                   {L"2021", L"North", L"q"},
                   {L"2022", L"South", L"q"}});
    // The amount in row r is r, so the number returned by QorTableCube tells directly which record
    // it found.
    amounts = &table({{L"amount"}, {1.0}, {2.0}, {3.0}, {4.0}, {5.0}, {6.0}, {7.0}});
    // The call is needed for its side effect as well, as it attaches the cube to the array. The 1
    // is the amount of the first record, (2020, North, p). Non-fatal checks are used because
    // Google Test's ASSERT macros cannot be used in a constructor.
    EXPECT_EQ(QorTableCube(nullptr, cube, amounts, &context)->number, 1);
    EXPECT_NE(cube->array->tableCube, nullptr);

    context.indexSets = std::make_unique<IndexSetRegistry>();
    IndexSet* years = context.indexSets->findOrCreate(L"Year", 0, 0, 0);
    // Years are keyed by number, so the numbers and the count are filled in directly; the other
    // two sets are keyed by name.
    years->elementNumbers = {2020, 2021, 2022};
    years->count = 3;
    IndexSet* regions = context.indexSets->findOrCreate(L"Region", 0, 0, 0);
    regions->setElementNames({L"North", L"South"});
    IndexSet* products = context.indexSets->findOrCreate(L"Product", 0, 0, 0);
    products->setElementNames({L"p", L"q"});
    plainIndex.indexSets = {years, regions, products};
    plain = &make();
    plain->assign(*cube);
    // From here on queries on plain resolve fields through the index sets and not through the
    // model dimensions.
    plain->array->tableCube = &plainIndex;
    // Row 0 holds the field names and is no record.
    for (std::int32_t r = 1; r < cube->array->rows; ++r) {
      // Year varies fastest with 3 elements, then Region with 2, in the order given to
      // plainIndex.indexSets. With zero-based elements, (2021, South, p) has position 1 + 3 * (1 +
      // 2 * 0) = 4, and (2022, South, q) has 2 + 3 * (1 + 2 * 1) = 11, the last of the twelve. The
      // year cell is text, so it is converted before the lookup by number.
      const std::int32_t position =
          years->selectNumber(std::stod(cube->array->at(r, 0).text), false, -1) +
          3 * (regions->selectName(cube->array->at(r, 1).text, false, -1) +
               2 * products->selectName(cube->array->at(r, 2).text, false, -1));
      plainIndex.addRecord(position, r);
    }
  }

  // The result text and the recorded error of a SELECT.
  std::pair<std::wstring, ErrorCode> select(Value& t, const wchar_t* clause,
                                            const wchar_t* aggregation) {
    // Clearing first ties the returned error to this call alone, so that pairs from two tables can
    // be compared directly.
    clearErrors();
    std::vector<const Value*> values{&t, &text(clause)};
    if (aggregation) values.push_back(&text(aggregation));
    auto& args = arguments(values);
    const std::wstring r = test::resultText(
        *SELECT(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &context));
    return {r, firstError()};
  }

  std::pair<std::wstring, ErrorCode> pivot(Value& t, const Value& columns, const Value& rows) {
    clearErrors();
    auto& args = arguments({&t, &columns, &rows});
    // The braces matter: a braced list is evaluated from left to right, so PIVOT has run before
    // firstError() reads the context. As arguments of an ordinary function call the two could run
    // in either order.
    return {test::resultText(*PIVOT(nullptr, 3, args.data(), &context)), firstError()};
  }

  Dimension* year = nullptr;
  Dimension* region = nullptr;
  Dimension* product = nullptr;
  Value* cube = nullptr;
  Value* amounts = nullptr;
  // The index behind plain, which only points to it; it has to live as long as plain is queried.
  TableIndex plainIndex;
  Value* plain = nullptr;
};

}  // namespace

TEST_F(TableCubeQueries, SelectOverTheCubesDimensionsAnswersAsOverIndexSets) {
  // A selected record shows the text of its Year cell, so three records of 2022 give the same text
  // three times. The last clause names a valid combination that has no record and yields #N/A
  // without an error.
  const std::pair<const wchar_t*, std::wstring> expected[] = {
      {L"Region=North, Product=p", L"{\"2020\";\"2022\"}"},
      {L"year = 2022", L"{\"2022\";\"2022\";\"2022\"}"},
      {L"Year=2021, Region='south', Product=p", L"{\"2021\"}"},
      {L"Year=2021, Region=South, Product=q", L"#N/A"},
  };
  for (const auto& [clause, result] : expected)
    EXPECT_EQ(select(*cube, clause, nullptr), std::make_pair(result, kNoError))
        << test::narrowText(clause);
  // One count per year for product q: 2020 has only South, 2021 only North, and 2022 has both.
  EXPECT_EQ(select(*cube, L"Product=q, Region agg", L"count"),
            std::make_pair(std::wstring(L"{1;1;2}"), kNoError));

  // These 6 clauses and 11 aggregations make 66 comparisons. The selected values are texts, so no
  // result is spelled out for the numeric aggregations; what is required is that cube and plain
  // table agree in both result and error.
  const wchar_t* clauses[] = {L"Region=North, Product=p", L"Product=q, Region agg",
                              L"Year agg, Product agg",   L"year = 2022",
                              L"Region agg, Year=2021",   L"Region=South"};
  const wchar_t* aggregations[] = {nullptr,  L"sum",   L"avg",  L"product", L"max", L"min",
                                   L"count", L"first", L"last", L"stdev",   L"var"};
  for (const wchar_t* clause : clauses)
    for (const wchar_t* aggregation : aggregations)
      EXPECT_EQ(select(*cube, clause, aggregation), select(*plain, clause, aggregation))
          << test::narrowText(clause) << " " << (aggregation ? test::narrowText(aggregation) : "");
}

TEST_F(TableCubeQueries, PivotLaysTheCubesRecordsOutOverItsDimensions) {
  // Rows run over the years for p and then for q, and the columns are North and South. The first
  // row is (2020, p), recorded only for North, hence "2020",0; the last is (2022, q), recorded for
  // both regions. Combinations without a record show 0 even though the other cells are texts.
  const auto grid = pivot(*cube, text(L"Region"), table({{L"Year", L"Product"}}));
  EXPECT_EQ(grid,
            std::make_pair(std::wstring(L"{\"2020\",0;0,\"2021\";\"2022\",0;0,\"2020\";\"2021\",0;"
                                        L"\"2022\",\"2022\"}"),
                           kNoError));
  EXPECT_EQ(grid, pivot(*plain, text(L"Region"), table({{L"Year", L"Product"}})));
}

TEST_F(TableCubeQueries, BadFieldsAndElementsGiveTheQueryErrors) {
  // The cube must refuse the same kinds of input as an index over index sets: an unknown field, an
  // element outside the field, and a field named twice.
  const std::wstring valueError = L"#VALUE!";
  const wchar_t* badClauses[] = {L"Nosuch=1", L"Year=2030", L"Region=West",
                                 L"Region agg, Region agg"};
  for (const wchar_t* clause : badClauses)
    EXPECT_EQ(select(*cube, clause, nullptr), std::make_pair(valueError, kErrorSelectArguments))
        << test::narrowText(clause);

  const std::pair<const Value*, const Value*> badFields[] = {
      {&text(L"Region"), &text(L"Year")},                                   // Product left out
      {&table({{L"Region", L"Nosuch"}}), &table({{L"Year", L"Product"}})},  // no such field
      {&table({{L"Region", L"Year"}}), &table({{L"Year", L"Product"}})},    // Year twice
  };
  for (const auto& [columns, rows] : badFields)
    EXPECT_EQ(pivot(*cube, *columns, *rows), std::make_pair(valueError, kErrorPivotArguments));
}

// The current index of a dimension is shared between cube evaluation and anything else that walks
// the dimensions, so a query must leave it as it found it.
TEST_F(TableCubeQueries, QueriesLeaveTheDimensionsWhereTheCubeIsEvaluated) {
  // Zero-based places: 1, 1 and 0 stand for 2021, South and p. They differ from the first record,
  // so a query that resets the dimensions to their start would be noticed.
  year->putIndex(1, -1);
  region->putIndex(1, -1);
  product->putIndex(0, -1);
  // The results are ignored on purpose. The clause fixes a year other than the current one and
  // folds Region, and the pivot covers all three dimensions.
  select(*cube, L"Year=2022, Region agg", L"sum");
  pivot(*cube, text(L"Region"), table({{L"Year", L"Product"}}));
  EXPECT_EQ(std::vector<std::int32_t>(
                {year->currentIndex(-1), region->currentIndex(-1), product->currentIndex(-1)}),
            (std::vector<std::int32_t>{1, 1, 0}));
  // The record of (2021, South, p) is the second.
  EXPECT_EQ(QorTableCube(nullptr, cube, amounts, &context)->number, 2);
}
