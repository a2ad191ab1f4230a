/*
 * Parses workflow texts with CDAGQor and checks what it registers through a recording API object,
 * which error code a bad text ends with, and what can be asked of the parsed stages afterwards.
 * Small builders put together the JSON text, and Parsed runs the parse in its constructor, so a
 * test starts from the finished result. Stages are registered in the order of the text, and their
 * input bindings form the parent graph that getPipeline later walks. Later tests cover release,
 * repeated parsing, files, and very long or deeply nested input.
 */
#include "dagkelvo/model/CDAGQor.h"

#include "kelvomod/runtime/Context.h"
#include "support/RecordingDagApi.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::wstring>;

// A workflow text of the flow "f" with the given stages ("name": body).
std::wstring workflowText(const std::vector<std::pair<std::wstring, std::wstring>>& stages) {
  std::wstring text = L"{\n\"flowName\": \"f\",\n";
  for (std::size_t i = 0; i < stages.size(); ++i)
    text += (i ? L",\n\"" : L"\"") + stages[i].first + L"\": " + stages[i].second;
  return text + L"\n}";
}

// A stage body that publishes y.mean and takes inputs from the given
// "stage.result" texts, as inputs x0, x1, ...
std::wstring stageBody(const Texts& sources) {
  // With the single source "A.y.mean" the body ends in "inputParameters": {"x0": {"value":
  // "A.y.mean"}}. With no sources the section is left out, which makes a stage without parents.
  std::wstring body = L"{\"formulas\": {\"y\": {\"formula\": \"=1\"}}, ";
  body += L"\"outputResults\": {\"y\": {\"mean\": []}}";
  if (!sources.empty()) {
    body += L", \"inputParameters\": {";
    for (std::size_t i = 0; i < sources.size(); ++i)
      body += (i ? L", \"x" : L"\"x") + std::to_wstring(i) + L"\": {\"value\": \"" + sources[i] +
              L"\"}";
    body += L"}";
  }
  return body + L"}";
}

struct Parsed {
  // Declared before qor because members are built in order of declaration and qor is constructed
  // from api.
  RecordingDagApi api;
  CDAGQor qor{api};
  bool ok = false;
  explicit Parsed(const std::wstring& text) { ok = qor.parseModel(nullptr, text.c_str()); }
  // Gives -1 when there is no context, so a missing context can't pass for code 0.
  std::int32_t errorCode() const { return qor.context() ? qor.context()->errorCode : -1; }
};

// The rows show an order of precedence. An objective or constraints section gives optimization,
// even beside uncertain variables; uncertainFunctions gives simulation even beside actions;
// formulas alone give calculation, but with a transformer the type is datamining. Section keys
// match whether or not they start with a capital, and words inside a comment value don't count.
TEST(CDAGQor, StageTypeComesFromTheSectionKeys) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"{\"objective\": {}, \"actions\": {}}", L"optimization"},
      {L"{\"Constraints\": [], \"estimator\": {}}", L"optimization"},
      {L"{\"uncertainFunctions\": {}, \"actions\": {}}", L"simulation"},
      {L"{\"UncertainVariables\": {}, \"constraints\": {}}", L"optimization"},
      {L"{\"formulas\": {}}", L"calculation"},
      {L"{\"Formulas\": {}, \"transformer\": {}}", L"datamining"},
      {L"{\"actions\": {}}", L"datamining"},
      {L"{\"comment\": \"objective formulas actions\"}", L""},
      {L"{}", L""},
  };
  for (const auto& [body, type] : cases) {
    // The stage name contains the word "actions", yet the last two rows expect an empty type, so
    // the name has no part in the choice.
    Parsed p(workflowText({{L"my actions", body}}));
    ASSERT_TRUE(p.ok) << body;
    ASSERT_EQ(p.api.stages.size(), 1u);
    EXPECT_EQ(p.api.stages[0].sectionType, type) << body;
    EXPECT_EQ(p.api.stages[0].name, L"my actions");
  }
}

// The declared type keeps its capitals and stands beside the type worked out from the sections,
// here "DECISION" and "calculation". An unsupported type fails the parse with 134.
TEST(CDAGQor, ModelTypeIsKeptAsWritten) {
  Parsed decision(L"{\"modelType\": \"DECISION\", \"formulas\": {}}");
  ASSERT_TRUE(decision.ok);
  EXPECT_EQ(decision.api.stages[0].declaredType, L"DECISION");
  EXPECT_EQ(decision.api.stages[0].sectionType, L"calculation");
  Parsed regression(L"{\"modelType\": \"regression\"}");
  EXPECT_FALSE(regression.ok);
  EXPECT_EQ(regression.errorCode(), 134);
}

