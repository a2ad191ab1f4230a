/*
 * Checks the public modeler from outside: the status it keeps, the JSON document it returns and
 * the settings it passes to its engine. A run through solveToString, diagnose or solve sets a
 * status code and message that stay readable until the next run. Unreadable models and refused
 * headers come back as a failure document, while a data source outside the data folder leaves the
 * call as an exception, with the status already set. The later tests cover copying and moving of
 * modelers and progress trackers, and the lookup of input parameter properties. Documents are
 * compared with their timestamp replaced, because it differs from run to run.
 */
#include "kelvomod/engine/Modeler.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace Vexaro::Kelvo;

namespace {

// A readable model whose data source lies outside the data folder: the
// engine's slot throws while the model is read.
const std::wstring kSourceOutsideTheFolder =
    L"{dataSources: {src: {type: \"csv\", connection: \"../x.csv\"}}, "
    L"actions: {a: {action: \"predict\"}}}";
// Expected for a well-formed text of another model type; a syntax error is reported ahead of it.
const std::wstring kMismatchText =
    L"Model type (simulation, optimization, data science, decision/calculation) mismatch";

// The document of a failed read with the timestamp replaced by TS.
std::wstring withoutTimestamp(const std::wstring& document) {
  // Matches a plus sign, a group of four digits, five groups of two and one of six, up to the
  // quote that closes the id. The replacement puts that quote back, so the document keeps its
  // form.
  static const std::wregex timestamp(L"\\+\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d{6}\"");
  return std::regex_replace(document, timestamp, L"+TS\"");
}

TEST(ModelerTest, ANewModelerReportsSuccessAndNothingRun) {
  const Modeler modeler;
  EXPECT_EQ(modeler.getStatusCode(), StatusSuccess);
  EXPECT_EQ(modeler.getStatusMessage(), L"Success");
  // Text is the default source, so a string given to a run is the model itself. Tests that pass a
  // path must call setModelSource(ModelFile) first.
  EXPECT_EQ(modeler.getModelSource(), ModelText);
  EXPECT_TRUE(modeler.getEvaluations().empty());
  EXPECT_EQ(modeler.getMetrics().TrainingRows, 0);
  EXPECT_EQ(modeler.getMetrics().TrainingCols, 0);
  EXPECT_EQ(modeler.getMetrics().SubType, L"");
  EXPECT_EQ(modeler.getMetrics().Algorithm, L"");
  EXPECT_EQ(modeler.getFittedResultFile(), L"");
  EXPECT_FALSE(modeler.getSimplifyResults());
}

TEST(ModelerTest, InputParametersAndHeadersKeepTheLastValueAndRefuseUnknownNames) {
  Modeler modeler;
  // Setters return the modeler, so calls chain; the second value for x replaces the first.
  modeler.setInputParam(L"x", L"1").setInputParam(L"x", L"2").setCustomHeader(L"h", L"a");
  EXPECT_EQ(modeler.getInputParam(L"x"), L"2");
  EXPECT_EQ(modeler.getCustomHeader(L"h"), L"a");
  // The plus turns each lambda into a plain function pointer, which gives both the same type, as
  // the braced list needs. The second one asks for a header named x, which exists only as an input
  // parameter, so the two collections are kept apart.
  for (const auto& read : {+[](const Modeler& m) { m.getInputParam(L"y"); },
                           +[](const Modeler& m) { m.getCustomHeader(L"x"); }}) {
    try {
      read(modeler);
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::out_of_range& e) {
      // The text of the exception is compared in full, so a change of wording breaks this test.
      EXPECT_STREQ(e.what(), "invalid unordered_map<K, T> key");
    }
  }
}

TEST(ModelerTest, AnUnreadableModelGivesTheReadFailureDocument) {
  Modeler modeler;
  modeler.setUserID(L"u1");
  // A text that is not well formed says so, before any model-type check.
  const std::wstring unclosed =
      L"Location: Line1; Expecting '}', ']' or ',' [syntax error: the '{' of line 1, column 1 is "
      L"never closed]";
  // Without a name, the id is the user id, a plus sign and the timestamp. Code -3 in the document
  // goes with StatusParseError on the modeler, and codeText repeats the status message.
  EXPECT_EQ(withoutTimestamp(modeler.solveToString(L"{")),
            L"{\"status\":{\"id\":\"u1+TS\",\"code\":-3,\"codeText\":\"" + unclosed +
                L"\",\"modelType\":\"datamining\",\"success\":false}}");
  EXPECT_EQ(modeler.getStatusCode(), StatusParseError);
  EXPECT_EQ(modeler.getStatusMessage(), unclosed);
  // A well-formed text of another kind is the model-type mismatch.
  modeler.solveToString(L"{modelType: \"optimization\", variables: {x: {value: 1]}}");
  // Columns count from 1: the brace opened after x: is character 44 and the bracket that wrongly
  // closes it is character 53. The text names another model type too, but the syntax error is the
  // one reported.
  EXPECT_NE(modeler.getStatusMessage().find(L"syntax error: ']' at line 1, column 53 closes the '{' of "
                                             L"line 1, column 44"),
            std::wstring::npos)
      << std::string(modeler.getStatusMessage().begin(), modeler.getStatusMessage().end());
  // The same model type in a well-formed text now gives the mismatch message.
  modeler.solveToString(L"{modelType: \"optimization\", variables: {}}");
  EXPECT_EQ(modeler.getStatusMessage(), kMismatchText);

  modeler.setName(L"m");
  const std::wstring named = modeler.diagnose(L"{");
  // With a name set, it stands between the user id and the timestamp, joined by plus signs.
  EXPECT_NE(withoutTimestamp(named).find(L"\"id\":\"u1+m+TS\""), std::wstring::npos) << named;
  EXPECT_NE(named.find(L"\"code\":-3"), std::wstring::npos);
  // A resource id names the failed load's document, as it names a read one's.
  modeler.setResourceID(L"r1");
  // The resource id replaces the whole id: user id, name and timestamp are all gone, so no
  // timestamp has to be replaced here. Both ways to run must agree.
  for (const std::wstring& document : {modeler.diagnose(L"{"), modeler.solveToString(L"{")})
    EXPECT_NE(document.find(L"{\"status\":{\"id\":\"r1\",\"code\":-3,"), std::wstring::npos)
        << document;
}

TEST(ModelerTest, AModelFileInUtf16ReadsAsTheSameText) {
  kelvo::test::TempDirectory directory;
  const std::string path = (directory.path() / "model.kelvo").string();
  {
    std::ofstream file(path, std::ios::binary);
    // A little-endian byte order mark, then '{' as two bytes. The length is given because the last
    // byte is zero, which would end the text early if it were written as a C string. The block
    // around the stream closes the file before it is read.
    file.write("\xFF\xFE{\0", 4);
  }
  Modeler fromText;
  Modeler fromFile;
  fromFile.setModelSource(ModelFile);
  const std::wstring textResult = withoutTimestamp(fromText.solveToString(L"{"));
  // The path is widened one char at a time, which keeps ASCII characters as they are. From here on
  // the argument is a file name, not a model.
  EXPECT_EQ(withoutTimestamp(
                fromFile.solveToString(Vexaro::WString(std::wstring(path.begin(), path.end())))),
            textResult);
  EXPECT_EQ(fromFile.getStatusMessage(), fromText.getStatusMessage());
}

TEST(ModelerTest, AMissingModelFileIsAReadFailureWithItsMessage) {
  Modeler modeler;
  modeler.setModelSource(ModelFile);
  // A file that cannot be found is reported through the status, with the same code as a text that
  // cannot be parsed, and not as an exception.
  modeler.solveToString(L"/nonexistent/dir/model.kelvo");
  EXPECT_EQ(modeler.getStatusCode(), StatusParseError);
  EXPECT_NE(modeler.getStatusMessage().find(L"Missing model file or string"), std::wstring::npos);
}

// A custom header that no request can carry is the run's failure document,
// naming the header, before anything is read or asked (the service named
// would refuse a connection).
TEST(ModelerTest, ARefusedCustomHeaderIsTheFailureDocument) {
  const std::wstring model =
      L"{dataSources: {src: {type: \"odata\", connection: \"http://127.0.0.1:1/svc\", "
      L"selection: \"Sales\"}}, datasets: {d: {binding: \"src\"}}, "
      L"actions: {a: {action: \"fit\", data: \"d\"}}}";
  // Ends in "not " so that each case can add the code point of the character refused in its header
  // name.
  const std::wstring token =
      L" is not an HTTP token: it may hold letters, digits and !#$%&'*+-.^_`|~ only, not ";
  // In values, a carriage return, an escape and a delete character are refused. The second value
  // also holds a tab, ahead of the escape, and the message names U+001B, so the tab was let
  // through. In names the tab is refused as well, and the message shows it as \x09 instead of the
  // raw character.
  const struct {
    std::wstring name, value, message;
  } cases[] = {
      {L"X-A", L"v\rHost: evil",
       L"The value of header 'X-A' holds a control character (U+000D): only a tab may stand in "
       L"a header's value."},
      {L"X-A", L"a\tb\x1b[31m",
       L"The value of header 'X-A' holds a control character (U+001B): only a tab may stand in "
       L"a header's value."},
      {L"X-A", L"v\x7f",
       L"The value of header 'X-A' holds a control character (U+007F): only a tab may stand in "
       L"a header's value."},
      {L"Host\t", L"v", L"The header name 'Host\\x09'" + token + L"U+0009."},
      {L"X A", L"v", L"The header name 'X A'" + token + L"U+0020."},
      {L"Zo\u00EB", L"v", L"The header name 'Zo\u00EB'" + token + L"U+00EB."},
  };
  for (const auto& [name, value, message] : cases) {
    Modeler modeler;
    modeler.setUserID(L"u1").setCustomHeader(name, value);
    // Both ways to run must give the same document. The lambdas convert their results to
    // std::wstring, and the plus gives them one function pointer type.
    for (const auto& run : {+[](const Modeler& m, const std::wstring& text) {
                              return std::wstring(m.solveToString(text));
                            },
                            +[](const Modeler& m, const std::wstring& text) {
                              return std::wstring(m.diagnose(text));
                            }}) {
      std::wstring document;
      // A refused header is returned as a document and does not throw, unlike a data source
      // outside the folder.
      EXPECT_NO_THROW(document = run(modeler, model));
      // The regular expression matches one backslash and writes two, as JSON needs: Host\x09 in
      // the message stands as Host\\x09 in the document. The status message checked below keeps
      // the single backslash.
      EXPECT_EQ(withoutTimestamp(document),
                L"{\"status\":{\"id\":\"u1+TS\",\"code\":-1,\"codeText\":\"" +
                    std::regex_replace(message, std::wregex(L"\\\\"), L"\\\\") +
                    L"\",\"modelType\":\"datamining\",\"success\":false}}");
      EXPECT_EQ(modeler.getStatusCode(), StatusException);
      EXPECT_EQ(modeler.getStatusMessage(), message);
    }
  }
}

TEST(ModelerTest, AnExceptionLeavingTheRunSetsItsStatusFirstAndTheNextRunStartsAfresh) {
  Modeler modeler;
  // Leaves a parse error behind first, so the StatusException seen below must come from the second
  // run and not from an earlier state.
  modeler.solveToString(L"{");
  ASSERT_EQ(modeler.getStatusCode(), StatusParseError);
  // The exception reaches the caller, yet code and message are already stored and can be read
  // after the catch.
  EXPECT_THROW(modeler.solveToString(kSourceOutsideTheFolder), Vexaro::Exception);
  EXPECT_EQ(modeler.getStatusCode(), StatusException);
  EXPECT_EQ(modeler.getStatusMessage(), L"Data source 'src' lies outside the data folder.");
  EXPECT_THROW(modeler.diagnose(kSourceOutsideTheFolder), Vexaro::Exception);
  EXPECT_EQ(modeler.getStatusCode(), StatusException);
}

TEST(ModelerTest, SolveWritesTheResultFileAndKeepsAFailedRunsStatusWhenItCannot) {
  kelvo::test::TempDirectory directory;
  const std::string path = (directory.path() / "result.json").string();
  Modeler modeler;
  modeler.setUserID(L"\x00FC").setResultFile(
      Vexaro::WString(std::wstring(path.begin(), path.end())));
  modeler.solve(L"{");
  std::ifstream written(path, std::ios::binary);
  std::stringstream bytes;
  bytes << written.rdbuf();
  // The user id is U+00FC, which the file holds as the two UTF-8 bytes C3 BC. Searching backwards
  // from position 0 matches only at the very start, so a byte order mark ahead of the document
  // would fail here.
  EXPECT_EQ(bytes.str().rfind("{\"status\":{\"id\":\"\xC3\xBC+", 0), 0u) << bytes.str();

  modeler.setResultFile(L"/nonexistent/dir/result.json");
  // The result file cannot be written, but the caller sees neither an exception nor a new code:
  // the parse error of the run stays.
  EXPECT_NO_THROW(modeler.solve(L"{"));
  EXPECT_EQ(modeler.getStatusCode(), StatusParseError);
  modeler.setResultFile(L"");
  EXPECT_NO_THROW(modeler.solve(L"{"));
  EXPECT_EQ(modeler.getStatusCode(), StatusParseError);
}

TEST(ModelerTest, CopiesAreDeepAndShareTheTrackerMovesLeaveNothing) {
  ProgressTracker tracker;
  Modeler first;
  first.setName(L"a").setInputParam(L"p", L"1").setProgressTracking(tracker);
  Modeler copy(first);
  copy.setName(L"b").setInputParam(L"p", L"2");
  EXPECT_EQ(first.getName(), L"a");
  EXPECT_EQ(first.getInputParam(L"p"), L"1");
  // The copy has its own name and parameters but points to the same tracker object. The tracker is
  // held by address, so it must outlive the modelers that use it.
  EXPECT_EQ(copy.impl->engine.tracker, &tracker);

  Modeler assigned;
  assigned = first;
  EXPECT_EQ(assigned.getName(), L"a");
  Modeler moved(std::move(copy));
  // A move takes the implementation along and leaves a null pointer. Such a modeler can be
  // assigned to again, as is done below, and then takes on the name b.
  EXPECT_EQ(copy.impl, nullptr);
  EXPECT_EQ(moved.getName(), L"b");
  copy = std::move(moved);
  EXPECT_EQ(copy.getName(), L"b");
}

TEST(ModelerTest, WorkflowSettersReachTheEngine) {
  Modeler modeler;
  Vexaro::Database::IDatabase database;
  auto parameter = std::make_shared<DAG::Kelvo::IInputParameter>();
  // These setters are called on the inner IModeler; what they store is read back from the engine's
  // settings.
  IModeler& impl = *modeler.impl;
  impl.setDAGInputParamCollection({parameter});
  impl.setDatabase(database);
  impl.setParentOutputFile(L"s1", L"a.json");
  // A second file for the same parent replaces the first, so only b.json is left under s1.
  impl.setParentOutputFile(L"s1", L"b.json");
  impl.setResponseFormat(ResponseWithoutResults);
  impl.setIsTerminal(false);
  const ModelerSettings& settings = impl.engine.settings;
  // Compares pointers: the settings share the caller's parameter object. The database, checked
  // next, is also held by its address.
  EXPECT_EQ(settings.dagInputParams.front(), parameter);
  EXPECT_EQ(settings.database, &database);
  EXPECT_EQ(settings.parentOutputFiles.at(L"s1"), L"b.json");
  EXPECT_EQ(settings.responseFormat, ResponseWithoutResults);
  EXPECT_FALSE(settings.isTerminal);
  // No setter above touches this flag or the storage kind below, so both show their initial
  // values.
  EXPECT_TRUE(settings.keepEvaluations);
  EXPECT_EQ(settings.resultDataStorage, StorageNone);
}

TEST(ModelerTest, InputParameterPropertiesFallBackToTheLowerCaseKey) {
  DAG::Kelvo::IInputParameter parameter;
  parameter.numberProperties[L"alpha"] = 0.25;
  parameter.numberProperties[L"Beta"] = 2;
  parameter.stringProperties[L"name"] = L"p";
  // Alpha is not stored as written, so the lookup tries alpha and finds 0.25.
  EXPECT_EQ(parameter.getNumberProperty(L"Alpha"), 0.25);
  // Neither BETA nor beta is stored, only Beta, and the fallback does not search without regard to
  // case. A missing number is NaN, which needs isnan because it is unequal even to itself; a
  // missing string is empty.
  EXPECT_TRUE(std::isnan(parameter.getNumberProperty(L"BETA")));
  EXPECT_EQ(parameter.getStringProperty(L"NAME"), L"p");
  EXPECT_EQ(parameter.getStringProperty(L"value"), L"");
  const DAG::Kelvo::IInputParameter copy = parameter;
  EXPECT_EQ(copy.getNumberProperty(L"alpha"), 0.25);
}

// Overrides the getter alone and leaves the stored flag false, so that the two can be told apart.
class StoppingTracker : public ProgressTracker {
 public:
  bool getTerminated() const override { return true; }
};

TEST(ModelerTest, TrackersCopyTheirStateAndTheStoredFlagIsWhatTheEngineReads) {
  ProgressTracker tracker;
  tracker.setNumActions(3);
  tracker.addSolvedAction(L"a");
  tracker.setTerminated(true);
  // The copy takes the action count, the list of solved actions and the termination flag.
  const ProgressTracker copy(tracker);
  EXPECT_EQ(copy.getNumActions(), 3);
  EXPECT_EQ(copy.getNumSolvedActions(), 1);
  EXPECT_TRUE(copy.terminationRequested());
  ProgressTracker assigned;
  assigned = tracker;
  EXPECT_EQ(assigned.getSolvedActions().size(), 1u);
  ProgressTracker moved(std::move(assigned));
  EXPECT_EQ(moved.getNumActions(), 3);
  // A tracker that was moved from can be assigned to again and then has the full state, including
  // the flag.
  assigned = std::move(moved);
  EXPECT_TRUE(assigned.getTerminated());

  const StoppingTracker stopping;
  // terminationRequested reads the stored flag and does not go through the virtual getter, so an
  // override of getTerminated has no effect on it.
  EXPECT_FALSE(stopping.terminationRequested());
}

}  // namespace
