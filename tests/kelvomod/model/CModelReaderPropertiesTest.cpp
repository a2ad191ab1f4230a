/*
 * Hands single entry objects, written as loose JSON, to readEntry and checks either what lands in
 * the EntryRecord or, on a refusal, the code and detail text left in the context. Tests go through
 * readIn, which makes a new record for each read but keeps the context, so symbols defined at the
 * start of a test can be named by the objects read after it. The section state passed along helps
 * decide which keys and words are accepted. Tables of cases cover the refusals; separate tests
 * cover parameter kinds, symbol references, arrays, levels and nesting.
 */
#include "ModelReaderFixture.h"

#include "kelvomod/runtime/ValueArray.h"

using namespace kelvo;
using kelvo::test::ModelReaderFixture;

namespace {

class EntryPropertiesTest : public ModelReaderFixture {
 protected:
  // Reads object in the section; the error code recorded (0 when none).
  ErrorCode readIn(SectionState state, const std::wstring& object) {
    // A new record for each read keeps values of an earlier object out of the checks. The old
    // record is destroyed here, so references into it must not be kept across two calls.
    entry = std::make_unique<EntryRecord>(&context);
    // With the old detail dropped, a detail found after the read must come from that read. Symbols
    // and the rest of the context stay as they are.
    context.errorDetail.reset();
    const bool ok = readEntry(object, state, *entry);
    // The result and the error count must agree both ways: a refusal that records no error fails
    // here, and so does a success that leaves one behind.
    EXPECT_EQ(ok, context.errorCount == 0) << std::string(object.begin(), object.end());
    return context.errorCode;
  }
  std::unique_ptr<EntryRecord> entry;
};

TEST_F(EntryPropertiesTest, PropertyValuesOfTheWrongFormAreRefusedWithTheirCodes) {
  // A null text means the detail is not compared, not that it must be absent. The dimension rows
  // show the limits: a size of 0 and a third dimension are refused. With dimensions [2, 3], a flat
  // list of six values is refused although the count fits, since the rows must be nested.
  const struct {
    SectionState state;
    const wchar_t* object;
    ErrorCode code;
    const wchar_t* text;  // the error's text, when it has one
  } cases[] = {
      {section::datasets, L"{content: \"x\"}", kErrorUnrecognizedJsonIdentifier, L"content"},
      {section::datasets, L"{\"Content\": \"x\"}", kErrorUnrecognizedJsonIdentifier, L"Content"},
      {section::actions, L"{modelName: \"m\"}", kErrorUnrecognizedJsonIdentifier, L"modelName"},
      {section::estimator, L"{linkage: \"wardly\"}", kErrorInvalidEnumerationValue,
       L"linkage: wardly"},
      {section::estimator, L"{fitIntercept: 1}", kErrorInvalidJsonDataType, nullptr},
      {section::estimator, L"{evaluations: []}", kErrorInvalidEvaluationProperty, nullptr},
      {section::estimator, L"{evaluations: [{name: \"e\", other: 1}]}",
       kErrorInvalidEvaluationProperty, nullptr},
      {section::estimator, L"{weights: 3}", kErrorInvalidJsonDataType, nullptr},
      {section::estimator, L"{type: \"regresion\"}", kErrorInvalidEstimatorType, L"regresion"},
      {section::estimator, L"{algorithm: \"k-means\"}", kErrorInvalidAlgorithmName, L"k-means"},
      {section::dataSources, L"{type: \"parquet\"}", kErrorInvalidDataSourceType, L"type: parquet"},
      {section::inputParameters, L"{type: \"matrix\"}", kErrorJsonTypeAssignment, L"type: matrix"},
      {section::datasets, L"{dimensions: [0]}", kErrorJsonArrayDimensions, nullptr},
      {section::datasets, L"{dimensions: [2, 3, 4]}", kErrorJsonArrayDimensions, nullptr},
      {section::datasets, L"{dimensions: [2, 3], value: [1, 2, 3, 4, 5, 6]}", kErrorJsonDataArray,
       nullptr},
      {section::datasets, L"{value: [[1, 2], [3]]}", kErrorJsonDataArray, nullptr},
      {section::datasets, L"{value: [[[1]]]}", kErrorJsonDataArray, nullptr},
      {section::datasets, L"{value: {}}", kErrorInvalidJsonDataType, nullptr},
      {section::datasets, L"{levels: [true]}", kErrorJsonDataArray, nullptr},
      {section::datasets, L"{value [1]}", kErrorExpectingColon, nullptr},
      {section::estimator, L"{imputationStrategy: [[\"a\", \"mean\"], [\"b\", \"guess\"]]}",
       kErrorInvalidEnumerationValue, L"imputationStrategy: guess"},
      {section::estimator, L"{imputationStrategy: [[\"a\", 1]]}", kErrorInvalidEnumerationValue,
       L"imputationStrategy"},
      {section::estimator, L"{imputationStrategy: null}", kErrorInvalidEnumerationValue,
       L"imputationStrategy"},
      {section::estimator, L"{resultOption: 1}", kErrorUnrecognizedJsonIdentifier, L"resultOption"},
      {section::estimator, L"{finalValue: 1}", kErrorExpectingOpenBracket, nullptr},
      {section::estimator, L"{parameters: 1}", kErrorExpectingOpenBracket, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.object, c.object + std::wcslen(c.object)));
    // The state matters as much as the object: type is checked against other words, and fails with
    // another code, in estimator, dataSources and inputParameters.
    EXPECT_EQ(readIn(c.state, c.object), c.code);
    if (c.text) {
      // The refused word, before the words accepted in its place.
      const std::wstring& detail = context.errorDetail->detail;
      // Cuts "linkage: wardly; accepted: ward, ..." down to "linkage: wardly". When the marker is
      // absent, find gives npos and substr returns the whole detail, so texts without a list
      // compare too.
      EXPECT_EQ(detail.substr(0, detail.find(L"; accepted: ")), c.text);
    }
  }
}

