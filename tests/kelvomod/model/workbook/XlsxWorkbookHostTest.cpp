#include "kelvomod/model/workbook/XlsxWorkbookHost.h"

#include "kelvomod/model/WorkbookCalculation.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/PeerWorkbookScript.h"
#include "support/RawWorkbook.h"
#include "support/TempDirectory.h"
#include "support/TestSourceDir.h"
#include "support/WorkbookPeerBooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace kelvo;

namespace {

// The workbook the openpyxl peer writes (sheets Data and "Model sheet",
// formulas, names of both scopes, a table, iterative calculation), attached
// to a context's workbook link; every test fails when the peer cannot write
// it. The peer workbooks are made once for the whole suite.
class XlsxWorkbookHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = std::make_unique<kelvo::test::TempDirectory>();
    peerMade = peerWorkbook("openpyxl");
  }
  static void TearDownTestSuite() { folder.reset(); }
  void SetUp() override {
    ASSERT_TRUE(peerMade) << "the peer could not write openpyxl.xlsx";
    host = std::make_unique<XlsxWorkbookHost>((folder->path() / "openpyxl.xlsx").wstring());
    context.symbolTable = std::make_unique<SymbolTable>(&context);
    context.workbook = std::make_unique<CWorkbookLink>();
    context.workbook->linkedModel = std::make_unique<CWorkbookModel>(&context, host.get());
    host->attachTo(model());
  }
  // Makes <kind>.xlsx in the folder with the peer script; false, the test
  // failed, when it cannot.
  static bool peerWorkbook(const std::string& kind) {
    return !kelvo::test::peerWorkbook(folder->path(), kind).empty();
  }
  CWorkbookModel& model() { return *context.workbook->linkedModel; }
  Symbol* resolve(const std::wstring& text, std::int32_t sheet) {
    return model().resolveReference(0, sheet, text, nullptr, nullptr);
  }

  static inline std::unique_ptr<kelvo::test::TempDirectory> folder;
  static inline bool peerMade = false;
  std::unique_ptr<XlsxWorkbookHost> host;
  Context context;
};

}  // namespace

TEST_F(XlsxWorkbookHostTest, TheBookItsSheetsTablesAndSettingsAreAttached) {
  const WorkbookRecord* book = model().findBook(0);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->name, L"openpyxl.xlsx");
  ASSERT_EQ(book->sheetCount(), 2);
  EXPECT_EQ(book->sheet(2)->name, L"Model sheet");
  ASSERT_EQ(book->tables.size(), 1u);
  EXPECT_EQ(book->tables[0]->name, L"Items");
  EXPECT_EQ(book->tables[0]->columns, std::vector<std::wstring>{L"item"});
  EXPECT_EQ(model().iterativeCalculation, 1);
  EXPECT_EQ(model().maxIterations, 50);
  EXPECT_DOUBLE_EQ(model().maxChange, 0.0001);
  HostRect used;
  ASSERT_TRUE(host->getUsedRange(0, 1, used));
  EXPECT_EQ(std::make_pair(used.lastRow, used.lastColumn), std::make_pair(5, 5));
}

TEST_F(XlsxWorkbookHostTest, CellsRangesFormulasAndNamesResolveFromTheFile) {
  Symbol* values = resolve(L"a2:a5", 1);
  ASSERT_NE(values, nullptr);
  ASSERT_EQ(values->value.kind, kind::array);
  EXPECT_EQ(values->value.array->at(3, 0).number, 4);
  Symbol* doubled = resolve(L"a2", 2);
  ASSERT_NE(doubled, nullptr);
  ASSERT_TRUE(doubled->definition);
  EXPECT_EQ(doubled->definition->formulaText, L"=A1*2");
  std::wstring formula;
  ASSERT_TRUE(model().readNameFormula(0, 0, L"rate", formula));
  EXPECT_EQ(formula, L"=Data!$B$2");
  ASSERT_TRUE(model().readNameFormula(0, 2, L"Local", formula));
  EXPECT_EQ(formula, L"='Model sheet'!$A$1");
  EXPECT_FALSE(model().readNameFormula(0, 1, L"Local", formula));  // scoped to the other sheet
  std::unique_ptr<WorkbookHostRange> named;
  ASSERT_TRUE(host->getRangeByText(L"Rate", named));
  InlineCell rate;
  ASSERT_TRUE(named->getValue(rate));
  EXPECT_EQ(rate.number, 2.5);
  // Nothing outside the file is opened.
  EXPECT_FALSE(host->openWorkbook(L"Other.xlsx"));
}

