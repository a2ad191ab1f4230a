/*
 * Checks ADDRESS, COLUMN, COLUMNS, ROW, AREAS and FORMULATEXT in two ways. Whole formulas are
 * evaluated and compared with the text of their result, which covers argument conversion and
 * errors. Direct calls pass Values with or without a location, using a fixture with a calling cell
 * at D1 and a few cell formulas in a fake workbook. Marking the caller as an array formula changes
 * what FORMULATEXT returns but not what COLUMN returns.
 */
#include "kelvomod/formula/CompilerFixture.h"
#include "kelvomod/functions/lookup/ReferenceFunctions.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/CellRange.h"
#include "support/FunctionArguments.h"
#include "support/ResultText.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace kelvo;
using test::formulaGives;
using test::FormulaCase;

TEST(ReferenceFunctions, AddressWritesTheReferenceText) {
  // 79 characters is the longest sheet name that is written. With 80 the name is dropped, but the
  // exclamation mark stays.
  const std::wstring longSheet = L"ADDRESS(1,1,1,TRUE,REPT(\"x\",80))";
  const std::wstring shortSheet = L"ADDRESS(1,1,1,TRUE,REPT(\"x\",79))";
  const std::wstring shortResult = L"\"" + std::wstring(79, L'x') + L"!$A$1\"";
  // The third argument fixes row and column (1), the row only (2), the column only (3) or neither
  // (4); in the R1C1 style a part that is not fixed stands in brackets. Fractions are cut off, so
  // 2.9 is row 2. Column 256 is IV, as 9 * 26 + 22 = 256, and is the last one allowed. Of two
  // errors the first argument's is returned.
  const FormulaCase cases[] = {
      {L"ADDRESS(2,3)", L"\"$C$2\""},
      {L"ADDRESS(2,3,2)", L"\"C$2\""},
      {L"ADDRESS(2,3,3)", L"\"$C2\""},
      {L"ADDRESS(2,3,4)", L"\"C2\""},
      {L"ADDRESS(2,3,1,FALSE)", L"\"R2C3\""},
      {L"ADDRESS(2,3,4,FALSE)", L"\"R[2]C[3]\""},
      {L"ADDRESS(2,3,2,0)", L"\"R2C[3]\""},
      {L"ADDRESS(2.9,1)", L"\"$A$2\""},
      {L"ADDRESS(1,27)", L"\"$AA$1\""},
      {L"ADDRESS(65536,256)", L"\"$IV$65536\""},
      {L"ADDRESS(1,257)", L"#VALUE!"},
      {L"ADDRESS(65537,1)", L"#VALUE!"},
      {L"ADDRESS(0,1)", L"#VALUE!"},
      {L"ADDRESS(\"1\",1)", L"#VALUE!"},
      // abs_num out of range, or not a number, counts as 1.
      {L"ADDRESS(1,1,7)", L"\"$A$1\""},
      {L"ADDRESS(1,1,TRUE)", L"\"$A$1\""},
      {L"ADDRESS(1,1,1,TRUE,\"my sheet\")", L"\"'my sheet'!$A$1\""},
      {L"ADDRESS(1,1,1,TRUE,\"s2\")", L"\"s2!$A$1\""},
      {L"ADDRESS(1,1,1,TRUE,5)", L"\"'5'!$A$1\""},
      {L"ADDRESS(1,1,1,TRUE,2.5)", L"\"'2.5'!$A$1\""},
      {L"ADDRESS(1,1,1,TRUE,FALSE)", L"\"'FALSE'!$A$1\""},
      {L"ADDRESS(1,1,1,TRUE,)", L"\"!$A$1\""},
      {longSheet.c_str(), L"\"!$A$1\""},
      {shortSheet.c_str(), shortResult.c_str()},
      {L"ADDRESS(#N/A,1/0)", L"#N/A"},
      {L"ADDRESS(1,1,1/0)", L"#DIV/0!"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}

// Formulas hand ADDRESS arrays element by element; an array that reaches
// it whole is refused.
TEST(ReferenceFunctions, AddressRefusesAnArrayArgument) {
  test::RuntimeValues values;
  for (std::int32_t i = 0; i < 5; ++i) {
    std::vector<Value> args = test::numberArguments(values.context, {1, 1, 1, 1, 1});
    // Even an array of one element is refused, at each of the five positions in turn.
    args[static_cast<std::size_t>(i)].makeArray(1, 1);
    EXPECT_EQ(test::resultText(*fnADDRESS(nullptr, 5, args.data(), &values.context)), L"#VALUE!")
        << "array at " << i;
  }
}

TEST(ReferenceFunctions, ColumnsAndAreasOfValues) {
  // COLUMNS counts the columns of an array and refuses a plain number. COLUMN asks for a place,
  // and where there is none, as with no calling cell or a plain number, it gives 0.
  const FormulaCase cases[] = {
      {L"COLUMNS({1,2,3})", L"3"}, {L"COLUMNS({1;2})", L"1"}, {L"COLUMNS(5)", L"#VALUE!"},
      {L"COLUMNS(#N/A)", L"#N/A"}, {L"COLUMN()", L"0"},       {L"COLUMN(5)", L"0"},
      {L"AREAS({1,2})", L"1"},
  };
  for (const FormulaCase& c : cases) EXPECT_TRUE(formulaGives(c.formula, c.expected));
}

namespace {

// A sheet behind the fake workbook, a calling cell at D1 and reference
// arguments located on sheet 1.
class ReferenceCellsTest : public ::testing::Test {
 protected:
  ReferenceCellsTest() : fixture(test::CompilerFixture::Host::workbook) {
    fixture.context.scratchValue = &scratch;
    caller = &fixture.cell(L"d1", 1, 4, L"");
    fixture.context.setCurrentSymbol(caller);
    // The last three numbers of a key are sheet, row and column: A1 holds a formula after two
    // blanks, B1 a constant, and A2 an equals sign followed only by white space.
    fixture.workbook->cellFormulas[{0, 1, 1, 1}] = L"  =A2+1";
    fixture.workbook->cellFormulas[{0, 1, 1, 2}] = L"42";
    fixture.workbook->cellFormulas[{0, 1, 2, 1}] = L"= \t";
  }
  // The context belongs to fixture, which outlives scratch, so its pointer is cleared here.
  ~ReferenceCellsTest() override { fixture.context.scratchValue = nullptr; }

  Value& referenceTo(const test::RangeSpec& spec) {
    // One Value serves for all references, so a result has to be read before the next call moves
    // it.
    reference.location = std::make_unique<CellLocation>();
    test::setRange(*reference.location, spec);
    return reference;
  }
  // Works on the caller's definition and stays set for the rest of the test.
  void markArrayFormula() { caller->definition->dynamicArray = 1; }

  test::CompilerFixture fixture;
  Value scratch{&fixture.context};
  Value reference{&fixture.context};
  Symbol* caller = nullptr;
};

}  // namespace

// COLUMN of a reference of several columns names every column, in an
// array formula or not; ROW of its one row is that row.
TEST_F(ReferenceCellsTest, ColumnNamesEveryColumnOfItsReference) {
  // Without an argument the answer is the column of the calling cell, D1.
  EXPECT_EQ(test::resultText(*fnCOLUMN(nullptr, 0, nullptr, &fixture.context)), L"4");
  Value& columns = referenceTo({1, 1, 2, 1, 4});
  EXPECT_EQ(test::resultText(*fnCOLUMN(nullptr, 1, &columns, &fixture.context)), L"{2,3,4}");
  EXPECT_EQ(test::resultText(*fnCOLUMNS(nullptr, &columns, &fixture.context)), L"3");
  markArrayFormula();
  EXPECT_EQ(test::resultText(*fnCOLUMN(nullptr, 1, &columns, &fixture.context)), L"{2,3,4}");
  EXPECT_EQ(test::resultText(*fnROW(nullptr, 1, &columns, &fixture.context)), L"1");
}

TEST_F(ReferenceCellsTest, FormulaTextGivesOnlyFormulas) {
  EXPECT_EQ(test::resultText(*fnFORMULATEXT(nullptr, &referenceTo({1, 1, 1, 1, 1}))),
            L"\"  =A2+1\"");
  EXPECT_EQ(test::resultText(*fnFORMULATEXT(nullptr, &referenceTo({1, 1, 2, 1, 2}))), L"#N/A");
  // A2 has an equals sign with nothing behind it, which does not count as a formula.
  EXPECT_EQ(test::resultText(*fnFORMULATEXT(nullptr, &referenceTo({1, 2, 1, 2, 1}))), L"#N/A");
  // Outside an array formula A1:B2 answers for its first cell only. Inside one it gives an element
  // per cell, and the three cells without a formula are #N/A.
  EXPECT_EQ(test::resultText(*fnFORMULATEXT(nullptr, &referenceTo({1, 1, 1, 2, 2}))),
            L"\"  =A2+1\"");
  markArrayFormula();
  EXPECT_EQ(test::resultText(*fnFORMULATEXT(nullptr, &referenceTo({1, 1, 1, 2, 2}))),
            L"{\"  =A2+1\",#N/A;#N/A,#N/A}");
  reference.location.reset();
  EXPECT_EQ(test::resultText(*fnFORMULATEXT(nullptr, &reference)), L"#VALUE!");
  // This has to come last, since the context gives up its workbook. A located cell is then #N/A,
  // while a value without a location was #VALUE!.
  fixture.context.workbook.reset();
  EXPECT_EQ(test::resultText(*fnFORMULATEXT(nullptr, &referenceTo({1, 1, 1, 1, 1}))), L"#N/A");
}