TEST_F(EntryPropertiesTest, ARefusedWordListsTheAcceptedOnesClosestFirst) {
  // Only the start of the detail is compared, so a row fixes the refused word and the order of the
  // closest suggestions, while words further down the list may change without breaking it.
  struct Case {
    SectionState state;
    const wchar_t* object;
    ErrorCode code;
    const wchar_t* detailStart;  // the word and the closest accepted ones
  } cases[] = {
      {section::datasets, L"{target: \"y\"}", kErrorUnrecognizedJsonIdentifier,
       L"target; accepted: targetCol, "},
      {section::estimator, L"{algorithm: \"linearRegresion\"}", kErrorInvalidAlgorithmName,
       L"linearRegresion; accepted: linearRegression, logisticRegression, "},
      {section::estimator, L"{type: \"regresion\"}", kErrorInvalidEstimatorType,
       L"regresion; accepted: regression, "},
      // A key of another section is not offered.
      {section::datasets, L"{modelNam: \"m\"}", kErrorUnrecognizedJsonIdentifier,
       L"modelNam; accepted: "},
      // An enumerated setting names itself and every word it takes.
      {section::estimator, L"{normType: \"l3\"}", kErrorInvalidEnumerationValue,
       L"normType: l3; accepted: l1, l2"},
      {section::estimator, L"{linkage: \"wardly\"}", kErrorInvalidEnumerationValue,
       L"linkage: wardly; accepted: ward, median, "},
      {section::estimator, L"{imputationStrategy: [[\"a\", \"avg\"]]}",
       kErrorInvalidEnumerationValue,
       L"imputationStrategy: avg; accepted: mean, mode, value, median, delete_record"},
      {section::dataSources, L"{type: \"cvs\"}", kErrorInvalidDataSourceType,
       L"type: cvs; accepted: csv, "},
      {section::dataSources, L"{content: \"corpse\"}", kErrorInvalidEnumerationValue,
       L"content: corpse; accepted: corpus, itemset, json-model, pmml-model, time-series"},
      {section::dataSources, L"{direction: \"exprt\"}", kErrorInvalidEnumerationValue,
       L"direction: exprt; accepted: export, import"},
      {section::inputParameters, L"{type: \"nmber\"}", kErrorJsonTypeAssignment,
       L"type: nmber; accepted: number, "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.object, c.object + std::wcslen(c.object)));
    EXPECT_EQ(readIn(c.state, c.object), c.code);
    const std::wstring& detail = context.errorDetail->detail;
    // Searching backwards from position 0 can match only at position 0, so this is a test for a
    // prefix; any other text gives npos and prints the detail.
    EXPECT_EQ(detail.rfind(c.detailStart, 0), 0u) << std::string(detail.begin(), detail.end());
  }
  // The same misspelt key is read in two sections. In datasets modelName must not be suggested,
  // although it is the closest word, because it is no key there; in fittedModel it must come
  // first. The space and comma in the search keep it to a whole list item.
  readIn(section::datasets, L"{modelNam: \"m\"}");
  EXPECT_EQ(context.errorDetail->detail.find(L" modelName,"), std::wstring::npos);
  readIn(section::fittedModel, L"{modelNam: \"m\"}");
  EXPECT_EQ(context.errorDetail->detail.rfind(L"modelNam; accepted: modelName, ", 0), 0u);
}

