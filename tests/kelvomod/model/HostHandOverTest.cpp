/*
 * Runs a model text through the reader and the context, then checks what a recording host was told
 * and what the context ended up holding. Tests place frames in host.frames, keyed by data source,
 * or in host.parentFrames, keyed by input parameter, before binding, because bindDataSourceFrames
 * fetches them at that moment. The reader's first pass supplies the sources and parameters to
 * describe and bind, readData then gives bound entries their data, and deliverModelSections
 * reports the finished sections. A failed binding shows as a false return, with the reason in
 * context.errorCode and the name concerned in the error detail.
 */
#include "ModelReaderFixture.h"

#include "kelvomod/model/dimensions/DataObject.h"
#include "kelvomod/model/dimensions/IndexSet.h"
#include "kelvomod/model/dimensions/IndexSetRegistry.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/ModelDocument.h"
#include "kelvomod/runtime/ValueArray.h"
#include "platform/pellum/DataFrameColumn.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/Vector.h"

#include <string>

using namespace kelvo;
using kelvo::test::ModelReaderFixture;

namespace {

// The context and the host belong to the fixture, so symbols, frames and the transcript carry over
// when a test calls readInputsAndBind a second time; only the reader and the error detail are new
// for each call.
class HostHandOverTest : public ModelReaderFixture {
 protected:
  // Reads the first pass and hands the model over as the run driver does.
  bool readInputsAndBind(const std::wstring& text) {
    // The reader gets a pointer into the fixture's own copy of the text, so callers may pass a
    // temporary string.
    readerOf(text);
    context.errorDetail = std::make_unique<ErrorDetail>();
    // False can come from reading or from binding, so tests that expect a failure also check the
    // error code and the detail.
    if (!reader->readInputs()) return false;
    context.describeModelToHost(host);
    return context.bindDataSourceFrames(host);
  }
  std::wstring detail() const {
    // Without an ErrorDetail the result is an empty text, so a comparison fails normally instead
    // of going through a null pointer.
    return context.errorDetail ? context.errorDetail->detail : std::wstring();
  }
  std::vector<std::wstring> callsStartingWith(const std::wstring& prefix) const {
    std::vector<std::wstring> out;
    // rfind with position 0 can match only at the start of the line. A prefix that ends in a space
    // also separates calls that share a beginning: "addDataset " leaves out addDatasetText lines.
    for (const std::wstring& line : host.transcript)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
};

// With nothing to bind, bindDataSourceFrames still succeeds, and no section call follows the
// header. Header fields the model leaves out are recorded as empty texts, and displayPrecision
// comes last.
TEST_F(HostHandOverTest, AnEmptyModelOnlySetsTheHeader) {
  readerOf(L"{modelName: \"m\", displayPrecision: 2}");
  ASSERT_TRUE(reader->readInputs() && reader->readData() && reader->readModels());
  context.describeModelToHost(host);
  EXPECT_TRUE(context.bindDataSourceFrames(host));
  context.deliverModelSections(host);
  EXPECT_EQ(host.transcriptText(), L"setModelHeader m,,,, 2\n");
}

// The header is absent from the expected transcript because describeModelToHost is not called
// here; deliverModelSections reports the sections alone.
TEST_F(HostHandOverTest, SectionsAreDeliveredInOrder) {
  readerOf(
      L"{data: {g: {binding: \"get\", value: 4}},\n"
      L" datasets: {d: {value: [[1, 2]]}},\n"
      L" estimator: {e: {type: \"regression\", algorithm: \"boosting\", priorProb: [[\"a\", "
      L"1]]}},\n"
      L" actions: {a: {action: \"predict\", levels: [\"x\"]}}}");
  ASSERT_TRUE(reader->readInputs() && reader->readData() && reader->readModels())
      << context.errorCode;
  context.deliverModelSections(host);
  // A dataset takes two calls, first its property text and then the dataset itself. The key is
  // quoted in that text although the model wrote it bare. The estimator likewise comes before its
  // tables and terms.
  EXPECT_EQ(host.transcriptText(),
            L"addBoundData 0 g (1,1) (1,1) [4] [] get\n"
            L"addDatasetText d 0 \"value\": [[1, 2]]\n"
            L"addDataset d 0 1\n"
            L"addEstimator e \n"
            L"addEstimatorTables e 1\n"
            L"addEstimatorTerms e\n"
            L"addAction a 1\n");
}

// Entry names that also read as cells keep their own names on the way to
// the host.
TEST_F(HostHandOverTest, NamesThatReadAsCellsReachTheHostUnchanged) {
  // In spreadsheet terms d1 is column D, row 1, and fit1 is column FIT, row 1, since FIT lies
  // before the last column, XFD.
  readerOf(
      L"{datasets: {d1: {value: [[1, 2]]}},\n"
      L" actions: {fit1: {action: \"predict\", levels: [\"x\"]}}}");
  ASSERT_TRUE(reader->readInputs() && reader->readData() && reader->readModels())
      << context.errorCode;
  context.deliverModelSections(host);
  EXPECT_EQ(callsStartingWith(L"addDataset "), std::vector<std::wstring>{L"addDataset d1 0 1"});
  EXPECT_EQ(callsStartingWith(L"addAction "), std::vector<std::wstring>{L"addAction fit1 1"});
  // The symbol is stored under the plain entry name too, so a lookup by d1 finds it.
  EXPECT_NE(context.symbolTable->find(L"d1"), nullptr);
}

// The host holds no frames here, yet binding succeeds: both parameters carry a value in the model,
// and a source without a frame is no error.
TEST_F(HostHandOverTest, DataSourcesAndInputParametersAreDescribed) {
  ASSERT_TRUE(
      readInputsAndBind(L"{inputParameters: {rate: {type: \"number\", value: 2}, train: {type: "
                        L"\"dataset\", value: [[1]]}},\n"
                        L" dataSources: {src: {type: \"csv\", connection: \"C:\\data\\a.csv\",\n"
                        L"  parameters: {k: {value: 7}}}}}"));
  // Everything is described before the first frame is requested. Sources are asked for ahead of
  // parameters, and a parent frame is requested even for parameters that already have a value. An
  // absent displayPrecision is reported as -1.
  EXPECT_EQ(host.transcriptText(),
            L"setModelHeader ,,,, -1\n"
            L"addDataSource src [k] [7]\n"
            L"addInlineData rate number 1\n"
            L"addInlineData train dataset 1\n"
            L"getDataFrame src\n"
            L"getParentData rate\n"
            L"getParentData train\n");
  // The C++ literal puts single backslashes into the model text, and the connection keeps them: \d
  // and \a are not turned into other characters.
  EXPECT_EQ(reader->dataObjects().find(L"src")->connection, L"C:\\data\\a.csv");
}

// The frame has one integer, one number and one text column, so each element kind is checked
// through one cell; at takes the row first, then the column.
TEST_F(HostHandOverTest, FramesFillDataObjectsAndIndexSets) {
  Vexaro::DataFrame frame;
  frame.append(Vexaro::IntVector{1, 2});
  frame.append(Vexaro::Vector{0.5, 1.5});
  frame.append(Vexaro::StringVector{L"a", L"b"});
  frame.setColNames({L"n", L"x", L"t"});
  frame.setRowNames({L"r1", L"r2"});
  host.frames.emplace(L"src", frame);
  ASSERT_TRUE(readInputsAndBind(
      L"{dataSources: {src: {type: \"csv\", colIndex: \"Cols\", rowIndex: \"rows\"}}}"));
  const DataObject& object = *reader->dataObjects().find(L"src");
  ASSERT_EQ(object.data.kind, kind::array);
  EXPECT_EQ(object.data.array->at(0, 0).kind, kind::integer);
  EXPECT_EQ(object.data.array->at(1, 1).number, 1.5);
  EXPECT_EQ(object.data.array->at(1, 2).text, L"b");
  ASSERT_NE(object.columnIndexSet, nullptr);
  EXPECT_EQ(object.columnIndexSet->elementNames, (std::vector<std::wstring>{L"n", L"x", L"t"}));
  EXPECT_EQ(object.rowIndexSet->elementNames, (std::vector<std::wstring>{L"r1", L"r2"}));
  // The model writes "Cols" and the lookup uses "cols", so the published name is found without
  // regard to case. The index set is published as a single column with one name per row: the third
  // name, t, is at (2, 0).
  const Symbol* published = context.symbolTable->find(L"cols");
  ASSERT_NE(published, nullptr);
  ASSERT_EQ(published->value.kind, kind::array);
  EXPECT_EQ(published->value.array->at(2, 0).text, L"t");
}

// Only colIndex is given, so the table carries the source's own column set and a null row set.
// Code that uses a tableCube has to allow for either side being absent.
TEST_F(HostHandOverTest, DataBoundToAnIndexedSourceGetsARowColumnTable) {
  Vexaro::DataFrame frame;
  frame.append(Vexaro::Vector{1, 2});
  frame.append(Vexaro::Vector{3, 4});
  frame.setColNames({L"a", L"b"});
  host.frames.emplace(L"src", frame);
  ASSERT_TRUE(
      readInputsAndBind(L"{dataSources: {src: {type: \"csv\", colIndex: \"cols\"}},\n data: {d: "
                        L"{binding: \"src\"}}}"));
  ASSERT_TRUE(reader->readData()) << context.errorCode;
  const Symbol& d = *context.symbolTable->find(L"d");
  ASSERT_EQ(d.value.kind, kind::array);
  // Each append adds a column, so row 1, column 1 is the second number of the second vector, 4.
  EXPECT_EQ(d.value.array->at(1, 1).number, 4);
  ASSERT_NE(d.value.array->tableCube, nullptr);
  EXPECT_EQ(d.value.array->tableCube->columnSet,
            reader->dataObjects().find(L"src")->columnIndexSet);
  EXPECT_EQ(d.value.array->tableCube->rowSet, nullptr);
}

// The first entry bound to a source takes its array over; every later one
// still gets the whole data, and so does an entry read again.
TEST_F(HostHandOverTest, EveryEntryBoundToASourceHoldsItsData) {
  Vexaro::DataFrame frame;
  frame.append(Vexaro::Vector{1, 2});
  frame.append(Vexaro::StringVector{L"a", L"b"});
  host.frames.emplace(L"src", frame);
  ASSERT_TRUE(readInputsAndBind(
      L"{dataSources: {src: {type: \"csv\"}},\n"
      L" data: {d: {binding: \"src\"}},\n"
      L" datasets: {e: {binding: \"src\"}, f: {binding: \"src\"}}}"));
  ASSERT_TRUE(reader->readData()) << context.errorCode;
  for (const wchar_t* name : {L"d", L"e", L"f"}) {
    const Symbol& symbol = *context.symbolTable->find(name);
    ASSERT_EQ(symbol.value.kind, kind::array) << name;
    ASSERT_EQ(symbol.value.array->rows, 2) << name;
    ASSERT_EQ(symbol.value.array->columns, 2) << name;
    EXPECT_EQ(symbol.value.array->at(1, 0).number, 2) << name;
    EXPECT_EQ(symbol.value.array->at(1, 1).text, L"b") << name;
  }
  DataObject& object = *reader->dataObjects().find(L"src");
  Value& first = context.symbolTable->find(L"d")->value;
  // The target is d itself, which already holds the source's data. Handing the data over again
  // must leave it with a full array, not empty it on the way.
  object.handDataTo(first);
  ASSERT_EQ(first.kind, kind::array);
  EXPECT_EQ(first.array->at(0, 1).text, L"a");
}

// A frame of number columns without empty elements is held packed; the
// numbers are the model's own once the host frees its frames.
TEST_F(HostHandOverTest, NumberFramesAreHeldPackedAndOwnTheirNumbers) {
  // The same frame feeds both routes, a data source and a parent frame, so both conversions have
  // to give the packed form.
  Vexaro::DataFrame frame;
  frame.append(Vexaro::Vector{1.5, 2.5, 3.5});
  frame.append(Vexaro::Vector{-1, 0, 1e300});
  host.frames.emplace(L"src", frame);
  host.parentFrames.emplace(L"grid", frame);
  ASSERT_TRUE(
      readInputsAndBind(L"{inputParameters: {grid: {type: \"array/number\"}},\n"
                        L" dataSources: {src: {type: \"csv\"}},\n"
                        L" datasets: {d: {binding: \"src\"}, e: {binding: \"src\"}}}"))
      << context.errorCode;
  // The host's frames go away before readData, so the entries d and e can only be filled from what
  // binding copied into the model.
  host.frames.clear();
  host.parentFrames.clear();
  ASSERT_TRUE(reader->readData()) << context.errorCode;
  for (const wchar_t* name : {L"grid", L"d", L"e"}) {
    const Value& v = context.symbolTable->find(name)->value;
    ASSERT_EQ(v.kind, kind::array) << name;
    ASSERT_TRUE(v.array->isPacked()) << name;
    ASSERT_EQ(v.array->rows, 3) << name;
    ASSERT_EQ(v.array->columns, 2) << name;
    // packedRow gives the numbers of one row, indexed by column: row 2, column 1 is the last
    // number of the second vector, 1e300. The packed checks come before at, which the mixed-frame
    // test uses to unpack an array.
    EXPECT_EQ(v.array->packedRow(0)[0], 1.5) << name;
    EXPECT_EQ(v.array->packedRow(2)[1], 1e300) << name;
    EXPECT_EQ(v.array->at(1, 0).kind, kind::number) << name;
    EXPECT_EQ(v.array->at(1, 0).number, 2.5) << name;
  }
}

// A frame with texts, integers and blanks beside its numbers is held
// packed, each other element as its distinct value: every element reads
// back as it was (as the formulas, predicates and type checks read it)
// without unpacking, unpacking gives the same elements, and a copy is
// compact too and written without touching the original.
TEST_F(HostHandOverTest, MixedFramesKeepEveryElementInCompactForm) {
  Vexaro::DataFrame frame;
  // The flags mark empty elements. Row 1 holds a 0 in the vector but must read back as empty, not
  // as the number 0; the last element of column t is likewise empty and not an empty text.
  frame.append(Vexaro::DataFrameColumn(L"x", Vexaro::Vector{1.5, 0, -2, 1e300},
                                       {false, true, false, false}));
  frame.append(Vexaro::IntVector{7, 8, 7, -3});
  frame.append(Vexaro::DataFrameColumn(L"t", Vexaro::StringVector{L"c0", L"c1", L"c0", L""},
                                       {false, false, false, true}));
  // A column of numbers and texts, as a file reader makes it: all texts.
  frame.append(Vexaro::StringVector{L"1.5", L"z", L"2", L"c0"});
  frame.append(Vexaro::Vector{0.25, 0.5, 0.75, 1});
  host.frames.emplace(L"src", frame);
  host.parentFrames.emplace(L"grid", frame);
  ASSERT_TRUE(readInputsAndBind(
      L"{inputParameters: {grid: {type: \"array\"}},\n"
      L" dataSources: {src: {type: \"csv\"}},\n"
      L" datasets: {d: {binding: \"src\"}}}"))
      << context.errorCode;
  host.frames.clear();
  host.parentFrames.clear();
  ASSERT_TRUE(reader->readData()) << context.errorCode;
  const struct {
    std::int32_t row, column;
    ValueKind kind;
    double number;
    const wchar_t* text;
  } cells[] = {
      {0, 0, kind::number, 1.5, L""},  {1, 0, kind::empty, 0, L""},
      {2, 0, kind::number, -2, L""},   {3, 0, kind::number, 1e300, L""},
      {0, 1, kind::integer, 7, L""},   {1, 1, kind::integer, 8, L""},
      {2, 1, kind::integer, 7, L""},   {3, 1, kind::integer, -3, L""},
      {0, 2, kind::text, 0, L"c0"},    {1, 2, kind::text, 0, L"c1"},
      {2, 2, kind::text, 0, L"c0"},    {3, 2, kind::empty, 0, L""},
      {0, 3, kind::text, 0, L"1.5"},   {1, 3, kind::text, 0, L"z"},
      {2, 3, kind::text, 0, L"2"},     {3, 3, kind::text, 0, L"c0"},
      {0, 4, kind::number, 0.25, L""}, {3, 4, kind::number, 1, L""},
  };
  // With unpack set, elements are fetched through at, which turns the array into plain cells;
  // otherwise read is used with a scratch value, which the next read may reuse, so each element is
  // compared before moving on.
  const auto expectCells = [&cells](const ValueArray& a, bool unpack, const wchar_t* name) {
    Value scratch;
    for (const auto& cell : cells) {
      const Value& e = unpack ? a.at(cell.row, cell.column) : a.read(cell.row, cell.column, scratch);
      EXPECT_EQ(e.kind, cell.kind) << name << " " << cell.row << "," << cell.column;
      EXPECT_EQ(e.number, cell.number) << name << " " << cell.row << "," << cell.column;
      EXPECT_EQ(e.text, cell.text) << name << " " << cell.row << "," << cell.column;
    }
  };
  Value& d = context.symbolTable->find(L"d")->value;
  const Value& grid = context.symbolTable->find(L"grid")->value;
  // The cast gives both pointers the same type, which the braced list needs because d is not const
  // and grid is.
  for (const Value* v : {static_cast<const Value*>(&d), &grid}) {
    ASSERT_EQ(v->kind, kind::array);
    ASSERT_EQ(v->array->rows, 4);
    ASSERT_EQ(v->array->columns, 5);
    // isPacked is true only for the all-number form; an array with other elements beside its
    // numbers answers false here and true to holdsOtherCells.
    EXPECT_FALSE(v->array->isPacked());
    expectCells(*v->array, false, L"read");
    // Of the 20 elements, column 2 has 3 texts and column 3 has 4, making 7. One blank in column 0
    // and one in column 2 make 2, and column 1 gives the 4 integers.
    EXPECT_EQ(v->countOfKind(kind::text), 7);
    EXPECT_EQ(v->countOfKind(kind::empty), 2);
    EXPECT_EQ(v->countOfKind(kind::integer), 4);
    EXPECT_FALSE(v->containsError(errorvalue::na));
    // Checked after the reads, counts and error search, this shows that none of them unpacked the
    // array.
    EXPECT_TRUE(v->array->holdsOtherCells());
  }

  Value copy(&context);
  copy.assign(d);
  ASSERT_EQ(copy.kind, kind::array);
  EXPECT_TRUE(copy.array->holdsOtherCells());
  expectCells(*copy.array, false, L"copy");
  // The writes cross kinds on purpose: the text c0 becomes a number, and the number 1.5 becomes a
  // text.
  copy.array->setNumberAt(0, 2, 9);
  Value text(&context);
  text.setString(L"new");
  copy.array->assignAt(0, 0, text);
  // The value text has already been assigned to the cell, so it can serve as scratch here; the
  // cell must still read "new" afterwards.
  EXPECT_EQ(copy.array->read(0, 2, text).number, 9);
  EXPECT_EQ(copy.array->at(0, 0).text, L"new");
  expectCells(*d.array, false, L"original");
  EXPECT_TRUE(d.array->holdsOtherCells());

  // Numbers written over a compact copy leave no text behind.
  Value numbers(&context);
  ASSERT_TRUE(numbers.makeNumberArray(4, 5));
  Value second(&context);
  second.assign(d);
  ASSERT_TRUE(second.array->holdsOtherCells());
  second.assign(numbers);
  // All 4 by 5 elements have to count as numbers, so a leftover text or blank from the copied
  // frame would lower the 20.
  EXPECT_TRUE(second.array->isPacked());
  EXPECT_EQ(second.countOfKind(kind::number), 20);

  // This has to stay last for d, because reading through at ends its compact form and the earlier
  // checks depend on it.
  expectCells(*d.array, true, L"unpacked");
  EXPECT_FALSE(d.array->holdsOtherCells());
}

// Names used as an index set must differ. The source later has the same frame but no colIndex; it
// stays empty and is not even requested, because binding stops at the first failure. The detail
// names the source, not the repeated column.
TEST_F(HostHandOverTest, EqualColumnNamesUnderAnIndexFailTheBinding) {
  Vexaro::DataFrame frame;
  frame.append(Vexaro::Vector{1});
  frame.append(Vexaro::Vector{2});
  frame.setColNames({L"same", L"same"});
  host.frames.emplace(L"src", frame);
  host.frames.emplace(L"later", frame);
  EXPECT_FALSE(readInputsAndBind(
      L"{dataSources: {src: {type: \"csv\", colIndex: \"c\"}, later: {type: \"csv\"}}}"));
  EXPECT_EQ(context.errorCode, kErrorInconsistentIndexSet);
  EXPECT_EQ(detail(), L"src");
  EXPECT_EQ(reader->dataObjects().find(L"later")->data.kind, kind::empty);
  EXPECT_TRUE(callsStartingWith(L"getDataFrame later").empty());
}

// The name has 300 characters, and the detail keeps the first 255. The refusal comes before any
// getDataFrame call.
TEST_F(HostHandOverTest, ANameTooLongForTheHostIsRefusedBeforeAsking) {
  const std::wstring name(300, L'n');
  EXPECT_FALSE(readInputsAndBind(L"{dataSources: {\"" + name +
                                 L"\": {type: \"odbc\", connection: \"DSN=x;PWD=secret\"}}}"));
  EXPECT_EQ(context.errorCode, kErrorInvalidDataSourceData);
  EXPECT_EQ(detail(), name.substr(0, 255));
  EXPECT_TRUE(callsStartingWith(L"getDataFrame").empty());
}

// A one-by-one frame becomes a plain number for a parameter of type number, while the larger frame
// stays an array. The fittedModel parameter has neither a value nor a frame and does not fail the
// binding, unlike a number parameter in the same position.
TEST_F(HostHandOverTest, ParentFramesSetInputParameters) {
  Vexaro::DataFrame one;
  one.append(Vexaro::Vector{2.5});
  Vexaro::DataFrame table;
  table.append(Vexaro::Vector{1, 2});
  table.append(Vexaro::StringVector{L"a", L"b"});
  host.parentFrames.emplace(L"scalar", one);
  host.parentFrames.emplace(L"grid", table);
  ASSERT_TRUE(
      readInputsAndBind(L"{inputParameters: {scalar: {type: \"number\"}, grid: {type: \"array\"}, "
                        L"fm: {type: \"fittedModel\"}}}"))
      << context.errorCode;
  const Symbol& scalar = *context.symbolTable->find(L"scalar");
  EXPECT_EQ(scalar.value.kind, kind::number);
  EXPECT_EQ(scalar.value.number, 2.5);
  const Symbol& grid = *context.symbolTable->find(L"grid");
  ASSERT_EQ(grid.value.kind, kind::array);
  EXPECT_EQ(grid.value.array->at(1, 1).text, L"b");
}

TEST_F(HostHandOverTest, InputParameterFailuresName195) {
  // A frame that is present but has no columns counts as a failure.
  host.parentFrames.emplace(L"empty", Vexaro::DataFrame());
  EXPECT_FALSE(readInputsAndBind(L"{inputParameters: {empty: {type: \"array\"}}}"));
  EXPECT_EQ(context.errorCode, kErrorInputParameterBinding);
  EXPECT_EQ(detail(), L"empty");

  // Here the parameter has no value in the model and the host has no frame under its name.
  EXPECT_FALSE(readInputsAndBind(L"{inputParameters: {unset: {type: \"number\"}}}"));
  EXPECT_EQ(context.errorCode, kErrorInputParameterBinding);
  EXPECT_EQ(detail(), L"unset");

  // The parameter's symbol gone: 195 with its name.
  readerOf(L"{inputParameters: {p: {value: 1}}}");
  context.errorDetail = std::make_unique<ErrorDetail>();
  ASSERT_TRUE(reader->readInputs());
  // The new table replaces the one filled by readInputs, so p is still known as a parameter but
  // its symbol can no longer be found. Binding has to report this instead of using a missing
  // symbol.
  context.symbolTable = std::make_unique<SymbolTable>(&context);
  EXPECT_FALSE(context.bindInputParameters(host));
  EXPECT_EQ(context.errorCode, kErrorInputParameterBinding);
  EXPECT_EQ(detail(), L"p");
}

}  // namespace