TEST(CDAGQor, SingleModelWhenTheHeaderNamesNoFlow) {
  Parsed p(L"{\"comment\": \"c\",\n \"formulas\": {\"x\": {\"formula\": \"=2\"}}}");
  ASSERT_TRUE(p.ok);
  ASSERT_EQ(p.api.stages.size(), 1u);
  EXPECT_EQ(p.api.stages[0].name, L"");
  // Without a flow name the whole text is one stage, so its range covers both lines of the text.
  EXPECT_EQ(p.api.stages[0].firstLine, 1);
  EXPECT_EQ(p.api.stages[0].lastLine, 2);
  EXPECT_EQ(p.api.flowNames.at(0).flowName, L"");
  EXPECT_EQ(p.api.flowNames.at(0).comment, L"c");
}

// The words mean, average and expectation are three spellings of one request: whichever the parent
// publishes, the child's "s1.y.mean" must find it, and the result is registered as "y.mean".
TEST(CDAGQor, InputBoundToAParentResult) {
  for (const wchar_t* request : {L"mean", L"average", L"expectation"}) {
    const std::wstring s1 =
        L"{\"formulas\": {}, \"outputResults\": {\"y\": {\"" + std::wstring(request) + L"\": []}}}";
    const std::wstring s2 =
        L"{\"formulas\": {}, \"inputParameters\": {\"x\": {\"value\": \"s1.y.mean\"}}}";
    Parsed p(workflowText({{L"s1", s1}, {L"s2", s2}}));
    ASSERT_TRUE(p.ok) << request;
    ASSERT_EQ(p.api.stages.size(), 2u);
    EXPECT_EQ(p.api.stages[0].allResults, Texts{L"y.mean"});
    EXPECT_EQ(p.api.stages[0].resultsForBindings, Texts{L"y.mean"});
    EXPECT_EQ(p.api.stages[1].parents, Texts{L"s1"});
    // A binding row holds the input, the parent stage and the result, so "s1.y.mean" is split at
    // the first dot and the rest stays whole.
    const IDAGApi::TextRows bindings{{L"x", L"s1", L"y.mean"}};
    EXPECT_EQ(p.api.stages[1].bindings, bindings);
    const IDAGApi::TextRows sources{{L"x", L"stage", L"s1", L"y.mean", L"", L"import", L""}};
    EXPECT_EQ(p.api.stages[1].dataSources, sources);
    ASSERT_EQ(p.api.stages[1].datasetBindings.size(), 1u);
    EXPECT_EQ(p.api.stages[1].datasetBindings[0].at(L"name"), L"x");
  }
  // The parent publishes max while the child asks for mean. The stage exists but the result
  // doesn't, which gives 194 and not the 180 of an unknown stage.
  Parsed unpublished(
      workflowText({{L"s1", L"{\"outputResults\": {\"y\": {\"max\": []}}}"},
                    {L"s2", L"{\"inputParameters\": {\"x\": {\"value\": \"s1.y.mean\"}}}"}}));
  EXPECT_FALSE(unpublished.ok);
  EXPECT_EQ(unpublished.errorCode(), 194);
}

TEST(CDAGQor, ReadingErrors) {
  const std::wstring s1 = stageBody({});
  // Each row pairs a text with the code it must end in, and code 0 marks a text that must parse.
  // That row has a formula with an empty body, so an empty block is accepted where a missing colon
  // (140) or a missing comma (142) is not.
  const std::pair<std::wstring, std::int32_t> cases[] = {
      {workflowText({{L"s1", s1},
                     {L"s2",
                      L"{\"inputParameters\": {\"x\": {\"value\": \"s1.y.mean\"}, "
                      L"\"x\": {\"value\": \"s1.y.mean\"}}}"}}),
       193},
      {workflowText({{L"s1", L"{\"bogus\": {}}"}}), 196},
      {workflowText({{L"s1", L"{\"outputResults\": {\"y\": {\"binding\": \"get\"}}}"}}), 156},
      {workflowText({{L"s1", s1},
                     {L"s2",
                      L"{\"datasources\": {\"d\": {\"type\": \"stage\", "
                      L"\"connection\": \"s1\"}}}"}}),
       161},
      {workflowText({{L"s1",
                      L"{\"inputParameters\": {\"d\": {\"type\": \"dataset\", "
                      L"\"selectedCols\": [\"a\"], \"excludedCols\": [\"b\"]}}}"}}),
       219},
      {workflowText({{L"s2", L"{\"inputParameters\": {\"x\": {\"value\": \"zz.y.mean\"}}}"}}), 180},
      {workflowText({{L"s1", L"{\"outputResults\": {\"y\": {\"mean\": 1}}}"}}), 141},
      {workflowText({{L"s1", L"{\"outputResults\": {\"y\": {\"evaluations\": [{\"bad\": 1}]}}}"}}),
       220},
      {workflowText({{L"s1", L"{\"modelDescription\": 5}"}}), 138},
      {workflowText({{L"s1", L"{\"formulas\" {}}"}}), 140},
      {workflowText({{L"s1", L"{\"formulas\": {} \"objective\": {}}"}}), 142},
      {workflowText({{L"s1", L"{\"inputParameters\": {\"v\": {\"value\": [[1, 2], [3]]}}}"}}), 147},
      {workflowText({{L"s1", L"{\"formulas\": {\"x\": {}}}"}}) + L"", 0},
      {L"{\"flowName\": \"f\" }", 191},
      {L"plain words", 141},
  };
  for (const auto& [text, code] : cases) {
    Parsed p(text);
    EXPECT_EQ(p.ok, code == 0) << text;
    if (code != 0) {
      EXPECT_EQ(p.errorCode(), code) << text;
    }
  }
}