TEST_F(EntryPropertiesTest, SecretValuesNeverReachAnErrorText) {
  // These values are written without quotes or inside an array, forms the reader refuses. Other
  // refusals repeat the offending word in the detail, so for these keys the value has to be left
  // out.
  for (const wchar_t* object :
       {L"{connection: password1}", L"{awsS3SecretKey: s3cr3t}", L"{\"awsS3AccessKey\": [AKIA]}"}) {
    SCOPED_TRACE(std::string(object, object + std::wcslen(object)));
    // The code itself is left open; it matters only that the read fails, since the detail is
    // examined next.
    EXPECT_NE(readIn(section::estimator, object), 0);
    const std::wstring detail = context.errorDetail->detail;
    EXPECT_EQ(detail.find(L"password1"), std::wstring::npos);
    EXPECT_EQ(detail.find(L"s3cr3t"), std::wstring::npos);
    EXPECT_EQ(detail.find(L"AKIA"), std::wstring::npos);
  }
}

TEST_F(EntryPropertiesTest, ParametersByKindFillTheMaps) {
  // Mixes kinds of parameter in one object to show where each is stored. Keys may be bare or
  // quoted, and clustering and KMEANS show accepted words in different cases. The last key,
  // finalValue, takes a list, here an empty one.
  ASSERT_EQ(
      readIn(section::estimator,
             L"{fitIntercept: \"TRUE\", numClusters: 3, linkage: \"ward\", delimiter: \"anything\","
             L" type: \"clustering\", algorithm: \"KMEANS\", selectedCols: \"c1\","
             L" \"connection\": \"C:\\data\\a.csv\", Connection: \"second\", finalValue: []}"),
      0);
  // Booleans share the number map: the quoted word TRUE is stored as 1.
  EXPECT_EQ(entry->numberProperties.at(L"fitIntercept"), 1);
  EXPECT_EQ(entry->numberProperties.at(L"numClusters"), 3);
  EXPECT_EQ(entry->textProperties.at(L"linkage"), L"ward");
  EXPECT_EQ(entry->textProperties.at(L"delimiter"), L"anything");
  EXPECT_EQ(entry->textProperties.at(L"type"), L"clustering");
  // The word is matched in any case but stored as written, so code that compares it later has to
  // ignore case as well.
  EXPECT_EQ(entry->textProperties.at(L"algorithm"), L"KMEANS");
  EXPECT_EQ(entry->textProperties.at(L"selectedCols"), L"c1");
  // The text read is C:\data\a.csv with single backslashes, and \d and \a are kept rather than
  // taken as escapes. The later key Connection differs only in case and does not replace the first
  // value.
  EXPECT_EQ(entry->textProperties.at(L"connection"), L"C:\\data\\a.csv");
  EXPECT_EQ(*entry->connection, L"C:\\data\\a.csv");
  // An empty list is enough for the option's name to be recorded.
  EXPECT_EQ(entry->resultOptions, std::vector<std::wstring>{L"finalValue"});
}

