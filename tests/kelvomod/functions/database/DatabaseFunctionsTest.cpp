/*
 * Checks the database functions, mostly by compiling and evaluating whole formulas over a small
 * people table. A formula holds the database with its header row, a field, and criteria whose
 * first row names columns; the expected kind and number are compared with the result. Other tests
 * call the functions directly, to build cells by hand, to read the recorded error, or to run in an
 * analysis mode where dependences are returned instead of a sum.
 */
#include "kelvomod/functions/database/DatabaseFunctions.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/AnalysisValues.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace kelvo;
using test::holds;
using test::holdsError;

namespace {

// The people database: Age and City of three records.
const std::wstring kPeople = L"{\"Age\",\"City\";35,\"London\";35,\"Rome\";5,\"Paris\"}";

// A formula and its result: the kind and number (the code of an error).
struct DatabaseCase {
  std::wstring formula;
  ValueKind kind;
  double number;
};

// Copies character by character, which suits the plain ASCII formulas used here and serves only
// the failure messages.
std::string narrowDatabaseFormula(const std::wstring& s) { return std::string(s.begin(), s.end()); }

// A formula that does not compile ends this helper at once, so the cases after it are not run. A
// wrong result only records a failure and the loop goes on.
void expectDatabaseResults(std::initializer_list<DatabaseCase> cases) {
  for (const DatabaseCase& c : cases) {
    FormulaEvaluation f(c.formula);
    ASSERT_TRUE(f.compiled()) << narrowDatabaseFormula(c.formula);
    const Value* v = &f.value();
    EXPECT_TRUE(c.kind == kind::error ? holdsError(v, static_cast<ErrorValueCode>(c.number))
                                      : holds(v, c.kind, c.number))
        << narrowDatabaseFormula(c.formula);
  }
}

// Field and criteria are pasted in as formula source, so a text needs its own quotes inside the
// argument. An empty field leaves the argument out, giving two commas in a row.
std::wstring onPeople(const wchar_t* function, const wchar_t* field, const wchar_t* criteria) {
  return std::wstring(function) + L"(" + kPeople + L"," + field + L"," + criteria + L")";
}

constexpr double kValueErrorCode = errorvalue::value;

}  // namespace

TEST(DatabaseFunctions, ConditionsCombineWithAndAcrossColumnsAndOrDownAColumn) {
  // Conditions are joined by column, not by row: Age must be over 30 or under 10, and City must be
  // Paris or London. That keeps 35 London and 5 Paris, sum 40. Reading each criteria row as one
  // joint condition would match no record at all.
  const wchar_t* orDown = L"{\"Age\",\"City\";\">30\",\"Paris\";\"<10\",\"London\"}";
  // Header names are compared without regard to case. DCOUNT without a field counts the matching
  // records, while with City it finds only texts and gives 0.
  expectDatabaseResults({
      {onPeople(L"DSUM", L"\"Age\"", orDown), kind::number, 40},
      {onPeople(L"DCOUNTA", L"\"City\"", orDown), kind::integer, 2},
      {onPeople(L"DSUM", L"\"Age\"", L"{\"Age\",\"City\";\">30\",\"Rome\"}"), kind::number, 35},
      {onPeople(L"DSUM", L"\"age\"", L"{\"AGE\";\">30\";\"<10\"}"), kind::number, 75},
      {onPeople(L"DCOUNT", L"", L"{\"Age\";\">30\"}"), kind::integer, 2},
      {onPeople(L"DCOUNT", L"\"City\"", L"{\"Age\";\">30\"}"), kind::integer, 0},
  });
}