TEST_F(XlsxWorkbookHostTest, OnlyASheetWithArrayFormulasHasItsCellsReadForBlocks) {
  // Neither sheet of the peer's book holds an array formula: their cells
  // are not asked for blocks or spills one by one.
  for (std::int32_t sheet : {1, 2}) {
    EXPECT_FALSE(model().findBook(0)->sheet(sheet)->readArrayFormulas) << sheet;
    EXPECT_FALSE(model().findBook(0)->sheet(sheet)->readSpills) << sheet;
  }
  const std::string path =
      kelvo::test::sourceDir() + "/tests/brennix/problem/reference/spreadsheet-results/blanks.xlsx";
  XlsxWorkbookHost arrays(std::wstring(path.begin(), path.end()));
  Context other;
  other.symbolTable = std::make_unique<SymbolTable>(&other);
  CWorkbookModel arraysModel(&other, &arrays);
  arrays.attachTo(arraysModel);
  EXPECT_TRUE(arraysModel.findBook(0)->sheet(1)->readArrayFormulas);
  EXPECT_TRUE(arraysModel.findBook(0)->sheet(1)->readSpills);
}

TEST_F(XlsxWorkbookHostTest, FormulasChainedAcrossSheetsAndNamesAreCalculated) {
  WorkbookCalculation calculation(*host);
  ASSERT_TRUE(calculation.calculate()) << calculation.errorDetail();
  const std::pair<const wchar_t*, double> expected[] = {
      {L"A2", 6},    // =A1*2
      {L"B1", 10},   // =SUM(Data!A2:A5)
      {L"C1", 16},   // =A2+B1
      {L"C2", 7.5},  // =Rate*A1, Rate being Data!$B$2
  };
  for (const auto& [cell, number] : expected) {
    const Value* value = calculation.value(2, cell);
    ASSERT_NE(value, nullptr) << cell;
    EXPECT_EQ(value->number, number) << cell;
  }
}

TEST_F(XlsxWorkbookHostTest, ACircleIsError23) {
  ASSERT_TRUE(peerWorkbook("circle"));
  XlsxWorkbookHost circle((folder->path() / "circle.xlsx").wstring());
  WorkbookCalculation calculation(circle);
  EXPECT_FALSE(calculation.calculate());
  EXPECT_EQ(calculation.error(), kErrorCircularReference);
  EXPECT_EQ(calculation.errorDetail(), L"'Sheet'!A1 -> 'Sheet'!B1 -> 'Sheet'!A1");
}

// Names n1 = n2+1 and n2 = n1+1 read like the cells N1 and N2, but the
// book defines them: B1 = n1*A1 reads the names, whose circle is error 23.
TEST_F(XlsxWorkbookHostTest, ANameThatReadsLikeACellIsTheBooksName) {
  const std::string command = "/usr/bin/python3 " + kelvo::test::sourceDir() +
                              "/tests/platform/pellum/xlsx/peer-workbooks.py name-circles '" +
                              folder->path().string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  XlsxWorkbookHost names((folder->path() / "names-circle.xlsx").wstring());
  WorkbookCalculation calculation(names);
  EXPECT_FALSE(calculation.calculate());
  EXPECT_EQ(calculation.error(), kErrorCircularReference);
}