TEST_F(EntryPropertiesTest, SymbolNamesAsParameterValuesTakeTheSymbolsValues) {
  // The symbols must exist before the read, because a quoted value that names one is replaced by
  // the symbol's value during it.
  define(L"k").value.setNumber(5);
  define(L"on").value.setBoolean(1);
  // This value holds quotes, a comma and a colon. Copied unescaped into the rebuilt parameters
  // text, it would close its string early and add a key x.
  define(L"sep").value.setString(L"\", \"x\": 1");
  define(L"path").value.setString(L"C:\\temp\\new.csv");
  Symbol& cols = define(L"cols");
  ASSERT_TRUE(cols.value.makeArray(1, 2));
  cols.value.array->at(0, 0).setString(L"a");
  cols.value.array->at(0, 1).setString(L"b");
  // Covers both quote styles, a # comment that ends at the newline, and an escaped quote inside
  // single quotes. The word ward names no symbol here and stays a plain word.
  ASSERT_EQ(readIn(section::estimator,
                   L"{parameters: {numClusters: \"k\", fitIntercept: \"on\", delimiter: \"sep\","
                   L" fileLocation: 'path', selectedCols: \"cols\", # a comment\n"
                   L" startPhrase: 'it\\'s', linkage: 'ward'}}"),
            0);
  EXPECT_EQ(entry->numberProperties.at(L"numClusters"), 5);
  EXPECT_EQ(entry->numberProperties.at(L"fitIntercept"), 1);
  EXPECT_EQ(entry->textProperties.at(L"delimiter"), L"\", \"x\": 1");
  EXPECT_EQ(entry->textProperties.at(L"fileLocation"), L"C:\\temp\\new.csv");
  // A symbol that holds an array fills a list slot found by the parameter's name, unlike the
  // single text c1 in the test above, which goes to textProperties.
  ASSERT_TRUE(entry->listSlots[listParameterSlot(L"selectedCols")]);
  // The text is written anew from the resolved values: keys and texts get double quotes, the
  // comment is gone, quotes and backslashes are escaped, and on appears as true although
  // numberProperties holds 1 for it.
  EXPECT_EQ(entry->parametersText,
            L"\"parameters\": {\"numClusters\": 5, \"fitIntercept\": true, \"delimiter\": \"\\\", "
            L"\\\"x\\\": 1\","
            L" \"fileLocation\": \"C:\\\\temp\\\\new.csv\", \"selectedCols\": [\"a\", \"b\"],"
            L" \"startPhrase\": \"it's\", \"linkage\": \"ward\"}");
}

TEST_F(EntryPropertiesTest, ParametersNamingSymbolsOfTheWrongKindAreRefused) {
  // numClusters needs a number. A symbol holding a text and a name without a symbol are refused
  // with the same code.
  define(L"name").value.setString(L"text");
  EXPECT_EQ(readIn(section::estimator, L"{parameters: {numClusters: \"name\"}}"),
            kErrorInvalidJsonDataType);
  EXPECT_EQ(readIn(section::estimator, L"{parameters: {numClusters: \"nothing\"}}"),
            kErrorInvalidJsonDataType);
  // Keys inside parameters are checked too, so an unknown one fails whatever its value.
  EXPECT_EQ(readIn(section::estimator, L"{parameters: {unknownThing: 1}}"),
            kErrorUnrecognizedJsonIdentifier);
}

TEST_F(EntryPropertiesTest, ValuesAndDimensionsFillTheValueArray) {
  // The array has no cell values set; only its shape, 3 by 2, is used by the references x.rows and
  // x.cols.
  Symbol& x = define(L"x");
  ASSERT_TRUE(x.value.makeArray(3, 2));
  ASSERT_EQ(readIn(section::datasets, L"{dimensions: [\"x.rows\", \"x.cols\"]}"), 0);
  EXPECT_EQ(entry->valueArray->rows, 3);
  EXPECT_EQ(entry->valueArray->columns, 2);

  ASSERT_EQ(readIn(section::datasets, L"{dimensions: [2, 3], value: [[1, 2, 3], [4, 5, 6]]}"), 0);
  EXPECT_EQ(entry->valueArray->values.size(), 6u);
  // The value is also kept as text together with its key, which gains the quotes it lacked in the
  // object.
  EXPECT_EQ(entry->valueText, L"\"value\": [[1, 2, 3], [4, 5, 6]]");

  // Nothing between two commas still counts as an element. It becomes an empty value at index 1,
  // so the 3 keeps its place at index 2.
  ASSERT_EQ(readIn(section::datasets, L"{value: [1,,3]}"), 0);
  ASSERT_EQ(entry->valueArray->values.size(), 3u);
  EXPECT_EQ(entry->valueArray->values[1].kind, kind::empty);
  EXPECT_EQ(entry->valueArray->values[2].number, 3);
  // A flat list is stored as a column, one row for each element.
  EXPECT_EQ(entry->valueArray->rows, 3);

  // An empty list still leaves one element in the array, so its size is 1 and not 0.
  ASSERT_EQ(readIn(section::datasets, L"{value: []}"), 0);
  EXPECT_EQ(entry->valueArray->values.size(), 1u);
}