TEST(DatabaseFunctions, AggregatesWithoutAMatchingRecord) {
  const wchar_t* none = L"{\"Age\";\">100\"}";
  // With no match the sum stays at 0, the product at 1 and the extremes at their limits, while a
  // mean has nothing to divide by. The condition "<10" leaves one record: the sample variance
  // would divide by 1 - 1 and fails, the population variance is 0.
  expectDatabaseResults({
      {onPeople(L"DSUM", L"\"Age\"", none), kind::number, 0},
      {onPeople(L"DPRODUCT", L"\"Age\"", none), kind::number, 1},
      {onPeople(L"DMAX", L"\"Age\"", none), kind::number, -1.7e308},
      {onPeople(L"DMIN", L"\"Age\"", none), kind::number, 1.7e308},
      {onPeople(L"DAVERAGE", L"\"Age\"", none), kind::error, errorvalue::div0},
      {onPeople(L"DVAR", L"\"Age\"", L"{\"Age\";\"<10\"}"), kind::error, errorvalue::div0},
      {onPeople(L"DVARP", L"\"Age\"", L"{\"Age\";\"<10\"}"), kind::number, 0},
      {onPeople(L"DGET", L"\"Age\"", none), kind::error, kValueErrorCode},
  });
}

TEST(DatabaseFunctions, AggregatesOverMatchingRecords) {
  const wchar_t* all = L"{\"Age\";\">0\"}";
  // The ages 35, 35 and 5 have the mean 25 and the deviations 10, 10 and -20, whose squares add up
  // to 600. Divided by 3 that is 200, divided by 2 it is 300. DGET hands on the cell with its
  // integer kind, where the aggregates give a number.
  expectDatabaseResults({
      {onPeople(L"DAVERAGE", L"\"Age\"", all), kind::number, 25},
      {onPeople(L"DPRODUCT", L"\"Age\"", all), kind::number, 35 * 35 * 5},
      {onPeople(L"DMAX", L"\"Age\"", all), kind::number, 35},
      {onPeople(L"DMIN", L"\"Age\"", all), kind::number, 5},
      {onPeople(L"DVARP", L"\"Age\"", all), kind::number, 200},
      {onPeople(L"DVAR", L"\"Age\"", all), kind::number, 300},
      {onPeople(L"DSTDEVP", L"\"Age\"", all), kind::number, std::sqrt(200.0)},
      {onPeople(L"DGET", L"\"Age\"", L"{\"City\";\"Rome\"}"), kind::integer, 35},
      // The first matching value starts the extreme, however small.
      {L"DMAX({\"x\";-1.75E+308},\"x\",{\"x\";\"<0\"})", kind::number, -1.75e308},
  });
}

TEST(DatabaseFunctions, FieldsByNumberOrName) {
  const wchar_t* old = L"{\"Age\";\">30\"}";
  // A field given as a number is cut to a whole column number counted from 1: TRUE is Age, 2.9 is
  // City, and 0 and 3 lie outside the two columns. DGET needs a single matching record, so the two
  // ages over 30 are an error.
  expectDatabaseResults({
      {onPeople(L"DSUM", L"TRUE", old), kind::number, 70},
      {onPeople(L"DCOUNTA", L"2.9", old), kind::integer, 2},
      {onPeople(L"DSUM", L"0", old), kind::error, kValueErrorCode},
      {onPeople(L"DSUM", L"3", old), kind::error, kValueErrorCode},
      {onPeople(L"DSUM", L"\"Height\"", old), kind::error, kValueErrorCode},
      {onPeople(L"DGET", L"\"City\"", L"{\"Age\";\"<10\"}"), kind::error, kValueErrorCode},
      {onPeople(L"DGET", L"\"Age\"", old), kind::error, kValueErrorCode},
      // A criteria header that names no field, and a database of one row.
      {onPeople(L"DSUM", L"\"Age\"", L"{\"Height\";\">1\"}"), kind::error, kValueErrorCode},
      {L"DSUM({\"Age\",\"City\"},\"Age\",{\"Age\";1})", kind::error, kValueErrorCode},
      {onPeople(L"DSUM", L"\"Age\"", L"5"), kind::error, kValueErrorCode},
  });
}

