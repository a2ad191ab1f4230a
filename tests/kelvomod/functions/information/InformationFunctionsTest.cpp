/*
 * Checks the functions that classify a value or describe a reference, by two routes. Where a
 * formula text is enough, it is compiled and evaluated; kinds that a formula cannot easily write,
 * such as omitted arguments, NaN trials or located ranges, are built by hand and passed straight
 * to the fn functions. The reference tests share a fixture whose calling cell, member lists and
 * argument Value stand in for a compiled formula. Several checks build on the argument or context
 * left by the one before, so their order matters.
 */
#include "kelvomod/functions/information/InformationFunctions.h"

#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/formula/CompilerFixture.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/ColumnCells.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/workbook/WorkbookRecords.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/CellRange.h"
#include "support/FakeWorkbook.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <limits>
#include <memory>
#include <string>

using namespace kelvo;
using test::holds;
using test::holdsError;

namespace {

// A formula and the kind and number of its result (the error code for an
// error).
struct InformationCase {
  const wchar_t* formula;
  ValueKind kind;
  // A boolean result is expected as 1 or 0.
  double number;
};

// Copies character by character, which keeps the text only for plain ASCII; it serves the failure
// messages alone.
std::string narrowFormula(const wchar_t* s) { return std::string(s, s + std::wcslen(s)); }

void expectInformation(std::initializer_list<InformationCase> cases) {
  // Each case gets an evaluation of its own. A formula that does not compile ends this helper at
  // once, so the later cases of the same list are not run.
  for (const InformationCase& c : cases) {
    FormulaEvaluation f(c.formula);
    ASSERT_TRUE(f.compiled()) << narrowFormula(c.formula);
    // The pointer refers to a Value reached through f, so it is used only inside this pass of the
    // loop.
    const Value* v = &f.value();
    EXPECT_TRUE(c.kind == kind::error ? holdsError(v, static_cast<ErrorValueCode>(c.number))
                                      : holds(v, c.kind, c.number))
        << narrowFormula(c.formula);
  }
}

// Error codes are kept as double to fit InformationCase::number; expectInformation casts them
// back.
constexpr double kNaError = errorvalue::na;
constexpr double kValueError = errorvalue::value;

}  // namespace

// The floor matters below zero: -1.5 goes to -2, which is even, and -0.5 to -1, which is odd,
// where cutting towards zero would give -1 and 0 and the opposite answers. Booleans, texts (even
// digits) and arrays are refused with #VALUE!, while an error argument comes back as itself.
TEST(InformationFunctions, ParityFollowsTheFloorOfTheNumber) {
  expectInformation({
      {L"ISEVEN(2.5)", kind::boolean, 1},
      {L"ISEVEN(-1.5)", kind::boolean, 1},
      {L"ISODD(-0.5)", kind::boolean, 1},
      {L"ISODD(3)", kind::boolean, 1},
      {L"ISEVEN(3)", kind::boolean, 0},
      {L"ISEVEN(TRUE)", kind::error, kValueError},
      {L"ISEVEN(\"4\")", kind::error, kValueError},
      {L"ISEVEN({2,4})", kind::error, kValueError},
      {L"ISEVEN(1/0)", kind::error, errorvalue::div0},
  });
}