TEST_F(EntryPropertiesTest, ScalarValuesAndSizeReferences) {
  Symbol& x = define(L"x");
  ASSERT_TRUE(x.value.makeArray(3, 2));
  define(L"n").value.setNumber(4);
  // Whole literals are integers, but sizes and symbol values arrive as plain numbers: 7 is an
  // integer, while x.rows is the number 3 and x.size is 3 * 2 = 6. A name that resolves to
  // nothing, such as x.depth, is no error and stays a text.
  const struct {
    const wchar_t* object;
    ValueKind kind;
    double number;
    const wchar_t* text;
  } cases[] = {
      {L"{value: 0.3}", kind::number, 0.3, L""},
      {L"{value: 7}", kind::integer, 7, L""},
      {L"{value: true}", kind::boolean, 1, L""},
      {L"{value: null}", kind::empty, 0, L""},
      {L"{value: \"x.rows\"}", kind::number, 3, L""},
      {L"{value: \"x.size\"}", kind::number, 6, L""},
      {L"{value: \"n\"}", kind::number, 4, L""},
      {L"{value: \"x.depth\"}", kind::text, 0, L"x.depth"},
      {L"{value: \"unknown\"}", kind::text, 0, L"unknown"},
  };
  for (const auto& c : cases) {
    // The read has to succeed before the value is looked at, so the test stops at the first
    // refused object.
    ASSERT_EQ(readIn(section::datasets, c.object), 0);
    EXPECT_EQ(entry->value.kind, c.kind);
    EXPECT_EQ(entry->value.number, c.number);
    EXPECT_EQ(entry->value.text, c.text);
  }
}

TEST_F(EntryPropertiesTest, LevelsAndEvaluations) {
  ASSERT_EQ(
      readIn(section::datasets, L"{levels: [[\"a\", 1], [\"b\", 2]], synonyms: [\"x\", \"y\"]}"),
      0);
  // Nested lists become finished rows, while the flat synonyms list stays in currentRow, with one
  // item for each text.
  EXPECT_EQ(entry->levels->rows.size(), 2u);
  EXPECT_EQ(entry->synonyms->currentRow.size(), 2u);
  ASSERT_EQ(readIn(section::actions,
                   L"{evaluations: [\"rmse\", {name: \"e\", binding: \"out\", header: TRUE}]}"),
            0);
  // Names and objects may be mixed in one list. In the kept text the bare keys are quoted and TRUE
  // is written as true.
  EXPECT_EQ(
      entry->evaluationsText,
      L"\"evaluations\": [\"rmse\", {\"name\": \"e\", \"binding\": \"out\", \"header\": true}]");
}

TEST_F(EntryPropertiesTest, DataSourceParametersBindSymbolsUnderTheirOwnNames) {
  // Here the keys under parameters are free names, while in the estimator section an unknown key
  // is refused. Each name becomes a symbol that takes the value of its object.
  ASSERT_EQ(readIn(section::dataSources, L"{parameters: {d1: {value: 10}, fit1: {value: \"x\"}}}"),
            0);
  Symbol* d1 = context.symbolTable->find(L"d1");
  ASSERT_NE(d1, nullptr);
  EXPECT_EQ(d1->value.number, 10);
  ASSERT_NE(context.symbolTable->find(L"fit1"), nullptr);
  EXPECT_EQ(context.symbolTable->find(L"fit1")->value.text, L"x");
  EXPECT_EQ(entry->parameterNames, (std::vector<std::wstring>{L"d1", L"fit1"}));
  // Values are recorded as texts, the number 10 as "10", in the same order as the names, so the
  // two lists can be walked with one index.
  EXPECT_EQ(entry->parameterValues, (std::vector<std::wstring>{L"10", L"x"}));
  EXPECT_TRUE(host.reports.empty());
}

TEST_F(EntryPropertiesTest, NestedParametersAreBounded) {
  // The object opens 1 + 200 braces and closes 201, so it is balanced. The error therefore comes
  // from the depth of nesting and not from a missing bracket.
  std::wstring object = L"{";
  for (int i = 0; i < 200; ++i) object += L"parameters: {";
  object += std::wstring(201, L'}');
  EXPECT_EQ(readIn(section::estimator, object), kErrorGeneralJson);
}

}  // namespace