TEST(DatabaseFunctions, CriterionTexts) {
  const std::wstring names = L"{\"n\";\"ab\";\"abc\";\"ABC\";\"ac\";\"apple\";\"\";0;\"b\"}";
  // The criterion lands inside quotes in the formula source, so it must not contain a quote
  // itself.
  const auto countNames = [&](const wchar_t* criterion) {
    return L"DCOUNTA(" + names + L",\"n\",{\"n\";\"" + criterion + L"\"})";
  };
  // Of the eight cells, "<>abc" drops both abc and ABC, which leaves 6. Blanks before and after an
  // operator are skipped. The criterion "x" must not read as 0, or the record 0 would be counted.
  // FALSE matches only the FALSE cell, which DCOUNTA counts and DCOUNT does not, as it is no
  // number.
  expectDatabaseResults({
      {countNames(L"ab*"), kind::integer, 3},
      {countNames(L"a?c"), kind::integer, 2},
      {countNames(L"<b"), kind::integer, 6},
      // "=" matches the empty text and the number 0.
      {countNames(L"="), kind::integer, 2},
      {countNames(L"<>abc"), kind::integer, 6},
      {countNames(L"  >= b"), kind::integer, 1},
      // Date texts compare with date serials (45306 is 15 January 2024).
      {L"DCOUNT({\"D\";45305;45306;45400},\"D\",{\"D\";\">=1/15/2024\"})", kind::integer, 2},
      {L"DCOUNT({\"D\";1;2;3},\"D\",{\"D\";\"<>2\"})", kind::integer, 2},
      // A text criterion equals a number only when it reads as one.
      {onPeople(L"DSUM", L"\"Age\"", L"{\"Age\";\"35\"}"), kind::number, 70},
      {onPeople(L"DSUM", L"\"Age\"", L"{\"Age\";\"London\"}"), kind::number, 0},
      {L"DCOUNT({\"D\";0;1},\"D\",{\"D\";\"x\"})", kind::integer, 0},
      {L"DCOUNT({\"B\";TRUE;FALSE;1},\"B\",{\"B\";FALSE})", kind::integer, 0},
      {L"DCOUNTA({\"B\";TRUE;FALSE;1},\"B\",{\"B\";FALSE})", kind::integer, 1},
  });
}

TEST(DatabaseFunctions, VariancesTakeTheDeviationsFromTheMean) {
  FormulaEvaluation equal(L"DSTDEV({\"x\";0.1;0.1;0.1},\"x\",{\"x\";\">0\"})");
  ASSERT_EQ(equal.value().kind, kind::number);
  // The sum of three 0.1 is not exact in binary, so the mean may differ from 0.1 in its last bit;
  // hence a bound instead of a comparison with 0.
  EXPECT_LT(equal.value().number, 1e-16);
  // Squares of values near 1e9 are about 1e18, beyond the 2^53 up to which a double holds every
  // whole number, so subtracting sums of squares would lose the result. The deviations -1, 0 and 1
  // give 2 / 2 = 1 exactly. In the second case the squares add up to 32, and the root of 32 / 8 is
  // 2.
  expectDatabaseResults({
      {L"DVAR({\"x\";1000000001;1000000002;1000000003},\"x\",{\"x\";\">0\"})", kind::number, 1},
      {L"DSTDEVP({\"x\";2;4;4;4;5;5;7;9},1,{\"x\";\">0\"})", kind::number, 2},
  });
}