// A1 = B1/2 + 1 and B1 = A1, from empty cells: A1 takes 2 - 2^-k in
// iteration k, halving the distance to the fixed point 2. Both formulas are
// circular and iterated in turn: A1 up to the first relative change below
// the workbook's 0.001, 2^-9 / (2 - 2^-9); then B1 from there, whose second
// value differs from its first by 2^-10 < 0.001. A1 = B1*2 + 1 moves away
// from its fixed point -1 (changes near one half) and stops after the
// workbook's 20 iterations.
TEST_F(XlsxWorkbookHostTest, IterativeCalculationSettlesACircleOrStopsWithError45) {
  ASSERT_TRUE(peerWorkbook("settling"));
  XlsxWorkbookHost settling((folder->path() / "settling.xlsx").wstring());
  WorkbookCalculation settled(settling);
  ASSERT_TRUE(settled.calculate()) << settled.errorDetail();
  const Value* a1 = settled.value(1, L"A1");
  const Value* b1 = settled.value(1, L"B1");
  ASSERT_TRUE(a1 != nullptr && b1 != nullptr);
  EXPECT_DOUBLE_EQ(a1->number, 2 - std::ldexp(1.0, -10));
  EXPECT_EQ(b1->number, a1->number);

  ASSERT_TRUE(peerWorkbook("growing"));
  XlsxWorkbookHost growing((folder->path() / "growing.xlsx").wstring());
  WorkbookCalculation diverged(growing);
  EXPECT_FALSE(diverged.calculate());
  EXPECT_EQ(diverged.error(), kErrorCircularNotConverging);

  // The settling circle with the iteration turned off.
  ASSERT_TRUE(peerWorkbook("settling-off"));
  XlsxWorkbookHost off((folder->path() / "settling-off.xlsx").wstring());
  WorkbookCalculation refused(off);
  EXPECT_FALSE(refused.calculate());
  EXPECT_EQ(refused.error(), kErrorCircularReference);
  EXPECT_EQ(refused.errorDetail(), L"'Sheet'!A1 -> 'Sheet'!B1 -> 'Sheet'!A1");
}

TEST_F(XlsxWorkbookHostTest, GnumericRecalculatesTheSameFormulaValues) {
  const std::string book = (folder->path() / "openpyxl.xlsx").string();
  const std::string csv = (folder->path() / "gnumeric-%s.csv").string();
  ASSERT_EQ(std::system(("ssconvert --recalc -S '" + book + "' '" + csv + "' >/dev/null 2>&1").c_str()),
            0)
      << "ssconvert (gnumeric, which scripts/install-deps installs) failed";
  std::vector<std::vector<std::string>> peer;
  std::ifstream in(folder->path() / "gnumeric-Model sheet.csv");
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    peer.push_back(fields);
  }
  WorkbookCalculation calculation(*host);
  ASSERT_TRUE(calculation.calculate());
  std::int32_t compared = 0;
  const HostSheetCells& cells = host->sheetAt(1, 2)->cells;
  for (const HostSheetCells::Cell& cell : cells.cells()) {
    const std::wstring& formula = cells.formula(cell);
    if (formula.empty()) continue;
    const auto row = static_cast<std::size_t>(cell.position.row);
    const auto column = static_cast<std::size_t>(cell.position.column);
    ASSERT_LT(row, peer.size());
    ASSERT_LT(column, peer[row].size());
    const Value* value = calculation.value(2, Vexaro::Xlsx::cellName(cell.position));
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(value->number, std::stod(peer[row][column]))
        << std::string(formula.begin(), formula.end());
    ++compared;
  }
  EXPECT_EQ(compared, 4);
}

namespace {

// A book of the formula-range tests written into a folder of its own.
class PeerBookCalculation {
 public:
  explicit PeerBookCalculation(const kelvo::test::WorkbookSketch& sketch) {
    kelvo::test::writeWorkbook(folder_.path() / "book.xlsx", sketch);
    host_ = std::make_unique<XlsxWorkbookHost>((folder_.path() / "book.xlsx").wstring());
    calculation_ = std::make_unique<WorkbookCalculation>(*host_);
  }
  WorkbookCalculation& calculation() { return *calculation_; }
  // The value of "Sheet!A1" after the calculation.
  const Value* value(const std::string& place) {
    const std::size_t bang = place.find('!');
    const std::wstring sheet(place.begin(), place.begin() + static_cast<std::ptrdiff_t>(bang));
    for (std::int32_t s = 1; host_->sheetAt(1, s) != nullptr; ++s)
      if (host_->sheetAt(1, s)->name == sheet)
        return calculation_->value(
            s, std::wstring(place.begin() + static_cast<std::ptrdiff_t>(bang) + 1, place.end()));
    return nullptr;
  }

