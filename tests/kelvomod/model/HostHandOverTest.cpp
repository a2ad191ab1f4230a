#include "ModelReaderFixture.h"

#include "kelvomod/model/dimensions/DataObject.h"
#include "kelvomod/model/dimensions/IndexSet.h"
#include "kelvomod/model/dimensions/IndexSetRegistry.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/ModelDocument.h"
#include "kelvomod/runtime/ValueArray.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/Vector.h"

#include <string>

using namespace kelvo;
using kelvo::test::ModelReaderFixture;

namespace {

class HostHandOverTest : public ModelReaderFixture {
 protected:
  // Reads the first pass and hands the model over as the run driver does.
  bool readInputsAndBind(const std::wstring& text) {
    readerOf(text);
    context.errorDetail = std::make_unique<ErrorDetail>();
    if (!reader->readInputs()) return false;
    context.describeModelToHost(host);
    return context.bindDataSourceFrames(host);
  }
  std::wstring detail() const {
    return context.errorDetail ? context.errorDetail->detail : std::wstring();
  }
  std::vector<std::wstring> callsStartingWith(const std::wstring& prefix) const {
    std::vector<std::wstring> out;
    for (const std::wstring& line : host.transcript)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
};

TEST_F(HostHandOverTest, AnEmptyModelOnlySetsTheHeader) {
  readerOf(L"{modelName: \"m\", displayPrecision: 2}");
  ASSERT_TRUE(reader->readInputs() && reader->readData() && reader->readModels());
  context.describeModelToHost(host);
  EXPECT_TRUE(context.bindDataSourceFrames(host));
  context.deliverModelSections(host);
  EXPECT_EQ(host.transcriptText(), L"setModelHeader m,,,, 2\n");
}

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
  readerOf(
      L"{datasets: {d1: {value: [[1, 2]]}},\n"
      L" actions: {fit1: {action: \"predict\", levels: [\"x\"]}}}");
  ASSERT_TRUE(reader->readInputs() && reader->readData() && reader->readModels())
      << context.errorCode;
  context.deliverModelSections(host);
  EXPECT_EQ(callsStartingWith(L"addDataset "), std::vector<std::wstring>{L"addDataset d1 0 1"});
  EXPECT_EQ(callsStartingWith(L"addAction "), std::vector<std::wstring>{L"addAction fit1 1"});
  EXPECT_NE(context.symbolTable->find(L"d1"), nullptr);
}

TEST_F(HostHandOverTest, DataSourcesAndInputParametersAreDescribed) {
  ASSERT_TRUE(
      readInputsAndBind(L"{inputParameters: {rate: {type: \"number\", value: 2}, train: {type: "
                        L"\"dataset\", value: [[1]]}},\n"
                        L" dataSources: {src: {type: \"csv\", connection: \"C:\\data\\a.csv\",\n"
                        L"  parameters: {k: {value: 7}}}}}"));
  EXPECT_EQ(host.transcriptText(),
            L"setModelHeader ,,,, -1\n"
            L"addDataSource src [k] [7]\n"
            L"addInlineData rate number 1\n"
            L"addInlineData train dataset 1\n"
            L"getDataFrame src\n"
            L"getParentData rate\n"
            L"getParentData train\n");
  EXPECT_EQ(reader->dataObjects().find(L"src")->connection, L"C:\\data\\a.csv");
}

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
  const Symbol* published = context.symbolTable->find(L"cols");
  ASSERT_NE(published, nullptr);
  ASSERT_EQ(published->value.kind, kind::array);
  EXPECT_EQ(published->value.array->at(2, 0).text, L"t");
}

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
  object.handDataTo(first);
  ASSERT_EQ(first.kind, kind::array);
  EXPECT_EQ(first.array->at(0, 1).text, L"a");
}

// A frame of number columns without empty elements is held packed; the
// numbers are the model's own once the host frees its frames.
TEST_F(HostHandOverTest, NumberFramesAreHeldPackedAndOwnTheirNumbers) {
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
  host.frames.clear();
  host.parentFrames.clear();
  ASSERT_TRUE(reader->readData()) << context.errorCode;
  for (const wchar_t* name : {L"grid", L"d", L"e"}) {
    const Value& v = context.symbolTable->find(name)->value;
    ASSERT_EQ(v.kind, kind::array) << name;
    ASSERT_TRUE(v.array->isPacked()) << name;
    ASSERT_EQ(v.array->rows, 3) << name;
    ASSERT_EQ(v.array->columns, 2) << name;
    EXPECT_EQ(v.array->packedRow(0)[0], 1.5) << name;
    EXPECT_EQ(v.array->packedRow(2)[1], 1e300) << name;
    EXPECT_EQ(v.array->at(1, 0).kind, kind::number) << name;
    EXPECT_EQ(v.array->at(1, 0).number, 2.5) << name;
  }
}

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

TEST_F(HostHandOverTest, ANameTooLongForTheHostIsRefusedBeforeAsking) {
  const std::wstring name(300, L'n');
  EXPECT_FALSE(readInputsAndBind(L"{dataSources: {\"" + name +
                                 L"\": {type: \"odbc\", connection: \"DSN=x;PWD=secret\"}}}"));
  EXPECT_EQ(context.errorCode, kErrorInvalidDataSourceData);
  EXPECT_EQ(detail(), name.substr(0, 255));
  EXPECT_TRUE(callsStartingWith(L"getDataFrame").empty());
}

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
  host.parentFrames.emplace(L"empty", Vexaro::DataFrame());
  EXPECT_FALSE(readInputsAndBind(L"{inputParameters: {empty: {type: \"array\"}}}"));
  EXPECT_EQ(context.errorCode, kErrorInputParameterBinding);
  EXPECT_EQ(detail(), L"empty");

  EXPECT_FALSE(readInputsAndBind(L"{inputParameters: {unset: {type: \"number\"}}}"));
  EXPECT_EQ(context.errorCode, kErrorInputParameterBinding);
  EXPECT_EQ(detail(), L"unset");

  // The parameter's symbol gone: 195 with its name.
  readerOf(L"{inputParameters: {p: {value: 1}}}");
  context.errorDetail = std::make_unique<ErrorDetail>();
  ASSERT_TRUE(reader->readInputs());
  context.symbolTable = std::make_unique<SymbolTable>(&context);
  EXPECT_FALSE(context.bindInputParameters(host));
  EXPECT_EQ(context.errorCode, kErrorInputParameterBinding);
  EXPECT_EQ(detail(), L"p");
}

}  // namespace