// The near pairs are the point here. An empty text is not blank for ISBLANK but counts for
// COUNTBLANK. ISERR leaves out #N/A, which ISERROR includes. EXIST is false for #N/A yet true for
// #DIV/0!. ERROR.TYPE of a value that is no error is itself #N/A.
TEST(InformationFunctions, ClassificationsAndTypeCodes) {
  expectInformation({
      {L"ERROR.TYPE(SQRT(-1))", kind::integer, 6},
      {L"ERROR.TYPE(1/0)", kind::integer, 2},
      {L"ERROR.TYPE(NA())", kind::integer, 7},
      {L"ERROR.TYPE(5)", kind::error, kNaError},
      {L"TYPE({1,2})", kind::integer, 64},
      {L"TYPE(TRUE)", kind::integer, 4},
      {L"TYPE(\"a\")", kind::integer, 2},
      {L"TYPE(1/0)", kind::integer, 16},
      {L"TYPE(2.5)", kind::integer, 1},
      {L"ISBLANK(\"\")", kind::boolean, 0},
      {L"COUNTBLANK({\"\",1})", kind::integer, 1},
      {L"COUNTBLANK(\"\")", kind::integer, 1},
      {L"ISNUMBER(TRUE)", kind::boolean, 0},
      {L"ISNUMBER(2)", kind::boolean, 1},
      {L"ISNONTEXT(2)", kind::boolean, 1},
      {L"ISTEXT(\"a\")", kind::boolean, 1},
      {L"ISLOGICAL(FALSE)", kind::boolean, 1},
      {L"ISERR(NA())", kind::boolean, 0},
      {L"ISERROR(NA())", kind::boolean, 1},
      {L"ISERR(1/0)", kind::boolean, 1},
      {L"ISNA(NA())", kind::boolean, 1},
      {L"EXIST(NA())", kind::boolean, 0},
      {L"EXIST(1/0)", kind::boolean, 1},
      {L"N(TRUE)", kind::integer, 1},
      {L"N(\"t\")", kind::integer, 0},
      {L"N(NA())", kind::error, kNaError},
      {L"N(7.5)", kind::number, 7.5},
      {L"ISREF({1,2})", kind::boolean, 0},
  });
}

TEST(InformationFunctions, NOfAnArrayTurnsBooleansAndTextsIntoNumbers) {
  FormulaEvaluation f(L"N({TRUE,2,\"t\"})");
  ASSERT_TRUE(f.compiled());
  const Value& v = f.value();
  ASSERT_EQ(v.kind, kind::array);
  ASSERT_EQ(v.array->columns, 3);
  EXPECT_TRUE(holds(&v.array->at(0, 0), kind::integer, 1));
  // The 2 comes back with the integer kind, unlike the scalar N(7.5), which stays a number.
  EXPECT_TRUE(holds(&v.array->at(0, 1), kind::integer, 2));
  EXPECT_TRUE(holds(&v.array->at(0, 2), kind::integer, 0));
}

TEST(InformationFunctions, OmittedAndNanValues) {
  test::RuntimeValues values;
  Value result(&values.context);
  // An omitted argument has a kind of its own, so ISOMITTED tells it from a number 0.
  EXPECT_TRUE(holds(fnISOMITTED(&result, &values.ofKind(kind::missing)), kind::boolean, 1));
  EXPECT_TRUE(holds(fnISOMITTED(&result, &values.number(0)), kind::boolean, 0));
  EXPECT_TRUE(holdsError(fnTYPE(&result, &values.ofKind(kind::missing)), errorvalue::value));
  EXPECT_TRUE(holds(fnISBLANK(&result, &values.ofKind(kind::empty)), kind::boolean, 1));
  // An empty value counts as 0, which is even.
  EXPECT_TRUE(holds(fnISEVEN(&result, &values.ofKind(kind::empty)), kind::boolean, 1));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A NaN held by a number counts as an error although the kind is not error.
  EXPECT_TRUE(holds(fnISERR(&result, &values.number(nan)), kind::boolean, 1));
  Value& trials = values.ofKind(kind::empty);
  // The payload is made with room for two trials, whose elements are counted from 1.
  ASSERT_TRUE(trials.setKindSized(kind::trialVector, 2));
  auto* vector = dynamic_cast<VectorValue*>(trials.payload.get());
  vector->setElement(nan, 1);
  vector->setElement(3, 2);
  // The answer is given trial by trial: {NaN, 3} becomes {1, 0}, still a trial vector.
  const Value* flags = fnISERROR(&result, &trials);
  ASSERT_EQ(flags->kind, kind::trialVector);
  const auto* out = dynamic_cast<const VectorValue*>(flags->payload.get());
  ASSERT_EQ(out->count, 2);
  EXPECT_EQ(out->element(1), 1);
  EXPECT_EQ(out->element(2), 0);
  // A dimensioned array: 1 for each NaN element.
  const Dimension d(20, 0, 2);
  Value& grid = values.make();
  ASSERT_TRUE(grid.setKind(kind::dimArray));
  DimensionList list;
  list.dimensions = {const_cast<Dimension*>(&d)};
  auto data = std::make_unique<double[]>(2);
  // The array data is counted from 0, unlike the trials above.
  data[0] = 3;
  data[1] = nan;
  ASSERT_TRUE(static_cast<DimArrayValue&>(*grid.payload).setData(list, 2, data));
  const Value* arrayFlags = fnISERR(&result, &grid);
  ASSERT_EQ(arrayFlags->kind, kind::dimArray);
  const auto& elements = static_cast<const DimArrayValue&>(*arrayFlags->payload);
  ASSERT_EQ(elements.count, 2);
  EXPECT_EQ(elements.data[0], 0);
  EXPECT_EQ(elements.data[1], 1);
  // None of the calls above, refusals included, recorded an error in the context; they answer
  // through their result alone.
  EXPECT_EQ(values.firstError(), kNoError);
}