 private:
  kelvo::test::TempDirectory folder_;
  std::unique_ptr<XlsxWorkbookHost> host_;
  std::unique_ptr<WorkbookCalculation> calculation_;
};

TEST(WorkbookCalculationPeers, RangesOfFormulasBlanksAndLocalNamesAsGnumericGivesThem) {
  const std::pair<const char*, kelvo::test::WorkbookSketch> books[] = {
      {"formula-cells", kelvo::test::formulaCellsBook()},
      {"blanks", kelvo::test::blanksBook()},
      {"local-names", kelvo::test::localNamesBook()},
      {"product-mix", kelvo::test::productMixBook(false)}};
  for (const auto& [name, book] : books) {
    PeerBookCalculation run(book);
    ASSERT_TRUE(run.calculation().calculate()) << name << run.calculation().errorDetail();
    for (const auto& [place, peer] : kelvo::test::peerValues(name)) {
      SCOPED_TRACE(name + (" " + place));
      const Value* value = run.value(place);
      ASSERT_NE(value, nullptr);
      if (value->kind == kind::boolean)
        EXPECT_EQ(value->number != 0 ? "TRUE" : "FALSE", peer);
      else if (value->kind == kind::text)
        EXPECT_EQ(std::string(value->text.begin(), value->text.end()), peer);
      else
        EXPECT_NEAR(value->number, std::stod(peer),
                    1e-12 * std::max(1.0, std::fabs(value->number)));
    }
  }
}

TEST(WorkbookCalculationPeers, AFormulaThatFailsToCompileNamesItsCell) {
  PeerBookCalculation run(
      {{{"S", {{"A1", "1"}}}, {"Bad", {{"B1", "2"}, {"B2", "=B1*1" + std::string(400, '0')}}}},
       {},
       {}});
  EXPECT_FALSE(run.calculation().calculate());
  EXPECT_EQ(run.calculation().error(), kErrorTooManyDigits);
  EXPECT_EQ(run.calculation().errorDetail().rfind(L"'Bad'!B2", 0), 0u)
      << run.calculation().errorDetail();
}

TEST(WorkbookCalculationPeers, ARunningBalanceOf50000RowsCalculates) {
  PeerBookCalculation run(kelvo::test::runningBalanceBook(50000));
  ASSERT_TRUE(run.calculation().calculate()) << run.calculation().errorDetail();
  const Value* last = run.value("Ledger!B50000");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->number, 50000);
}

}  // namespace

// The library's own calculation reads a formula by the kind the file
// stores too: the plain formula in B2 intersects C1:C3 (1, 2, 3) with its
// row; the array formulas over F1:F3 and G1 and the dynamic-array formulas
// in H1 (=C1:C3*2) and J1 (=SEQUENCE(3)) keep the array, and their ranges'
// cells read as its elements.
// The range a sheet says it uses only sizes what its cells are read into:
// a range smaller than the cells, the whole grid, one that is no range and
// one that is no ASCII text each give every cell, and the used range the
// cells span.
TEST(XlsxWorkbookHostDimensions, EveryCellIsReadWhateverRangeTheSheetSaysItUses) {
  const std::string rows =
      "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"C1\"><f>A1+1</f></c></row>"
      "<row r=\"40\"><c r=\"B40\" t=\"inlineStr\"><is><t>end</t></is></c></row>";
  kelvo::test::TempDirectory folder;
  for (const char* dimension : {"A1", "A1:XFD1048576", "A1:", "A1:\xc3\xa9"}) {
    std::map<std::string, std::string> parts = kelvo::test::rawWorkbookParts({{"S", rows}});
    std::string& sheet = parts["xl/worksheets/sheet1.xml"];
    sheet.replace(sheet.find("<sheetData>"), 0,
                  std::string("<dimension ref=\"") + dimension + "\"/>");
    const std::filesystem::path path = folder.path() / "dimension.xlsx";
    kelvo::test::writePackage(path, parts);
    const XlsxWorkbookHost host(path.wstring());
    const HostSheetCells& cells = host.sheetAt(1, 1)->cells;
    ASSERT_EQ(cells.cells().size(), 3u) << dimension;
    EXPECT_EQ(cells.cells()[0].number, 1) << dimension;
    EXPECT_EQ(cells.formula(cells.cells()[1]), L"=A1+1") << dimension;
    EXPECT_EQ(cells.text(cells.cells()[2]), L"end") << dimension;
    HostRect used;
    ASSERT_TRUE(const_cast<XlsxWorkbookHost&>(host).getUsedRange(1, 1, used));
    EXPECT_EQ(std::make_tuple(used.firstRow, used.firstColumn, used.lastRow, used.lastColumn),
              std::make_tuple(1, 1, 40, 3))
        << dimension;
  }
}

