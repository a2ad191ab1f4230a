/*
 * Feeds short model texts through the reader's three passes and checks what a completed entry
 * leaves behind: symbols and arrays in the symbol table, data objects and input parameters in the
 * reader, section records and bound ranges in the document. A failed pass leaves its code and line
 * in the context and the offending name in the error detail. Tests of valid models assert the read
 * first, because the lookups that follow dereference their results unchecked. Locations count rows
 * and columns from 1, while array elements are read from 0.
 */
#include "ModelReaderFixture.h"

#include "kelvomod/model/dimensions/DataObject.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/ModelDocument.h"
#include "kelvomod/runtime/SectionRecords.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"

#include <string>

using namespace kelvo;
using kelvo::test::ModelReaderFixture;

namespace {

// Adds short ways to the results of a read. The reader, context and document come from the base
// fixture, and a test may call readModel several times on the same context.
class EntryCompletionTest : public ModelReaderFixture {
 protected:
  // Runs the three passes in order; false at the first that fails.
  bool readModel(const std::wstring& text) {
    readerOf(text);
    // A new detail object for each read keeps the text of an earlier error out of the next check.
    context.errorDetail = std::make_unique<ErrorDetail>();
    // The order matters, since later sections refer to names from earlier ones, and && stops at
    // the first failure so that its error is the one the tests see.
    return reader->readInputs() && reader->readData() && reader->readModels();
  }
  // An absent detail object reads as an empty text, so a comparison fails normally and does not
  // dereference null.
  std::wstring detail() const {
    return context.errorDetail ? context.errorDetail->detail : std::wstring();
  }
  ModelDocument& document() { return *context.modelDocument; }
  // Sections are stored through their base class. A wrong index or a record of another type throws
  // here, which fails the test instead of reading a wrong object.
  template <class Record>
  Record& record(std::vector<std::unique_ptr<ModelSection>>& list, std::size_t i) {
    return dynamic_cast<Record&>(*list.at(i));
  }
};

TEST_F(EntryCompletionTest, EntryChecksGiveTheirErrors) {
  // Several rows are near misses of a refused one. An empty excludedCols beside selectedCols is
  // accepted, s and S are two different data sources, and an action entry that names no action
  // passes. A 2 x 2 array filled inside a loop needs exactly four values: three are too few, five
  // too many.
  const struct {
    const wchar_t* text;
    ErrorCode code;
    // The line counts from 1 within the text. Cases with a line break put the offending entry
    // after it, so 2 shows that the error points at that entry and not at the start of the model;
    // 0 goes with no error.
    std::int32_t line;
  } cases[] = {
      {L"{data: {p: {value: 1},\n p: {value: 2}}}", kErrorDuplicatedJsonAssignment, 2},
      {L"{inputParameters: {p: {value: 1}},\n data: {p: {value: 2}}}",
       kErrorDuplicatedJsonAssignment, 2},
      {L"{inputParameters: {p: {value: 1},\n p: {value: 2}}}", kErrorDuplicatedJsonAssignment, 2},
      {L"{estimator: {e: {type: \"clustering\", algorithm: \"arima\"}}}",
       kErrorInvalidAlgorithmName, 1},
      {L"{estimator: {e: {type: \"clustering\", algorithm: \"kMeans\"}}}", kNoError, 0},
      {L"{actions: {a: {action: \"predict\", trainData: \"t\"}}}", kErrorTrainOrValidData, 1},
      {L"{actions: {a: {action: \"fit\", trainData: \"t\"}}}", kNoError, 0},
      {L"{actions: {a: {comment: \"no action\"}}}", kNoError, 0},
      {L"{dataSources: {s: {type: \"csv\"}},\n actions: {a: {action: \"FIT\", binding: \"s\"}}}",
       kErrorExportDirectionRequired, 2},
      {L"{dataSources: {s: {type: \"csv\"}},\n actions: {a: {action: \"predict\", binding: "
       L"\"s\"}}}",
       kNoError, 0},
      {L"{datasets: {d: {selectedCols: [\"a\"],\n excludedCols: [\"b\"]}}}",
       kErrorSelectedOrExcludedCols, 2},
      {L"{datasets: {d: {selectedCols: [\"a\"], excludedCols: []}}}", kNoError, 0},
      {L"{data: {d: {binding: \"nowhere\"}}}", kErrorInconsistentDataSource, 1},
      {L"{inputParameters: {p: {value: 1, binding: \"s\"}}}", kErrorInconsistentDataSource, 1},
      {L"{dataSources: {s: {type: \"csv\"},\n s: {type: \"csv\"}}}", kErrorInconsistentDataSource,
       2},
      {L"{dataSources: {s: {type: \"csv\"}, S: {type: \"csv\"}}}", kNoError, 0},
      {L"{data: {a: {dimensions: [2, 2]}},\n preProcessor: {\"loop(i in 1..2)\": {a: {value: [1, "
       L"2, 3]}}}}",
       kErrorLessArrayElements, 2},
      {L"{data: {a: {dimensions: [2, 2]}},\n preProcessor: {\"loop(i in 1..2)\": {a: {value: [1, "
       L"2, 3, 4, 5]}}}}",
       kErrorMoreArrayElements, 2},
      {L"{data: {y: {value: 3},\n \"y[2]\": {value: 1}}}", kErrorJsonDataArray, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
    // The cases reuse names such as p, d and s. A new table keeps the symbols of one case from
    // being taken for duplicates in the next.
    context.symbolTable = std::make_unique<SymbolTable>(&context);
    // The read has to succeed exactly when no error is expected, so a failure without a code shows
    // up as well.
    EXPECT_EQ(readModel(c.text), c.code == kNoError);
    EXPECT_EQ(context.errorCode, c.code);
    EXPECT_EQ(context.errorLine, c.line);
  }
}

TEST_F(EntryCompletionTest, DuplicatesNameTheEntryOrTheBinding) {
  EXPECT_FALSE(readModel(L"{data: {p: {value: 1}, p: {value: 2}}}"));
  EXPECT_EQ(detail(), L"p");
  // For a binding to an unknown source the detail is the binding text, not the entry's name d. The
  // model text holds single backslashes here, and they come through unchanged.
  EXPECT_FALSE(readModel(L"{data: {d: {binding: \"C:\\in\\a.csv\"}}}"));
  EXPECT_EQ(detail(), L"C:\\in\\a.csv");
}

TEST_F(EntryCompletionTest, ArraysTakeTheirValuesRowByRow) {
  ASSERT_TRUE(readModel(
      L"{data: {a: {dimensions: [2, 2], value: [[1, 2], [3, 4]]},\n b: {dimensions: [2, 2]}}}"));
  // Each inner list is one row: 2 stands in row 0, column 1, and 3 in row 1, column 0.
  const ValueArray& a = *context.symbolTable->find(L"a")->value.array;
  EXPECT_EQ(a.at(0, 1).number, 2);
  EXPECT_EQ(a.at(1, 0).number, 3);
  // Dimensions without a value still create the array, with the full size and empty elements.
  const Symbol& b = *context.symbolTable->find(L"b");
  ASSERT_EQ(b.value.kind, kind::array);
  EXPECT_EQ(b.value.array->rows, 2);
  EXPECT_EQ(b.value.array->columns, 2);
  for (std::int32_t r = 0; r < 2; ++r)
    for (std::int32_t c = 0; c < 2; ++c) EXPECT_EQ(b.value.array->at(r, c).kind, kind::empty);
}

TEST_F(EntryCompletionTest, AnIndexedNameIsTiedToThePartOfItsArray) {
  ASSERT_TRUE(readModel(L"{data: {y: {value: [[1], [2], [3]]}, \"y[2]\": {value: 5}}}"));
  Symbol& y = *context.symbolTable->find(L"y");
  // The bracketed name is a symbol of its own, found under its full text, and its location says
  // which part of y it stands for.
  Symbol& part = *context.symbolTable->find(L"y[2]");
  ASSERT_NE(part.value.location, nullptr);
  EXPECT_EQ(part.value.location->row, 2);
  // First and last row are both 2, so the part is a single row; the index counts from 1.
  EXPECT_EQ(part.value.location->lastRow, 2);
  EXPECT_EQ(part.value.location->column, 1);
  EXPECT_TRUE(part.flags & symbolflag::elementReference);
  // The array's symbol keeps a linked list of other symbols, and the part has to be in it to be
  // reachable from y. The walk looks for the very same object, not for an equal name.
  bool listed = false;
  for (const SymbolList::Node* n = y.list.head; n; n = n->next)
    listed = listed || n->symbol == &part;
  EXPECT_TRUE(listed);
}

TEST_F(EntryCompletionTest, DataSourcesFillTheirDataObjectsUnchanged) {
  ASSERT_TRUE(readModel(
      L"{dataSources: {src: {type: \"csv\", connection: \"C:\\data\\a.csv\", selection: \"t\"},\n"
      L" st: {type: \"stage\", connection: \"stage=?\", selection: \"result=?\"},\n"
      L" st2: {type: \"stage\", connection: \"?\"},\n"
      L" up: {type: \"stage\", connection: \"prep\", direction: \"export\"}}}"));
  const DataObject& src = *reader->dataObjects().find(L"src");
  EXPECT_EQ(src.connection, L"C:\\data\\a.csv");
  EXPECT_EQ(src.selection, L"t");
  // The entry gives no direction, so import is filled in; the export written for up is kept.
  EXPECT_EQ(src.direction, L"import");
  // A question mark, alone or after "stage=" or "result=", ends up as an empty text.
  EXPECT_EQ(reader->dataObjects().find(L"st")->connection, L"");
  EXPECT_EQ(reader->dataObjects().find(L"st")->selection, L"");
  EXPECT_EQ(reader->dataObjects().find(L"up")->direction, L"export");
  // Connections of stage sources are collected without repeats: st and st2 share the empty one, up
  // adds prep, and the csv source adds nothing.
  EXPECT_EQ(document().parentStages, (std::vector<std::wstring>{L"", L"prep"}));
  ASSERT_EQ(document().dataSources.size(), 4u);
  EXPECT_EQ(document().dataSources[0]->name, L"src");
}

// The texts of a model are read with their "\u" escapes decoded: the
// selection compares the character, not the six characters of its escape.
TEST_F(EntryCompletionTest, EscapedCharactersReachTheDataObjects) {
  // The doubled backslashes leave the escapes in the model text for the reader to decode, in the
  // entry's name as well as in its properties. The last two escapes are a surrogate pair and have
  // to join into one character, U+1F600.
  ASSERT_TRUE(readModel(
      L"{dataSources: {\"caf\\u00e9\": {type: \"csv\", connection: \"caf\\u00e9.csv\",\n"
      L" selection: \"label = '\\u00e9\\ud83d\\ude00'\"}}}"));
  const DataObject& source = *reader->dataObjects().find(L"caf\u00e9");
  EXPECT_EQ(source.connection, L"caf\u00e9.csv");
  EXPECT_EQ(source.selection, L"label = '\u00e9\U0001F600'");
}

TEST_F(EntryCompletionTest, RecordsCarryTheConvertedLists) {
  ASSERT_TRUE(readModel(
      L"{datasets: {Train: {value: [[1, \"a\"], [true, 2.5]], colNames: [\"x\", \"y\"]}},\n"
      L" estimator: {E: {type: \"classification\", algorithm: \"naiveBayes\",\n"
      L"   priorProb: [[\"yes\", 0.3], [\"no\", 0.7]], ratios: [\"flat\", 1], categories: [1.9, "
      L"2]}},\n"
      L" actions: {A: {action: \"predict\", levels: [[\"a\", 1.5], [\"b\", 2]], sortBy: "
      L"[\"x\"]}}}"))
      << context.errorCode << ' ' << context.errorLine;
  auto& dataset = record<DatasetRecord>(document().datasets, 0);
  EXPECT_EQ(dataset.name, L"Train");
  ASSERT_EQ(dataset.valueRows.size(), 2u);
  // Cells keep the type they were written with, so a row may mix numbers, texts and booleans.
  EXPECT_EQ(dataset.valueRows[0][1].type, VariantCell::Type::text);
  EXPECT_EQ(*dataset.valueRows[0][1].text, L"a");
  EXPECT_EQ(dataset.valueRows[1][0].type, VariantCell::Type::boolean);
  EXPECT_EQ(dataset.valueRows[1][1].number, 2.5);
  EXPECT_EQ(dataset.colNames, (TextList{L"x", L"y"}));
  auto& estimator = record<EstimatorRecord>(document().estimators, 0);
  EXPECT_EQ(estimator.priorProb, (NumberMap{{L"yes", 0.3}, {L"no", 0.7}}));
  // A flat list is not a list of pairs. It gives an empty map and does not fail the read.
  EXPECT_TRUE(estimator.ratios.empty());
  // Categories are whole numbers, and the fraction is cut off, not rounded: 1.9 becomes 1.
  EXPECT_EQ(estimator.categories, (std::vector<std::int32_t>{1, 2}));
  auto& action = record<ActionRecord>(document().actions, 0);
  // Levels are kept as texts, so the numbers are written out: 1.5 as "1.5" and 2 as "2", without
  // decimals.
  EXPECT_EQ(action.levels, (TextRows{{L"a", L"1.5"}, {L"b", L"2"}}));
  EXPECT_EQ(action.sortBy, (TextList{L"x"}));
}

TEST_F(EntryCompletionTest, RecordsCarryTheKeyOfTheirSectionAsASectionProperty) {
  ASSERT_TRUE(readModel(L"{inputParameters: {rate: {value: 1}},\n"
                        L" datasets: {Train: {value: [[1]]}},\n"
                        L" estimator: {E: {type: \"clustering\", algorithm: \"kMeans\"}}}"))
      << context.errorCode << ' ' << context.errorLine;
  // The property holds the section's key as the model spells it, singular for estimator. Input
  // parameters are looked up in the reader, the other records in the document.
  EXPECT_EQ(reader->findInputParameter(L"rate")->textProperties.at(L"section"), L"inputParameters");
  EXPECT_EQ(record<DatasetRecord>(document().datasets, 0).textProperties.at(L"section"),
            L"datasets");
  const auto& estimator = record<EstimatorRecord>(document().estimators, 0);
  EXPECT_EQ(estimator.textProperties.at(L"section"), L"estimator");
  // The section key is added beside the entry's own text properties and does not replace them.
  EXPECT_EQ(estimator.textProperties.at(L"algorithm"), L"kMeans");
}

TEST_F(EntryCompletionTest, InputParametersKeepTheirValueAsCells) {
  ASSERT_TRUE(readModel(L"{inputParameters: {rate: {type: \"number\", value: [[1, 2], [3, 4]]},\n"
                        L" name: {value: \"n\"}}}"));
  ASSERT_EQ(reader->inputParameters().size(), 2u);
  const InputSourceEntry& rate = *reader->findInputParameter(L"rate");
  EXPECT_EQ(rate.texts[0], L"number");
  // A nested list gives one row of cells for each inner list; the 3 opens the second row.
  ASSERT_EQ(rate.cells.size(), 2u);
  EXPECT_EQ(rate.cells[1][0].number, 3);
  const InputSourceEntry& name = *reader->findInputParameter(L"name");
  // A single value is stored as one row with one cell, so code reading the cells needs no separate
  // case for it.
  ASSERT_EQ(name.cells.size(), 1u);
  EXPECT_EQ(*name.cells[0][0].text, L"n");
}

TEST_F(EntryCompletionTest, AGetBindingBecomesABoundRange) {
  ASSERT_TRUE(readModel(
      L"{data: {g: {binding: \"get\", value: [[1, 2], [3, 4]]}, s: {binding: \"GET\"}}}"));
  // The word get is recognised without regard to case, so both entries make a range, in text
  // order.
  ASSERT_EQ(document().boundRanges.size(), 2u);
  const BoundRange& g = *document().boundRanges[0];
  EXPECT_EQ(g.entryName, L"g");
  EXPECT_EQ(g.entryKind, BoundRange::kEntryKind);
  // The range takes its extent from the value, here two rows by two columns.
  EXPECT_EQ(g.location.lastRow, 2);
  EXPECT_EQ(g.location.lastColumn, 2);
  EXPECT_EQ(g.bindingText, L"get");
  // Without a value there is no extent, and the last row stays 0. The range is still tied to its
  // symbol.
  EXPECT_EQ(document().boundRanges[1]->location.lastRow, 0);
  EXPECT_EQ(document().boundRanges[1]->symbol, context.symbolTable->find(L"s"));
}

TEST_F(EntryCompletionTest, InputsAndGetBindingsAreFlagged) {
  ASSERT_TRUE(
      readModel(L"{inputParameters: {p: {value: 1}},\n"
                L" data: {g: {binding: \"get\", value: [[1, 2], [3, 4]]}, plain: {value: 2}}}"));
  const Symbol& p = *context.symbolTable->find(L"p");
  const Symbol& g = *context.symbolTable->find(L"g");
  const Symbol& plain = *context.symbolTable->find(L"plain");
  // An input parameter and a get binding are both flagged for tracking, a plain value is not. The
  // getBound mark is narrower and tells the binding apart from the parameter.
  EXPECT_TRUE(p.flags & symbolflag::trackUse);
  EXPECT_TRUE(g.flags & symbolflag::trackUse);
  EXPECT_FALSE(plain.flags & symbolflag::trackUse);
  EXPECT_EQ(g.getBound, 1);
  EXPECT_EQ(p.getBound, 0);
  // The array's own range is locked, so the bound cells are a new locked
  // range over its rows and columns.
  ASSERT_NE(g.value.location, nullptr);
  EXPECT_TRUE(g.value.location->isLocked());
  const CellLocation& bound = document().boundRanges.at(0)->location;
  EXPECT_TRUE(bound.isLocked());
  // The new range starts at row 1 and reaches column 2, the same cells as the array.
  EXPECT_EQ(bound.row, 1);
  EXPECT_EQ(bound.lastColumn, 2);
}

TEST_F(EntryCompletionTest, ArrayFormulasOutsideLoopsAreMarked) {
  ASSERT_TRUE(
      readModel(L"{data: {b: {dimensions: [2, 1]}},\n"
                L" preProcessor: {a: {dimensions: [2, 1], formula: \"=1\"}, n: {formula: \"=2\"},\n"
                L"  \"loop(i in 1..2)\": {\"b[i]\": {formula: \"=i\"}}}}"))
      << context.errorCode << ' ' << context.errorLine;
  // Only a meets both conditions, dimensions and a formula outside a loop. The formula of n has no
  // dimensions, and the one for b[i] stands inside a loop, so b stays unmarked.
  EXPECT_EQ(context.symbolTable->find(L"a")->definition->arrayFormula, 1);
  EXPECT_EQ(context.symbolTable->find(L"n")->definition->arrayFormula, 0);
  EXPECT_EQ(context.symbolTable->find(L"b")->definition->arrayFormula, 0);
}

TEST_F(EntryCompletionTest, PreprocessorFormulasAreListedInTextOrder) {
  ASSERT_TRUE(
      readModel(L"{data: {d: {value: 1}},\n"
                L" preProcessor: {y: {formula: \"=x+1\"}, c: {value: 3}, x: {formula: \"=2\"}}}"))
      << context.errorCode << ' ' << context.errorLine;
  // The order is that of the text, not of dependence: y comes first although its formula uses x.
  // The entry c has a value and no formula, so it is not listed.
  const std::vector<Symbol*> expected = {context.symbolTable->find(L"y"),
                                         context.symbolTable->find(L"x")};
  EXPECT_EQ(context.preprocessorFormulas, expected);
}

}  // namespace

// One work record serves the entries one after another: what an entry said
// must not show in the next one.
TEST_F(EntryCompletionTest, NoPropertyOfAnEntryCarriesIntoTheNext) {
  ASSERT_TRUE(readModel(
      L"{datasets: {A: {value: [[1, 2]], colNames: [\"x\", \"y\"], comment: \"first\"}, B: {value: "
      L"[[3]]}},\n"
      L" preProcessor: {x: {value: 4, formula: \"=1\"}, y: {formula: \"=2\"},\n"
      L"  \"loop(i in 1..2)\": {\"q[i]\": {if: \"x > 0\", then: \"=1\"}}, r: {value: 5}},\n"
      L" estimator: {E1: {type: \"classification\", algorithm: \"naiveBayes\",\n"
      L"   priorProb: [[\"yes\", 0.3], [\"no\", 0.7]], categories: [1, 2]},\n"
      L"  E2: {type: \"clustering\"}}}"))
      << context.errorCode << ' ' << context.errorLine;
  // Entry A sets a comment, column names and a row of two cells, while B gives a single value. A
  // comment, a name or a second cell here would be left over from A.
  const auto& b = record<DatasetRecord>(document().datasets, 1);
  EXPECT_EQ(b.name, L"B");
  EXPECT_EQ(b.textProperties.count(L"comment"), 0u);
  EXPECT_TRUE(b.colNames.empty());
  ASSERT_EQ(b.valueRows.size(), 1u);
  EXPECT_EQ(b.valueRows[0].size(), 1u);
  const Symbol* y = context.symbolTable->find(L"y");
  // The entry before this one had the value 4 as well as a formula; y gives a formula alone, so
  // its value has to stay empty.
  EXPECT_EQ(y->value.kind, kind::empty);
  EXPECT_EQ(*y->definition->formulaText, L"=2");
  const Symbol* r = context.symbolTable->find(L"r");
  EXPECT_EQ(r->value.number, 5);
  // The entry read before r is a conditional formula inside a loop. A definition on r would mean
  // that its if or then text had carried over.
  EXPECT_EQ(r->definition, nullptr);
  const auto& e2 = record<EstimatorRecord>(document().estimators, 1);
  // E2 gives a type alone, so the algorithm, priors and categories of E1 must all be absent, the
  // lists as well as the texts.
  EXPECT_EQ(e2.textProperties.count(L"algorithm"), 0u);
  EXPECT_TRUE(e2.priorProb.empty());
  EXPECT_TRUE(e2.categories.empty());
}