TEST(DatabaseFunctions, TooLongCriterionFailsTheCall) {
  test::RuntimeValues values;
  Value& database = values.make();
  ASSERT_TRUE(database.makeArray(2, 1));
  database.array->at(0, 0).setString(L"n");
  database.array->at(1, 0).setNumber(1);
  Value& criteria = values.make();
  ASSERT_TRUE(criteria.makeArray(2, 1));
  criteria.array->at(0, 0).setString(L"n");
  criteria.array->at(1, 0).setString(std::wstring(255, L'1'));
  Value& field = values.integer(1);
  Value result(&values.context);
  // 255 characters are read (a number that no record equals).
  EXPECT_TRUE(holds(fnDCOUNT(&result, &database, &field, &criteria, &values.context),
                    kind::integer, 0));
  // Must be read before the second call, which records an error in the same context.
  EXPECT_EQ(values.firstError(), kNoError);
  criteria.array->at(1, 0).setString(std::wstring(300, L'a'));
  EXPECT_TRUE(holdsError(fnDCOUNT(&result, &database, &field, &criteria, &values.context),
                         errorvalue::value));
  EXPECT_EQ(values.firstError(), kErrorExpressionTooLong);
  ASSERT_TRUE(values.context.errorDetail);
  EXPECT_EQ(values.context.errorDetail->detail, L"criteria max 256 chars");
}

TEST(DatabaseFunctions, ConditionOfTheWrongKindIsNotMetAndRecorded) {
  // DCOUNT would not count TRUE even if it met the condition, so the result 2 alone proves little.
  // The recorded error shows that the comparison was refused, although the call still succeeds.
  FormulaEvaluation f(L"DCOUNT({\"A\";TRUE;1;2},\"A\",{\"A\";\">=1\"})");
  ASSERT_TRUE(f.compiled());
  EXPECT_TRUE(holds(&f.value(), kind::integer, 2));
  EXPECT_EQ(f.error(), kErrorDatabaseCriterionVariable);
  EXPECT_EQ(f.errorDetail(), L"DB_FUNC");
}

TEST(DatabaseFunctions, DselectReturnsTheCellsOrTheirKeywordAggregate) {
  FormulaEvaluation column(onPeople(L"DSELECT", L"\"City\"", L"{\"Age\";\">0\"}"));
  // These are assertions because the lines after them reach into the array, which is there only
  // for this kind and size.
  ASSERT_EQ(column.value().kind, kind::array);
  ASSERT_EQ(column.value().array->rows, 3);
  ASSERT_EQ(column.value().array->columns, 1);
  EXPECT_EQ(column.value().array->at(2, 0).text, L"Paris");
  const wchar_t* all = L"{\"Age\";\">0\"}";
  const auto select = [&](const wchar_t* keyword) {
    return L"DSELECT(" + kPeople + L",\"Age\"," + all + L"," + keyword + L")";
  };
  // Keywords are read without regard to case. "first" and "last" hand on the cell with its integer
  // kind, while the sum, mean and extremes are numbers. An unknown keyword and an empty selection
  // both give #N/A, but a keyword that is not a text is a value error.
  expectDatabaseResults({
      {select(L"\"Count\""), kind::integer, 3},
      {select(L"\"mean\""), kind::number, 25},
      {select(L"\"SUM\""), kind::number, 75},
      {select(L"\"product\""), kind::number, 6125},
      {select(L"\"first\""), kind::integer, 35},
      {select(L"\"last\""), kind::integer, 5},
      {select(L"\"max\""), kind::number, 35},
      {select(L"\"min\""), kind::number, 5},
      {select(L"\"variance\""), kind::number, 300},
      {select(L"\"stdev\""), kind::number, std::sqrt(300.0)},
      {select(L"\"median\""), kind::error, errorvalue::na},
      {select(L"1"), kind::error, kValueErrorCode},
      {onPeople(L"DSELECT", L"\"Age\"", L"{\"Age\";\">99\"}"), kind::error, errorvalue::na},
  });
}

TEST(DatabaseFunctions, KeywordAggregateOfShortLists) {
  test::RuntimeValues values;
  Context* ctx = &values.context;
  const Value& one = values.number(4);
  // One value leaves 1 - 1 = 0 as the divisor of the sample deviation.
  EXPECT_TRUE(holdsError(aggregateByKeyword({&one}, L"stdev", ctx), errorvalue::div0));
  // An empty list, like a null keyword below, gives a NaN of kind number and not an error value.
  // It takes isnan to see this, since a NaN is unequal even to itself.
  const Value* none = aggregateByKeyword({}, L"sum", ctx);
  EXPECT_TRUE(none->kind == kind::number && std::isnan(none->number));
  const Value* noKeyword = aggregateByKeyword({&one}, nullptr, ctx);
  EXPECT_TRUE(std::isnan(noKeyword->number));
}