TEST(XlsxWorkbookHostKinds, TheLibrarysCalculationReadsEachFormulaByItsKind) {
  XlsxWorkbookHost book((std::filesystem::path(kelvo::test::sourceDir()) /
                         "tests/brennix/problem/reference/spreadsheet-results/intersection.xlsx")
                            .wstring());
  WorkbookCalculation calculation(book);
  ASSERT_TRUE(calculation.calculate()) << calculation.errorDetail();
  const std::pair<const wchar_t*, double> expected[] = {
      {L"B2", 2}, {L"G2", 4}, {L"G1", 14}, {L"F2", 20}, {L"H3", 6}, {L"J2", 2}, {L"K2", 7}};
  for (const auto& [cell, number] : expected) {
    const Value* value = calculation.value(1, cell);
    ASSERT_NE(value, nullptr) << cell;
    EXPECT_EQ(value->number, number) << cell;
  }
}

// A cell read whole from the host is what its one-cell range reads: the
// text and number cells as the file has them, an array formula's block
// shown by its formula in every cell (only the first keeps a value), a
// spill marked on its anchor and on the cells it spills over, a blank, and
// no cell at all on a sheet the book does not have.
TEST(XlsxWorkbookHostCells, ACellReadWholeIsWhatItsOneCellRangeReads) {
  XlsxWorkbookHost book((std::filesystem::path(kelvo::test::sourceDir()) /
                         "tests/brennix/problem/reference/spreadsheet-results/intersection.xlsx")
                            .wstring());
  struct Case {
    const char* cell;
    std::int32_t row, column;
    InlineCell::Type value;
    const wchar_t* formula;
    bool spill, array;
  };
  using T = InlineCell::Type;
  const Case cases[] = {
      {"A1", 1, 1, T::text, L"", false, false},
      {"C2", 2, 3, T::number, L"", false, false},
      {"B2", 2, 2, T::empty, L"=C1:C3", false, false},
      {"F1", 1, 6, T::empty, L"=C1:C3*10", false, true},
      {"F3", 3, 6, T::empty, L"=C1:C3*10", false, true},
      {"G1", 1, 7, T::empty, L"=SUM(C1:C3*C1:C3)", false, true},
      {"H1", 1, 8, T::empty, L"=C1:C3*2", true, false},
      {"H2", 2, 8, T::empty, L"", true, false},
      {"D1", 1, 4, T::empty, L"", false, false},
  };
  for (const Case& c : cases) {
    HostCellRead read;
    ASSERT_TRUE(book.readCell(1, 1, c.row, c.column, read)) << c.cell;
    std::unique_ptr<WorkbookHostRange> range;
    ASSERT_TRUE(book.getRangeByRect(1, 1, c.column, c.row, c.column, c.row, range)) << c.cell;
    InlineCell value, formula;
    ASSERT_TRUE(range->getValue(value) && range->getFormula(formula)) << c.cell;
    EXPECT_TRUE(read.formulaRead) << c.cell;
    for (const InlineCell* v : {&read.value, &value}) {
      EXPECT_EQ(v->type, c.value) << c.cell;
      if (c.value == T::number) {
        EXPECT_EQ(v->number, 2) << c.cell;
      }
    }
    EXPECT_EQ(read.value.text, value.text) << c.cell;  // the host's own text, not a copy
    for (const InlineCell* f : {&read.formula, &formula}) {
      ASSERT_EQ(f->type, T::text) << c.cell;
      EXPECT_EQ(*f->text, c.formula) << c.cell;
    }
    EXPECT_EQ(std::make_pair(read.spill, read.arrayFormula), std::make_pair(c.spill, c.array))
        << c.cell;
    EXPECT_EQ(std::make_pair(range->hasSpill(), range->hasArrayFormula()),
              std::make_pair(c.spill, c.array))
        << c.cell;
  }
  HostCellRead none;
  EXPECT_FALSE(book.readCell(1, 2, 1, 1, none));
  EXPECT_FALSE(book.readCell(2, 1, 1, 1, none));
}