TEST(CDAGQor, GetIsABindingOnlyInData) {
  // The same "binding": "get" inside outputResults ends in error 156, so the section decides
  // whether the word is accepted.
  Parsed p(workflowText({{L"s1", L"{\"data\": {\"y\": {\"binding\": \"get\", \"value\": 1}}}"}}));
  EXPECT_TRUE(p.ok);
}

TEST(CDAGQor, RegistersStagesInOrderThenTheFlowName) {
  const std::wstring s1 =
      L"{\"modelName\": \"m\", \"invokeModel\": \"inv\", \"formulas\": {},"
      L" \"modelSettings\": {\"solutionIndex\": 3, \"seed\": 7}, \"displayPrecision\": 4,"
      L" \"outputResults\": {\"y\": {\"mean\": []}}}";
  const std::wstring s2 =
      L"{\"formulas\": {}, \"inputParameters\": {\n"
      L"  \"a\": {\"value\": \"s1.y.mean\", \"comment\": \"first\"},\n"
      L"  \"d\": {\"type\": \"dataset\", \"value\": [[1, \"t\"], [true, 2.5]], "
      L"\"colNames\": [\"p\", \"q\"]}}}";
  Parsed p(workflowText({{L"s1", s1}, {L"s2", s2}}));
  ASSERT_TRUE(p.ok);
  // Stages come first, each followed by its model info, then the inputs of the second stage, and
  // the flow name last. Input a is bound to a single result and gets no details call, while the
  // dataset d does.
  EXPECT_EQ(p.api.calls,
            (Texts{L"addStage s1", L"setStageModelInfo s1", L"addStage s2", L"setStageModelInfo s2",
                   L"addInputParameter a", L"addInputParameter d", L"setInputParameterDetails d",
                   L"setFlowName f"}));
  EXPECT_EQ(p.api.modelInfos[0].modelName, L"m");
  EXPECT_EQ(p.api.modelInfos[0].invokeModel, L"inv");
  EXPECT_EQ(p.api.modelInfos[0].displayPrecision, 4.0);
  // The second stage sets no display precision, and -1 reports that.
  EXPECT_EQ(p.api.modelInfos[1].displayPrecision, -1.0);
  EXPECT_EQ(p.api.stages[0].solutionIndex, 3);
  EXPECT_EQ(p.api.stages[1].firstLine, 4);
  EXPECT_EQ(p.api.stages[1].lastLine, 6);
  EXPECT_EQ(p.api.inputs[0].properties.at(L"comment"), L"first");
  const RecordingDagApi::ParameterDetails& d = p.api.details.at(0);
  EXPECT_TRUE(d.apply);
  EXPECT_EQ(d.columnNames, (Texts{L"p", L"q"}));
  ASSERT_EQ(d.rows.size(), 2u);
  ASSERT_EQ(d.rows[0].size(), 2u);
  // Cell types follow the JSON value: the whole number 1 gives 3, the text "t" gives 6, true gives
  // 2 and the fraction 2.5 gives 4.
  EXPECT_EQ(d.rows[0][0].type, 3);
  EXPECT_EQ(d.rows[0][0].number, 1);
  EXPECT_EQ(d.rows[0][1].type, 6);
  EXPECT_EQ(d.rows[0][1].text, L"t");
  EXPECT_EQ(d.rows[1][0].type, 2);
  EXPECT_EQ(d.rows[1][1].type, 4);
  EXPECT_EQ(d.rows[1][1].number, 2.5);
}