namespace {

// A calling cell at C3 of sheet 2 whose formula refers to the cell A1 (with
// a formula) and the range A1:B2 (whose cell A1 is its only member).
class ReferenceInformationTest : public ::testing::Test {
 protected:
  ReferenceInformationTest() : fixture(test::CompilerFixture::Host::workbook) {
    // The context only points at scratch, a member of this fixture, so the destructor has to take
    // the pointer back.
    fixture.context.scratchValue = &scratch;
    caller = &fixture.cell(L"c3", 3, 3, L"");
    // The caller sits on sheet 2 while the ranges lie on sheet 1, so a SHEET result shows which of
    // the two was read.
    caller->value.location->sheet = 2;
    fixture.context.setCurrentSymbol(caller);
    Symbol& a1 = fixture.cell(L"a1", 1, 1, L"1+1");
    a1.flags |= symbolflag::hasFormula;
    Symbol* range = fixture.context.symbolTable->findOrInsert(L"s1!a1:b2");
    range->value.location = std::make_unique<CellLocation>();
    // The numbers are sheet, first row, first column, last row and last column.
    test::setRange(*range->value.location, {1, 1, 1, 2, 2});
    // Only A1 is listed; the other three cells of A1:B2 have no symbol here and so count as cells
    // without a formula.
    range->list.append(&a1, true);
    // The caller's list names what its formula refers to. The references to A1 and A1:B2 in the
    // tests match an entry of it; row 5, column 5 matches none.
    caller->list.append(&a1, true);
    caller->list.append(range, true);
  }
  // Members are destroyed in reverse order, so scratch goes before the fixture that owns the
  // context. Clearing the pointer here keeps the context from holding a dead Value during that
  // time.
  ~ReferenceInformationTest() override { fixture.context.scratchValue = nullptr; }

  // Gives the shared arg a new location and returns it. The former location is freed, and a later
  // use of &arg still sees the last reference made here.
  Value& reference(const test::RangeSpec& spec) {
    arg.location = std::make_unique<CellLocation>();
    test::setRange(*arg.location, spec);
    return arg;
  }

  test::CompilerFixture fixture;
  Value scratch{&fixture.context};
  Symbol* caller = nullptr;
  Value arg{&fixture.context};
  Value result{&fixture.context};
};

}  // namespace