// A range tells what the formula of each of its cells is exactly as its
// formula text, as getFormulas gives it, tells: a cell of an array
// formula's block by the block's formula, a spill's other cells hold none,
// nor does a formula text of "=" and blanks alone (whether the file or
// setFormula gave it); a formula that names TABLE or a language's name for
// it may call a data table, and a cell given a formula after a text that
// was none, or after one that may call a data table, holds what it holds now.
TEST(XlsxWorkbookHostCells, ARangesFormulaKindsAreWhatTheirTextsAre) {
  using K = HostFormulaKind;
  kelvo::test::TempDirectory folder;
  const std::filesystem::path raw = folder.path() / "marks.xlsx";
  kelvo::test::writePackage(
      raw, kelvo::test::rawWorkbookParts(
               {{"S", "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><f>A1+1</f><v>2</v></c>"
                      "<c r=\"C1\"><f> </f><v>3</v></c><c r=\"F1\"><f>TABELA(A1)</f></c></row>"
                      "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>=A1</t></is></c>"
                      "<c r=\"F2\"><f>MEHRFACHOPERATION(A1)</f></c></row>"}}));
  const std::filesystem::path intersection =
      std::filesystem::path(kelvo::test::sourceDir()) /
      "tests/brennix/problem/reference/spreadsheet-results/intersection.xlsx";
  struct Expected {
    std::int32_t row, column;
    HostFormulaKind kind;
  };
  // Given to both books: D1 "=0" on a blank, D2 "= ", E1 "= " then "=A1",
  // E2 "=A1" then "=", K1 "=TABLE(,A1)", K2 "=TABLE(,A1)" then "=A1".
  const std::vector<Expected> given = {{1, 4, K::formula}, {2, 4, K::none},
                                       {1, 5, K::formula}, {2, 5, K::none},
                                       {1, 11, K::mayCallDataTable}, {2, 11, K::formula}};
  const struct {
    std::filesystem::path book;
    std::vector<Expected> cells;
  } books[] = {
      {raw, {{1, 1, K::none}, {1, 2, K::formula}, {2, 1, K::none}, {1, 3, K::none},
             {1, 6, K::mayCallDataTable}, {2, 6, K::mayCallDataTable}}},
      // F1:F3 and G1 array formulas, H1 a spill over H1:H3.
      {intersection, {{2, 2, K::formula}, {3, 6, K::formula}, {1, 7, K::formula},
                      {1, 8, K::formula}, {2, 8, K::none}, {2, 3, K::none}}},
  };
  for (const auto& [path, expected] : books) {
    XlsxWorkbookHost host(path.wstring());
    host.setFormula(1, 1, 4, L"=0");
    host.setFormula(1, 2, 4, L"= ");
    host.setFormula(1, 1, 5, L"= ");
    host.setFormula(1, 1, 5, L"=A1");
    host.setFormula(1, 2, 5, L"=A1");
    host.setFormula(1, 2, 5, L"=");
    host.setFormula(1, 1, 11, L"=TABLE(,A1)");
    host.setFormula(1, 2, 11, L"=TABLE(,A1)");
    host.setFormula(1, 2, 11, L"=A1");
    std::unique_ptr<WorkbookHostRange> range;
    ASSERT_TRUE(host.getRangeByRect(1, 1, 1, 1, 12, 4, range));
    InlineGrid formulas;
    std::vector<HostFormulaKind> kinds;
    ASSERT_TRUE(range->getFormulas(formulas));
    ASSERT_TRUE(range->getFormulaKinds(kinds));
    ASSERT_EQ(kinds.size(), formulas.cells.size());
    for (std::int32_t r = 0; r < formulas.rows; ++r)
      for (std::int32_t c = 0; c < formulas.columns; ++c) {
        const InlineCell& formula = formulas.at(r, c);
        ASSERT_EQ(formula.type, InlineCell::Type::text);
        const bool isFormula = CWorkbookModel::isFormulaText(*formula.text, nullptr);
        const K kind = !isFormula                                        ? K::none
                       : CWorkbookModel::mayCallDataTable(*formula.text) ? K::mayCallDataTable
                                                                         : K::formula;
        EXPECT_EQ(kinds[static_cast<std::size_t>(r * formulas.columns + c)], kind)
            << path << " row " << r + 1 << " column " << c + 1 << " " << *formula.text;
      }
    std::vector<Expected> cells = expected;
    cells.insert(cells.end(), given.begin(), given.end());
    for (const Expected& cell : cells)
      EXPECT_EQ(kinds[static_cast<std::size_t>((cell.row - 1) * formulas.columns + cell.column - 1)],
                cell.kind)
          << path << " row " << cell.row << " column " << cell.column;
    // A smaller range tells of its own cells.
    ASSERT_TRUE(host.getRangeByRect(1, 1, 2, 1, 2, 2, range));
    ASSERT_TRUE(range->getFormulaKinds(kinds));
    EXPECT_EQ(kinds, std::vector<K>({K::formula, path == intersection ? K::formula : K::none}));
  }
}