TEST(CDAGQor, AFailedFirstStageIsReportedAndRegistersNothing) {
  Parsed p(L"{\n\"flowName\": \"f\",\n\"s1\": {\n  \"bogus\": {}\n}}");
  EXPECT_FALSE(p.ok);
  // The error report is the sole call, so a stage that fails while being read leaves no partial
  // registration behind.
  EXPECT_EQ(p.api.calls, Texts{L"reportModelError"});
  const RecordingDagApi::ModelError& e = p.api.errors.at(0);
  EXPECT_GE(e.errorCount, 1);
  EXPECT_EQ(e.code, 196);
  EXPECT_EQ(e.location, L"Line4[bogus]");
  EXPECT_EQ(e.message, L"Invalid or unsupported model section for the current solving action");

  Parsed unnamed(L"{\"flowName\": \"f\", \"s1\": {\"outputResults\": [{\"mean\": []}]}}");
  EXPECT_FALSE(unnamed.ok);
  EXPECT_EQ(unnamed.api.errors.at(0).code, 139);
  EXPECT_EQ(unnamed.api.errors.at(0).location, L"Line1");
}

TEST(CDAGQor, PipelineListsAncestorsFirstEachOnce) {
  // C is bound to B and also directly to A, but A must appear once and before B. D names its
  // parent as "a" and as "A", which must count as one stage.
  Parsed p(workflowText({{L"A", stageBody({})},
                         {L"B", stageBody({L"A.y.mean"})},
                         {L"C", stageBody({L"B.y.mean", L"A.y.mean"})},
                         {L"D", stageBody({L"a.y.mean", L"A.y.mean"})}}));
  ASSERT_TRUE(p.ok);
  const std::pair<const wchar_t*, Texts> cases[] = {
      {L"C", {L"A", L"B", L"C"}}, {L"b", {L"A", L"B"}}, {L"A", {L"A"}}, {L"D", {L"A", L"D"}}};
  for (const auto& [stage, expected] : cases) {
    // Filled beforehand to show that getPipeline replaces the content of the list and doesn't
    // append to it.
    Texts names{L"stale"};
    EXPECT_TRUE(p.qor.getPipeline(stage, names)) << stage;
    EXPECT_EQ(names, expected) << stage;
  }
  Texts names;
  EXPECT_FALSE(p.qor.getPipeline(L"nowhere", names));
  EXPECT_TRUE(names.empty());
}

TEST(CDAGQor, StagesBoundToEachOtherHaveNoPipeline) {
  // A refers to B before B has been read, and the parse still succeeds. The circle shows up when a
  // pipeline is asked for, as error 181.
  Parsed p(workflowText({{L"A", stageBody({L"B.y.mean"})}, {L"B", stageBody({L"A.y.mean"})}}));
  ASSERT_TRUE(p.ok);
  // A is asked for twice, so marks left over from a failed search must not change the next answer.
  for (const wchar_t* stage : {L"A", L"B", L"A"}) {
    Texts names;
    EXPECT_FALSE(p.qor.getPipeline(stage, names)) << stage;
    EXPECT_EQ(p.errorCode(), 181);
  }
  EXPECT_EQ(std::wstring(kelvo::errorMessage(181)), L"Circular reference of a parent stage");
}

TEST(CDAGQor, StageModelTextsUntilRelease) {
  Parsed p(workflowText({{L"Alpha", L"{\"formulas\": {}}"}, {L"beta", L"{}"}}));
  ASSERT_TRUE(p.ok);
  ASSERT_NE(p.qor.getStageModel(L"ALPHA"), nullptr);
  // The name is found without regard to case, but the returned text keeps the spelling of the
  // source, "Alpha".
  EXPECT_STREQ(p.qor.getStageModel(L"ALPHA"), L"\"Alpha\": {\"formulas\": {}}");
  EXPECT_EQ(p.qor.getStageModel(L"gamma"), nullptr);
  p.qor.release();
  EXPECT_EQ(p.qor.getStageModel(L"beta"), nullptr);
  Texts names;
  EXPECT_FALSE(p.qor.getPipeline(L"beta", names));
  // A second release must be harmless, and queries after the first one answer null or false.
  p.qor.release();
}

// The error of the first parse must not carry over. The failed text registered no stage, so the
// recorder holds just the one from the second parse.
TEST(CDAGQor, ASecondParseReadsAfresh) {
  Parsed p(L"{\"bogus\": 1}");
  EXPECT_FALSE(p.ok);
  EXPECT_TRUE(p.qor.parseModel(nullptr, L"{\"formulas\": {}}"));
  EXPECT_EQ(p.api.stages.size(), 1u);
}