TEST_F(ReferenceInformationTest, IsformulaLooksAtTheReferencedCells) {
  EXPECT_TRUE(holds(fnISFORMULA(&result, &reference({1, 1, 1, 1, 1})), kind::boolean, 1));
  // arg still refers to A1 from the line before.
  EXPECT_TRUE(holds(fnISREF(&result, &arg), kind::boolean, 1));
  EXPECT_TRUE(holds(fnISFORMULA(&result, &reference({1, 1, 1, 2, 2})), kind::boolean, 1));
  // A cell the caller does not know is simply no formula, not an error.
  EXPECT_TRUE(holds(fnISFORMULA(&result, &reference({1, 5, 5, 5, 5})), kind::boolean, 0));
  // Without a location arg is no reference at all, and the answer is #VALUE!.
  arg.location.reset();
  EXPECT_TRUE(holdsError(fnISFORMULA(&result, &arg), errorvalue::value));
  // From an array formula: TRUE only where a member cell holds a formula.
  ASSERT_NE(caller->definition, nullptr);
  // With this set, the result is an array with one element per cell instead of a single boolean.
  caller->definition->dynamicArray = 1;
  const Value* cells = fnISFORMULA(&result, &reference({1, 1, 1, 2, 2}));
  ASSERT_EQ(cells->kind, kind::array);
  EXPECT_EQ(cells->array->at(0, 0).number, 1);
  EXPECT_EQ(cells->array->at(1, 1).number, 0);
}

// A range of a column's cells lists blocks of them, not its cells: its
// formula cells (A1 and A21 of A1:A32) are found by their rows.
TEST_F(ReferenceInformationTest, IsformulaFindsTheFormulaCellsOfARangeOfAColumnsCells) {
  constexpr std::int32_t kRows = 32;
  Symbol& a21 = fixture.cell(L"a21", 21, 1, L"2+2");
  a21.flags |= symbolflag::hasFormula;
  std::vector<Symbol*> formulas(kRows, nullptr);
  // The index is the row less one: A1 at 0, A21 at 20. The fixture's constructor has put A1 into
  // the symbol table.
  formulas[0] = fixture.context.symbolTable->find(L"s1!a1");
  formulas[20] = &a21;
  ASSERT_NE(formulas[0], nullptr);
  // One block of cells is shared by both ranges of the loop.
  auto cells = std::make_shared<ColumnCells>(1, kRows, std::make_shared<double[]>(kRows), formulas,
                                             std::vector<bool>(kRows, false));
  // The second number is the single answer expected, which follows the top left cell: 1 for
  // A1:A32, but 0 for A2:A32 although A21 lies in it.
  for (const auto& [first, topLeft] : {std::pair{1, 1}, std::pair{2, 0}}) {
    SCOPED_TRACE(first);
    Symbol* range =
        fixture.context.symbolTable->findOrInsert(L"s1!a" + std::to_wstring(first) + L":a32");
    range->value.location = std::make_unique<CellLocation>();
    test::setRange(*range->value.location, {1, first, 1, kRows, 1});
    // The part starts first - 1 cells into the block and runs to its end: for A2:A32 it starts at
    // 1 and has 31 cells.
    range->extras().columnPart =
        std::make_unique<ColumnPart>(ColumnPart{cells, 0, first - 1, kRows - first + 1});
    caller->list.append(range, true);
    // The pass before has left this at 1, so it is reset for the single answer.
    caller->definition->dynamicArray = 0;
    EXPECT_TRUE(
        holds(fnISFORMULA(&result, &reference({1, first, 1, kRows, 1})), kind::boolean, topLeft));
    caller->definition->dynamicArray = 1;
    const Value* each = fnISFORMULA(&result, &reference({1, first, 1, kRows, 1}));
    ASSERT_EQ(each->kind, kind::array);
    // Rows of the result count from the start of the range: for A2:A32 the formula of A21 is at
    // index 19.
    for (std::int32_t row = first; row <= kRows; ++row)
      EXPECT_EQ(each->array->at(row - first, 0).number, row == 1 || row == 21 ? 1 : 0) << row;
  }
}

TEST_F(ReferenceInformationTest, SheetAndSheetsReadLocations) {
  // With an argument count of 0 arg is not looked at, and the sheet is the caller's.
  EXPECT_TRUE(holds(fnSHEET(&result, 0, &arg, &fixture.context), kind::integer, 2));
  EXPECT_TRUE(holds(fnSHEET(&result, 1, &reference({1, 1, 1, 2, 2}), &fixture.context),
                    kind::integer, 1));
  // arg still holds A1:B2, a range on one sheet.
  EXPECT_TRUE(holds(fnSHEETS(&result, 1, &arg, &fixture.context), kind::integer, 1));
  arg.location.reset();
  arg.setNumber(5);
  // A plain number is neither a reference nor a sheet name, hence #REF!.
  EXPECT_TRUE(holdsError(fnSHEET(&result, 1, &arg, &fixture.context), errorvalue::ref));
  EXPECT_TRUE(holdsError(fnSHEETS(&result, 1, &arg, &fixture.context), errorvalue::ref));
}