// A cell whose formula text is "=" and blanks alone keeps its value in the
// ranges that read it, beside the formula cells of a column that a range
// reads once for its column and once for its own cells: the sums are the
// closed forms of the cells' values. A range lists its formula cells but
// those, and a data table's.
TEST(XlsxWorkbookHostCells, AFormulaTextOfBlanksAloneIsAValueInTheRangesThatReadIt) {
  kelvo::test::TempDirectory folder;
  const std::filesystem::path path = folder.path() / "blank-formula.xlsx";
  std::string rows;
  for (int r = 1; r <= 6; ++r) {
    const std::string row = std::to_string(r);
    // A: 1 to 6, A3 "= " with the value 3; B: =A*2; C: 10 to 60, C5 "= "
    // with the value 50 (given by setFormula).
    rows += "<row r=\"" + row + "\"><c r=\"A" + row + "\">" + (r == 3 ? "<f> </f>" : "") +
            "<v>" + row + "</v></c><c r=\"B" + row + "\"><f>A" + row + "*2</f><v>0</v></c>" +
            "<c r=\"C" + row + "\"><v>" + row + "0</v></c></row>";
  }
  rows += "<row r=\"8\"><c r=\"A8\"><f>SUM(A1:A6)</f></c><c r=\"B8\"><f>SUM(B1:B6)</f></c>"
          "<c r=\"C8\"><f>SUMPRODUCT(B1:B6,C1:C6)</f></c></row>";
  kelvo::test::writePackage(path, kelvo::test::rawWorkbookParts({{"S", rows}}));
  XlsxWorkbookHost host(path.wstring());
  host.setFormula(1, 5, 3, L"=  ");
  WorkbookCalculation calculation(host);
  ASSERT_TRUE(calculation.calculate()) << calculation.errorDetail();
  const std::pair<const wchar_t*, double> expected[] = {
      {L"A3", 3}, {L"A8", 21}, {L"B3", 6}, {L"B8", 42}, {L"C5", 50}, {L"C8", 2 * 10 * 91}};
  for (const auto& [cell, number] : expected) {
    const Value* value = calculation.value(1, cell);
    ASSERT_NE(value, nullptr) << cell;
    EXPECT_EQ(value->number, number) << cell;
  }
  // The ranges the model reads: A's and C's hold no formula cell, B's six
  // but the data table's.
  XlsxWorkbookHost listed(path.wstring());
  listed.setFormula(1, 5, 3, L"=  ");
  listed.setFormula(1, 4, 2, L"=TABLE(,A1)");
  Context context;
  context.symbolTable = std::make_unique<SymbolTable>(&context);
  context.workbook = std::make_unique<CWorkbookLink>();
  context.workbook->linkedModel = std::make_unique<CWorkbookModel>(&context, &listed);
  listed.attachTo(*context.workbook->linkedModel);
  const std::pair<const wchar_t*, std::size_t> formulaCells[] = {
      {L"A1:A6", 0}, {L"B1:B6", 5}, {L"C1:C6", 0}, {L"A2:A4", 0}};
  for (const auto& [text, count] : formulaCells) {
    Symbol* range =
        context.workbook->linkedModel->resolveReference(0, 1, text, nullptr, nullptr);
    ASSERT_NE(range, nullptr) << text;
    std::size_t listed = 0;
    for (const SymbolList::Node* node = range->list.head; node; node = node->next) ++listed;
    EXPECT_EQ(listed, count) << text;
    ASSERT_EQ(range->value.kind, kind::array) << text;
    EXPECT_EQ(range->value.array->rows, text == std::wstring(L"A2:A4") ? 3 : 6) << text;
  }
}