namespace {

// A database call in a structure analysis mode: the header row Age, Cost
// over two records, and the criteria Age > 30.
class DatabaseAnalysisTest : public ::testing::Test {
 protected:
  // Only the headers, the condition and the field are filled in. Each test sets the four record
  // cells itself, as their contents are what it is about.
  DatabaseAnalysisTest() {
    database.makeArray(3, 2);
    database.array->at(0, 0).setString(L"Age");
    database.array->at(0, 1).setString(L"Cost");
    criteria.makeArray(2, 1);
    criteria.array->at(0, 0).setString(L"Age");
    criteria.array->at(1, 0).setString(L">30");
    field.setString(L"Cost");
  }
  Value& cell(std::int32_t r, std::int32_t c) { return database.array->at(r, c); }
  // No result slot is passed, so the returned pointer is the only way to the outcome.
  const Value* dsum() { return fnDSUM(nullptr, &database, &field, &criteria, &values.context); }

  // Must be declared before the three references, which are initialised from it in the order of
  // declaration.
  test::RuntimeValues values;
  Value& database = values.make();
  Value& criteria = values.make();
  Value& field = values.make();
  const Dimension a{1, 0, 2}, b{2, 0, 3};
};

}  // namespace

// The criteria columns decide: a dependence there makes the whole
// database's dependence the result.
TEST_F(DatabaseAnalysisTest, DimensionListsOfACriteriaColumnBringInTheWholeDatabase) {
  values.context.evalMode = kind::dimensionList;
  ASSERT_TRUE(test::makeDimensionList(cell(2, 0), {&b}));
  ASSERT_TRUE(test::makeDimensionList(cell(1, 1), {&a}));
  // The Age column is named by the criteria, so its dependence on b comes first and brings in the
  // one on a from the Cost column.
  EXPECT_EQ(test::dimensionIdsOf(dsum()), (std::vector<std::int32_t>{2, 1}));
  // A dependence outside the criteria columns alone is not reported: the
  // function computes.
  cell(1, 0).setNumber(40);
  cell(2, 0).setNumber(50);
  cell(1, 1).setNumber(7);
  ASSERT_TRUE(test::makeDimensionList(cell(2, 1), {&a}));
  // Summing Age keeps the Cost cell that still holds a dimension list out of the sum: 40 + 50 =
  // 90, both being over 30.
  field.setString(L"Age");
  EXPECT_TRUE(holds(dsum(), kind::number, 90));
}

TEST_F(DatabaseAnalysisTest, DegreeMapsOfFieldCriteriaColumnAndDatabaseAreJoined) {
  values.context.evalMode = kind::degreeMap;
  values.context.formulaTable = std::make_unique<FormulaTable>(&values.context);
  // Each map marks a different position, so the joined result shows where an entry came from: the
  // third from the field, the first from the Age column, the second from the Cost column.
  ASSERT_TRUE(test::makeDegreeMap(field, {0, 0, 1}));
  ASSERT_TRUE(test::makeDegreeMap(cell(1, 0), {1, 0, 0}));
  cell(2, 0).setNumber(5);
  ASSERT_TRUE(test::makeDegreeMap(cell(2, 1), {0, 1, 0}));
  // The field compared with the criteria (4), the Age column merged
  // non-smooth (5), the Cost column taken in as it is.
  EXPECT_EQ(test::degreeClassesOf(dsum()), (std::vector<std::int32_t>{5, 1, 5}));
  EXPECT_EQ(values.context.diagnostics->entries[1].name, L"DATABASE FUNC");
}