TEST(CDAGQor, ModelFiles) {
  kelvo::test::TempDirectory dir;
  const std::filesystem::path good = dir.path() / "model.json";
  std::ofstream(good) << "{\"flowName\": \"f\", \"s\": {\"formulas\": {}}}";
  RecordingDagApi api;
  CDAGQor qor(api);
  // The first argument is a file path and the second a text. The same qor and api serve all the
  // parses below, so the recorded errors add up from call to call.
  EXPECT_TRUE(qor.parseModel(good.string().c_str(), nullptr));
  EXPECT_EQ(api.flowNames.at(0).flowName, L"f");

  EXPECT_FALSE(qor.parseModel((dir.path() / "missing.json").string().c_str(), nullptr));
  EXPECT_EQ(api.errors.at(0).code, 133);

  // A NUL byte ends what the reader sees; nothing beyond it is read.
  const std::filesystem::path nul = dir.path() / "nul.json";
  // The explicit length 18 is needed because a string built from the bare literal would stop at
  // the NUL. The final brace lies behind the NUL, so the reader sees an object that never closes
  // and the parse fails.
  std::ofstream(nul, std::ios::binary) << std::string("{\"formulas\": {}\0 }", 18);
  EXPECT_FALSE(qor.parseModel(nul.string().c_str(), nullptr));
  EXPECT_EQ(api.errors.size(), 2u);

  // With neither a path nor a text the parse reports 133, the same code as for a missing file.
  EXPECT_FALSE(qor.parseModel(nullptr, nullptr));
  EXPECT_EQ(api.errors.at(2).code, 133);
}

TEST(CDAGQor, LongChainsAndLargeInputs) {
  // Each stage is bound to the one before it, so the pipeline of the last is 100000 stages deep. A
  // walk that recursed once per stage would need as many nested calls and could exhaust the stack.
  constexpr int kStages = 100000;
  std::vector<std::pair<std::wstring, std::wstring>> stages;
  stages.reserve(kStages);
  stages.push_back({L"s0", stageBody({})});
  for (int i = 1; i < kStages; ++i)
    stages.push_back(
        {L"s" + std::to_wstring(i), stageBody({L"s" + std::to_wstring(i - 1) + L".y.mean"})});
  Parsed chain(workflowText(stages));
  ASSERT_TRUE(chain.ok);
  Texts names;
  ASSERT_TRUE(chain.qor.getPipeline(L"s99999", names));
  ASSERT_EQ(names.size(), static_cast<std::size_t>(kStages));
  EXPECT_EQ(names.front(), L"s0");
  EXPECT_EQ(names.back(), L"s99999");

  std::wstring numbers;
  // A flat list of numbers becomes a single row, so all 200000 values are expected in row 0, while
  // a list of lists gives one row for each inner list.
  for (int i = 0; i < 200000; ++i) numbers += (i ? L", " : L"") + std::to_wstring(i);
  const std::wstring longResult(5000, L'r');
  Parsed large(workflowText(
      {{L"s1", L"{\"outputResults\": {\"" + longResult + L"\": {\"mean\": []}}}"},
       {L"s2", L"{\"inputParameters\": {\"v\": {\"type\": \"dataset\", \"value\": [" + numbers +
                   L"]}, \"w\": {\"value\": \"s1." + longResult + L".mean\"}}}"}}));
  ASSERT_TRUE(large.ok);
  EXPECT_EQ(large.api.details.at(0).rows.at(0).size(), 200000u);
  EXPECT_EQ(large.api.details.at(0).rows[0][199999].number, 199999);
  EXPECT_EQ(large.api.stages.at(1).bindings.at(0).at(2), longResult + L".mean");
}

TEST(CDAGQor, DeepBlocksEndInAnError) {
  std::wstring blocks;
  // Just one closing brace follows the 5000 opened blocks. The parse has to return an error here
  // and not run out of stack.
  for (int i = 0; i < 5000; ++i) blocks += L"\"if(x)\": {";
  Parsed p(L"{\"formulas\": {" + blocks + L"}");
  EXPECT_FALSE(p.ok);
  EXPECT_EQ(p.errorCode(), 132);
  // For nested arrays the test asks for failure alone and leaves the code open.
  std::wstring arrays(100000, L'[');
  Parsed nested(L"{\"formulas\": {\"x\": {\"v\": " + arrays + L"}}}");
  EXPECT_FALSE(nested.ok);
}

}  // namespace
