/*
 * Runs whole models through the three passes of the reader, readInputs, readData and readModels,
 * and checks the header, the symbols or the error each leaves. Each pass goes over the same text
 * but handles its own sections: header and data sources first, then datasets and preProcessor,
 * then estimators and fitted models. The helper run clears the old error before a pass, and
 * expectError compares code, line and refused word afterwards.
 */
#include "ModelReaderFixture.h"

#include "kelvomod/runtime/ModelDocument.h"
#include "support/TempDirectory.h"

#include <fstream>

using namespace kelvo;
using kelvo::test::ModelReaderFixture;

namespace {

enum Pass { inputs, data, models };

class ModelReaderTest : public ModelReaderFixture {
 protected:
  bool run(Pass pass) {
    // One reader may run several passes in a row, so the error of the last pass is cleared and an
    // empty detail put in place. expectError can then read the detail even after an error that
    // wrote none.
    context.clearError(-1);
    context.errorDetail.reset();
    context.errorDetail = std::make_unique<ErrorDetail>();
    switch (pass) {
      case inputs:
        return reader->readInputs();
      case data:
        return reader->readData();
      default:
        return reader->readModels();
    }
  }
  void expectError(ErrorCode code, std::int32_t line, const wchar_t* detail) {
    EXPECT_EQ(context.errorCode, code);
    EXPECT_EQ(context.errorLine, line);
    // A null detail skips the comparison; it does not demand an empty text.
    if (detail) {
      // The refused word, before the words accepted in its place.
      const std::wstring& written = context.errorDetail->detail;
      EXPECT_EQ(written.substr(0, written.find(L"; accepted: ")), detail);
    }
  }
  ModelDocument& document() { return *context.modelDocument; }
};

TEST_F(ModelReaderTest, AnUnknownTopLevelKeyFailsEveryPassAtItsLine) {
  readerOf(L"{\n  modelName: \"m\",\n  \"Bogus\": 1\n}");
  // The key is checked in each pass, not only in the one that would read its value, so no pass can
  // succeed on a model with an unknown section.
  for (Pass p : {inputs, data, models}) {
    EXPECT_FALSE(run(p));
    expectError(kErrorUnsupportedModelSection, 3, L"Bogus");
  }
  // The name stands before the bad key and was stored before the pass failed, so a failed read can
  // leave a partly filled document.
  EXPECT_EQ(document().modelName, L"m");
  EXPECT_TRUE(host.reports.empty());
}

TEST_F(ModelReaderTest, AnUnknownSectionListsEverySectionClosestFirst) {
  // The fourth argument is the model text itself; the third, null here, would name a file.
  reader = std::make_unique<CModelReader>(&context, &host, nullptr, L"{estimators: {}}");
  EXPECT_FALSE(reader->readInputs());
  const std::wstring& detail = context.errorDetail->detail;
  EXPECT_EQ(detail.rfind(L"estimators; accepted: estimator, ", 0), 0u);
  EXPECT_NE(detail.find(L"weakLearner"), std::wstring::npos);
  // The list must not be shortened with a count of further words, so the user sees each section
  // name.
  EXPECT_EQ(detail.find(L" more"), std::wstring::npos);
}

TEST_F(ModelReaderTest, HeaderScalarsOfTheWrongKindAreRefused) {
  // For a known key with a wrong value the detail starts with the key, and adds the value for a
  // refused word, as in "modelType: regression". Errors of punctuation have no detail to compare.
  const struct {
    const wchar_t* text;
    ErrorCode code;
    const wchar_t* detail;
  } cases[] = {
      {L"{modelType: \"regression\"}", kErrorModelTypeMismatch, L"modelType: regression"},
      {L"{modelType: 1}", kErrorModelTypeMismatch, L"modelType"},
      {L"{displayPrecision: \"2\"}", kErrorInvalidJsonDataType, L"displayPrecision"},
      {L"{modelName: 3}", kErrorInvalidJsonDataType, L"modelName"},
      {L"{comment: 3}", kErrorInvalidJsonDataType, L"comment"},
      {L"{datasets: 3}", kErrorExpectingOpenBracket, L"3"},
      {L"{modelName \"m\"}", kErrorExpectingColon, nullptr},
      {L"{modelName: \"m\" modelType: \"decision\"}", kErrorExpectingCloseBracket, nullptr},
      {L"[]", kErrorMissingJsonName, nullptr},
      {L"outer: [", kErrorExpectingOpenBracket, nullptr},
      {L"{modelName: \"m\",", kErrorExpectingCloseBracket, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
    readerOf(c.text);
    EXPECT_FALSE(run(inputs));
    expectError(c.code, 1, c.detail);
  }
}

TEST_F(ModelReaderTest, HeaderKeysAreStoredInAnyCaseWithTheOuterName) {
  // Also shows what is tolerated: an outer name before the brace, single quotes, a comma before
  // the closing brace, and text after the model.
  readerOf(
      L"sales: {MODELTYPE: \"Optimization\", modelDescription: 'd', using: \"u\",\n"
      L" modelRecency: \"r\", displayPrecision: 3, comment: \"c\",}\n text after the model");
  EXPECT_TRUE(run(inputs));
  EXPECT_EQ(context.errorCount, 0);
  EXPECT_EQ(document().outerName, L"sales");
  EXPECT_EQ(document().modelType, L"Optimization");
  EXPECT_EQ(document().modelDescription, L"d");
  EXPECT_EQ(document().usingText, L"u");
  EXPECT_EQ(document().modelRecency, L"r");
  EXPECT_EQ(document().displayPrecision, 3);
}

TEST_F(ModelReaderTest, TheDataScienceTestLooksForItsWordsAnywhere) {
  // The search heeds case and context differently from the key reader: dataSets is not found,
  // while estimator counts even inside a comment's text.
  EXPECT_FALSE(readerOf(L"{dataSets: []}").isDataScienceModel());
  EXPECT_TRUE(readerOf(L"{Datasets: []}").isDataScienceModel());
  EXPECT_TRUE(readerOf(L"{comment: \"estimator\"}").isDataScienceModel());
  readerOf(L"{DATASETS: [], comment: \"actions\"}");
  EXPECT_TRUE(run(inputs));
  // The model names no type, so this value was set by the reader.
  EXPECT_EQ(document().modelType, L"datamining");
}

TEST_F(ModelReaderTest, SectionsOfOtherPassesArePassedOverWhole) {
  // The inputs pass must skip nested lists and objects as a whole to reach modelName behind them;
  // miscounting one bracket would lose it.
  readerOf(
      L"{\n datasets: {d1: {value: [1, {x: [2]}], levels: [[1]]}},\n"
      L" actions: [{name: \"fit1\", action: \"fit\"}],\n modelName: \"m\"}");
  EXPECT_TRUE(run(inputs));
  EXPECT_EQ(context.errorCount, 0);
  EXPECT_EQ(document().modelName, L"m");
}

TEST_F(ModelReaderTest, DataSourceParametersBindBeforeTheSourceIsCompleted) {
  // Data sources belong to the inputs pass, so d1 and fit1 already have their values before the
  // data pass runs.
  readerOf(
      L"{dataSources: {src: {type: \"csv\", connection: \"C:\\data\\a.csv\",\n"
      L" parameters: {d1: {value: 7}, fit1: {value: \"t\"}}}}, datasets: []}");
  EXPECT_TRUE(run(inputs));
  ASSERT_NE(context.symbolTable->find(L"d1"), nullptr);
  EXPECT_EQ(context.symbolTable->find(L"d1")->value.number, 7);
  EXPECT_EQ(context.symbolTable->find(L"fit1")->value.text, L"t");
}

TEST_F(ModelReaderTest, EntryChecksAfterTheProperties) {
  // Each row names the pass that reads its section, as the others skip it. The detail is the
  // entry's name or the full statement key, and is left unchecked for the entry without a name.
  // "for i in 1:3" counts as a loop because of the space after the word, and then fails on its
  // definition.
  const struct {
    const wchar_t* text;
    Pass pass;
    ErrorCode code;
    const wchar_t* detail;
  } cases[] = {
      {L"{datasets: [{value: 1}]}", data, kErrorMissingJsonName, nullptr},
      {L"{datasets: {a: {formula: \"=1\"}}}", data, kErrorFormulaNotAllowed, L"a"},
      {L"{estimator: {e: {binding: \"x\"}}}", models, kErrorInvalidBinding, L"e"},
      {L"{datasets: {a: {binding: \"get\"}}}", data, kErrorInvalidBinding, L"a"},
      {L"{fittedModel: {f: {comment: \"no source\"}}}", models, kErrorInvalidBinding, L"f"},
      {L"{datasets: [\"text\"]}", data, kErrorExpectingCloseBracket, nullptr},
      {L"{datasets: {a: {value: 1 b: 2}}}", data, kErrorExpectingCloseBracket, nullptr},
      {L"{preProcessor: {\"for i in 1:3\": {}}}", data, kErrorIncorrectLoopDefinition,
       L"for i in 1:3"},
      {L"{datasets: {\"if (x)\": {}}}", data, kErrorStatementInWrongSection, L"if (x)"},
      {L"{datasets: {\"sum (i)\": {}}}", data, kErrorLoopInWrongSection, L"sum (i)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
    readerOf(c.text);
    EXPECT_FALSE(run(c.pass));
    expectError(c.code, 1, c.detail);
  }
}

TEST_F(ModelReaderTest, ASectionObjectWithAScalarFirstKeyIsOneUnnamedEntry) {
  // The first value is a scalar, so the object is taken as the entry itself and named by its name
  // property. With an object there, the key would have been an entry's name.
  readerOf(L"{datasets: {name: \"whole\", value: 2}}");
  EXPECT_TRUE(run(data));
  ASSERT_NE(context.symbolTable->find(L"whole"), nullptr);
  EXPECT_EQ(context.symbolTable->find(L"whole")->value.number, 2);
}

TEST_F(ModelReaderTest, BadTextsEndWithAnErrorAndNeverRunPastTheText) {
  // The text with a null character is given its length, 31; without it the string would end at the
  // null. The runs of 100000 brackets would exhaust the stack if the reader descended once for
  // each without a limit.
  const std::wstring cases[] = {
      L"{modelName: \"open",
      L"{datasets: {a: {value: [1, 2",
      L"{datasets: {a: {parameters: {x: [1, {",
      std::wstring(L"{modelName: \"m\0\", datasets: []}", 31),
      L"{datasets: {a: {value: 1e999, other: 12345678901234567890123}}}",
      L"{" + std::wstring(100000, L'['),
      L"{datasets: {a: {value: [" + std::wstring(100000, L'[') + L"}}}",
      L"\x7f\x01{}",
  };
  for (const std::wstring& text : cases) {
    // A fault inside a section is found by the pass that reads the section.
    readerOf(text);
    bool failed = false;
    for (Pass p : {inputs, data, models}) {
      run(p);
      failed = failed || context.errorCode != 0;
    }
    EXPECT_TRUE(failed) << std::string(text.begin(), text.begin() + 20);
  }
}

TEST_F(ModelReaderTest, AnUnclosedStringReportsTheLastLine) {
  readerOf(L"{\nmodelName: \"m\n\n");
  EXPECT_FALSE(run(inputs));
  expectError(kErrorUnexpectedEndOfFormula, 4, nullptr);
}

TEST_F(ModelReaderTest, AModelIsNeededAndMayComeFromAFile) {
  // With neither file nor text the constructor records the error itself, and the passes then
  // refuse to run.
  reader = std::make_unique<CModelReader>(&context, &host, nullptr, nullptr);
  EXPECT_EQ(context.errorCode, kErrorMissingModel);
  EXPECT_FALSE(reader->readInputs());

  test::TempDirectory dir;
  const auto file = dir.path() / "model.kelvo";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the reader opens the file.
  std::ofstream(file) << "{\"modelName\": \"from file\", \"datasets\": []}";
  reader = std::make_unique<CModelReader>(&context, &host, file.wstring().c_str(), nullptr);
  // A new reader starts without the error the previous one left in the shared context.
  EXPECT_EQ(context.errorCount, 0);
  EXPECT_TRUE(reader->readInputs());
  EXPECT_EQ(document().modelName, L"from file");

  reader = std::make_unique<CModelReader>(&context, &host,
                                          (dir.path() / "missing").wstring().c_str(), nullptr);
  // A file that cannot be found gives the same code as no model at all.
  EXPECT_EQ(context.errorCode, kErrorMissingModel);
}

}  // namespace