namespace {

// The workbook model knows the active book (index 1) with the sheets Sales,
// Data and Plan, and a second book (index 2) with Notes.
void addSheetBooks(test::FakeWorkbookModel& model) {
  model.activeBook = 1;
  const auto add = [&](std::uint8_t index, std::initializer_list<const wchar_t*> names) {
    WorkbookRecord& book = model.addBook(index, L"Book" + std::to_wstring(index));
    // Slot 0 stays empty, so sheets are numbered from 1.
    book.sheets.resize(1);
    for (const wchar_t* name : names) {
      auto sheet = std::make_unique<SheetRecord>();
      sheet->book = &book;
      // The size is read before the push, so it equals the slot the sheet is about to take: 1 for
      // the first one.
      sheet->index = static_cast<std::uint8_t>(book.sheets.size());
      sheet->name = name;
      book.sheets.push_back(std::move(sheet));
    }
  };
  // Book 2 is added before book 1, so the order of adding differs from the order of the indexes.
  add(2, {L"Notes"});
  add(1, {L"Sales", L"Data", L"Plan"});
}

}  // namespace

TEST_F(ReferenceInformationTest, SheetNamesAndCountsComeFromTheWorkbookModel) {
  // No book known yet: no sheet of that name, no sheet count.
  Value& name = arg;
  name.setString(L"data");
  EXPECT_TRUE(holdsError(fnSHEET(&result, 1, &name, &fixture.context), errorvalue::na));
  EXPECT_TRUE(holdsError(fnSHEETS(&result, 0, nullptr, &fixture.context), errorvalue::ref));

  addSheetBooks(*fixture.workbook);
  const struct {
    const wchar_t* text;
    ValueKind kind;
    double number;
  } cases[] = {
      {L"data", kind::integer, 2},  // case ignored
      {L"PLAN", kind::integer, 3},
      {L"Notes", kind::integer, 1},  // in the second book, after the current one
      {L"Data ", kind::error, errorvalue::na},
      {L"", kind::error, errorvalue::na},
  };
  for (const auto& c : cases) {
    // Names are matched whole: "Data " with its trailing blank finds nothing.
    name.setString(c.text);
    const Value* v = fnSHEET(&result, 1, &name, &fixture.context);
    EXPECT_TRUE(c.kind == kind::error ? holdsError(v, static_cast<ErrorValueCode>(c.number))
                                      : holds(v, c.kind, c.number))
        << narrowFormula(c.text);
  }
  // The calling cell (book 0: the active book) lies in a book of three
  // sheets; a calling cell in a book the model does not know has none.
  EXPECT_TRUE(holds(fnSHEETS(&result, 0, nullptr, &fixture.context), kind::integer, 3));
  caller->value.location->book = 7;
  EXPECT_TRUE(holdsError(fnSHEETS(&result, 0, nullptr, &fixture.context), errorvalue::ref));
  // The book is put back first; otherwise the #REF! below could come from the unknown book 7 and
  // not from the absent model.
  caller->value.location->book = 0;
  // Without a workbook model attached: #N/A and #REF!.
  fixture.context.workbook->primaryModel = nullptr;
  name.setString(L"Data");
  EXPECT_TRUE(holdsError(fnSHEET(&result, 1, &name, &fixture.context), errorvalue::na));
  EXPECT_TRUE(holdsError(fnSHEETS(&result, 0, nullptr, &fixture.context), errorvalue::ref));
  // The model is attached again before the fixture is torn down.
  fixture.context.workbook->primaryModel = fixture.workbook;
}