// COUNTIF of each criterion alone (column D) and lifted over all of them
// (column E) in the book the peer writes, beside Gnumeric's counts of the
// same book. Where the engine's criterion rules differ from Gnumeric's
// (booleans are the numbers 0 and 1, a text that reads as a number is
// compared as one, a blank cell meets no text criterion, a blank criterion
// is the number 0) the engine's count is listed by its row.
TEST(WorkbookCalculationPeers, CountsOverArraysOfCriteriaAreEachCriterionsCountAlone) {
  kelvo::test::TempDirectory folder;
  const std::filesystem::path book = kelvo::test::peerWorkbook(folder.path(), "countif-criteria");
  ASSERT_FALSE(book.empty());
  const std::string csv = (folder.path() / "gnumeric-%s.csv").string();
  ASSERT_EQ(std::system(("ssconvert --recalc -S '" + book.string() + "' '" + csv +
                         "' >/dev/null 2>&1").c_str()),
            0)
      << "ssconvert (gnumeric, which scripts/install-deps installs) failed";
  std::vector<std::vector<std::string>> peer;
  std::ifstream in(folder.path() / "gnumeric-Sheet.csv");
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    peer.push_back(fields);
  }
  ASSERT_EQ(peer.size(), 29u);
  const std::map<int, double> engineRules = {{10, 11}, {11, 3},  {12, 7},  {13, 2},
                                             {14, 2},  {15, 2},  {16, 2},  {17, 2},
                                             {18, 0},  {26, 2},  {28, 11}};
  XlsxWorkbookHost host(book.wstring());
  WorkbookCalculation calculation(host);
  ASSERT_TRUE(calculation.calculate()) << calculation.errorDetail();
  for (int row = 1; row <= 29; ++row) {
    SCOPED_TRACE("row " + std::to_string(row) + ", criterion " + peer[row - 1][2]);
    ASSERT_GE(peer[row - 1].size(), 5u);
    const double gnumericAlone = std::stod(peer[row - 1][3]);
    EXPECT_EQ(std::stod(peer[row - 1][4]), gnumericAlone);
    const Value* alone = calculation.value(1, L"D" + std::to_wstring(row));
    const Value* lifted = calculation.value(1, L"E" + std::to_wstring(row));
    ASSERT_NE(alone, nullptr);
    ASSERT_NE(lifted, nullptr);
    const auto rule = engineRules.find(row);
    EXPECT_EQ(alone->number, rule == engineRules.end() ? gnumericAlone : rule->second);
    EXPECT_EQ(lifted->number, alone->number);
  }
}
