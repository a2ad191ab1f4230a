/*
 * Checks how a bare IModeler stores what a model reader hands to it. The tests add stages with
 * addStage, look them up with findStage, and then refine them through setStageModelInfo,
 * addInputParameter and setInputParameterDetails, which need the stage to exist first and pass
 * over unknown stage names quietly. The last two tests cover reportModelError, which cleans the
 * message text before keeping it. No stage is solved.
 */
#include "ScriptedEngine.h"
#include "dagkelvo/engine/IModeler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace DAG::Kelvo {
namespace {

using test::thrownText;

// The reader's data source texts: name, type, connection, selection,
// content, direction, used.
IDAGApi::TextList sourceTexts(const wchar_t* name, const wchar_t* type,
                              const wchar_t* content = L"", const wchar_t* used = L"true") {
  // The connection is built from the name, so a stored value reveals its source: "fm2" gives
  // "conn-fm2".
  return {name, type, L"conn-" + std::wstring(name), L"sel", content, L"in", used};
}

// Varies just the sources and bindings; the other addStage arguments stay fixed and empty, with
// "datamining" as the type.
void addStageWithSources(IModeler& engine, const std::wstring& name,
                         const IDAGApi::TextRows& sources,
                         std::vector<IDAGApi::StringProperties> bindings = {}) {
  engine.addStage(name, L"", L"datamining", {}, {}, sources, std::move(bindings), {}, {}, 0, 0, 0);
}

TEST(StageRegistry, AddStageKeepsTheStageAndItsFields) {
  IModeler engine;
  // The last two numbers differ from the 3, so a mixed-up argument would show in solutionIndex.
  engine.addStage(L"S", L"", L"optimization", {L"P"}, {{L"ignored"}}, {}, {}, {L"r1"},
                  {L"r1", L"r2"}, 3, 9, 9);
  const auto stage = engine.findStage(L"S");
  ASSERT_TRUE(stage);
  EXPECT_EQ(stage->parents, (std::vector<std::wstring>{L"P"}));
  EXPECT_EQ(stage->resultsForBindings, (std::vector<std::wstring>{L"r1"}));
  EXPECT_EQ(stage->allResults, (std::vector<std::wstring>{L"r1", L"r2"}));
  EXPECT_EQ(stage->solutionIndex, 3);
  EXPECT_EQ(engine.stageType(L"S"), L"optimization");
  // A non-empty second text wins over the third, giving "decision". S left the second one empty
  // and so took "optimization" from the third.
  engine.addStage(L"T", L"decision", L"calculation", {}, {}, {}, {}, {}, {}, 0, 0, 0);
  EXPECT_EQ(engine.stageType(L"T"), L"decision");
  EXPECT_EQ(engine.stageCount(), 2u);
  EXPECT_FALSE(engine.findStage(L"s"));  // names compare exactly
}

TEST(StageRegistry, TheFirstStageOfANameIsTheOneFoundAndTheUnnamedOneIsNotListed) {
  IModeler engine;
  engine.addStage(L"", L"", L"simulation", {}, {}, {}, {}, {}, {}, 0, 0, 0);
  engine.addStage(L"A", L"", L"simulation", {}, {}, {}, {}, {}, {}, 1, 0, 0);
  engine.addStage(L"A", L"", L"simulation", {}, {}, {}, {}, {}, {}, 2, 0, 0);
  // The solution indexes 1 and 2 tell the two stages named A apart. Adding the second neither
  // fails nor replaces the first.
  EXPECT_EQ(engine.findStage(L"A")->solutionIndex, 1);
  EXPECT_EQ(engine.stageNames(), (std::vector<std::wstring>{L"A", L"A"}));
  // The unnamed stage is missing from stageNames but can still be found by its empty name.
  EXPECT_EQ(engine.findStage(L"")->sectionType, L"simulation");
}

TEST(StageRegistry, DataSourcesAreFlaggedExactlyAndFittedModelsAreSetAside) {
  IModeler engine;
  addStageWithSources(
      engine, L"S",
      {sourceTexts(L"fm1", L"fittedModel"), sourceTexts(L"j", L"json", L"json-model"),
       sourceTexts(L"J", L"JSON", L"json-model"), sourceTexts(L"x", L"xml", L"pmml-model", L"True"),
       sourceTexts(L"st", L"stage", L"", L"1"), sourceTexts(L"fm2", L"fittedModel")});
  const auto stage = engine.findStage(L"S");
  // Six sources go in and four remain: the two of type fittedModel are kept apart. There is one
  // place for them, so fm2 replaces fm1.
  ASSERT_EQ(stage->dataSources.size(), 4u);
  ASSERT_TRUE(stage->fittedModel);
  EXPECT_EQ(stage->fittedModel->iName, L"fm2");
  EXPECT_EQ(stage->fittedModel->iModelName, L"conn-fm2");
  // The flags compare case exactly. "json" with "json-model" content counts as fitted but "JSON"
  // does not, and neither "True" nor "1" counts as used. Type "stage" marks a binding to another
  // stage.
  const struct {
    const wchar_t* name;
    bool used, binding, fitted;
  } expected[] = {{L"j", true, false, true},
                  {L"J", true, false, false},
                  {L"x", false, false, true},
                  {L"st", false, true, false}};
  // Comparing by index also requires that the remaining sources keep the order in which they were
  // given.
  for (std::size_t i = 0; i < 4; ++i) {
    const DataSource& source = *stage->dataSources[i];
    EXPECT_EQ(source.iName, expected[i].name);
    EXPECT_EQ(source.isUsed, expected[i].used) << i;
    EXPECT_EQ(source.isStageBinding, expected[i].binding) << i;
    EXPECT_EQ(source.isFittedDMModel, expected[i].fitted) << i;
  }
  EXPECT_EQ(stage->dataSources[0]->iConnection, L"conn-j");
  EXPECT_EQ(stage->dataSources[0]->iSelection, L"sel");
  EXPECT_EQ(stage->dataSources[0]->iDirection, L"in");
}

TEST(StageRegistry, BoundDataSourcesAreSkippedAndABindingWithoutNameFails) {
  IModeler engine;
  // The binding names b, so that source is dropped and a stays.
  addStageWithSources(engine, L"S", {sourceTexts(L"a", L"csv"), sourceTexts(L"b", L"csv")},
                      {{{L"name", L"b"}, {L"stage", L"P"}}});
  ASSERT_EQ(engine.findStage(L"S")->dataSources.size(), 1u);
  EXPECT_EQ(engine.findStage(L"S")->dataSources[0]->iName, L"a");

  // A binding needs a "name" entry. The lookup throws before the stage is stored, so a failed
  // addStage leaves no half-built T behind.
  EXPECT_EQ(thrownText<std::out_of_range>([&] {
              addStageWithSources(engine, L"T", {sourceTexts(L"a", L"csv")}, {{{L"stage", L"P"}}});
            }),
            "invalid unordered_map<K, T> key");
  EXPECT_FALSE(engine.findStage(L"T"));
}

TEST(StageRegistry, ModelInfoAndFlowName) {
  IModeler engine;
  engine.addStage(L"S", L"", L"simulation", {}, {}, {}, {}, {}, {}, 0, 0, 0);
  engine.setStageModelInfo(L"S", L"s:m!i", L"using", L"name", L"description", L"2024", 3.0);
  // No stage has this name; the call must simply return without throwing or creating one.
  engine.setStageModelInfo(L"unknown", L"x", L"", L"", L"", L"", 0.0);
  const auto stage = engine.findStage(L"S");
  EXPECT_EQ(stage->invokeModel, L"s:m!i");
  EXPECT_EQ(stage->modelName, L"name");
  EXPECT_EQ(stage->recency, L"2024");

  EXPECT_EQ(engine.responseFormat, Vexaro::Kelvo::ResponseWithoutResults);
  // The capital S does not match: just the exact text "standalone" switches the response format.
  // The flow name is stored either way.
  engine.setFlowName(L"flow", L"Standalone", L"", L"");
  EXPECT_EQ(engine.flowName, L"flow");
  EXPECT_EQ(engine.responseFormat, Vexaro::Kelvo::ResponseWithoutResults);
  engine.setFlowName(L"flow2", L"standalone", L"", L"");
  EXPECT_EQ(engine.responseFormat, Vexaro::Kelvo::ResponseWithResults);
  // Another kind does not switch the format back, so the result of an earlier "standalone" call
  // persists.
  engine.setFlowName(L"flow3", L"other", L"", L"");  // 2 stays
  EXPECT_EQ(engine.responseFormat, Vexaro::Kelvo::ResponseWithResults);
  EXPECT_EQ(engine.flowName, L"flow3");
}

TEST(StageRegistry, InputParametersAreAddedAndTheirDetailsMatchedIgnoringCase) {
  IModeler engine;
  engine.addStage(L"S", L"", L"datamining", {}, {}, {}, {}, {}, {}, 0, 0, 0);
  const Vexaro::InlineRows rows = {{Vexaro::InlineCell{Vexaro::InlineCell::Number, 4.0, nullptr}}};
  engine.addInputParameter(L"S", L"ignored", L"entry", rows, {{L"name", L"Rate"}});
  engine.addInputParameter(L"S", L"", L"", {}, {{L"name", L"other"}});
  // Dropped, because the stage does not exist; the count of 2 below covers the parameters of S.
  engine.addInputParameter(L"unknown", L"", L"", {}, {{L"name", L"x"}});
  // A reference to the stage's own list, so the checks further down see changes made in place.
  const auto& parameters = engine.findStage(L"S")->inputParameters;
  ASSERT_EQ(parameters.size(), 2u);
  EXPECT_EQ(parameters[0]->valueRows.size(), 1u);

  // The name matches "Rate" when case is ignored, but the false flag keeps the stored properties
  // from being replaced by "off".
  engine.setInputParameterDetails(L"S", L"RATE", false, {{L"name", L"off"}}, {}, {}, {}, {}, {}, {},
                                  {});
  EXPECT_EQ(parameters[0]->getStringProperty(L"name"), L"Rate");
  // With the flag true the details are taken over. The row stored by addInputParameter is gone
  // afterwards, and the second parameter stays untouched.
  engine.setInputParameterDetails(L"S", L"RATE", true, {{L"name", L"rate"}, {L"value", L"P.x"}},
                                  {{L"min", 1.5}}, {}, {L"i"}, {L"s"}, {L"e"}, {L"c"}, {L"r"});
  EXPECT_EQ(parameters[0]->getStringProperty(L"value"), L"P.x");
  EXPECT_EQ(parameters[0]->getNumberProperty(L"min"), 1.5);
  EXPECT_TRUE(parameters[0]->valueRows.empty());
  EXPECT_EQ(parameters[0]->indexColumns, (std::vector<std::wstring>{L"i"}));
  EXPECT_EQ(parameters[0]->selectedColumns, (std::vector<std::wstring>{L"s"}));
  EXPECT_EQ(parameters[0]->excludedColumns, (std::vector<std::wstring>{L"e"}));
  EXPECT_EQ(parameters[0]->columnNames, (std::vector<std::wstring>{L"c"}));
  EXPECT_EQ(parameters[0]->rowNames, (std::vector<std::wstring>{L"r"}));
  EXPECT_EQ(parameters[1]->getStringProperty(L"name"), L"other");
  // No parameter of that name, and a different length: nothing changes.
  engine.setInputParameterDetails(L"S", L"rates", true, {}, {}, {}, {}, {}, {}, {}, {});
  EXPECT_EQ(parameters[0]->getStringProperty(L"value"), L"P.x");
}

TEST(StageRegistry, ReportedMessagesLoseTheirMarkersAndResourceTags) {
  const struct {
    const wchar_t* message;
    const wchar_t* stored;
  } cases[] = {
      {L"/*Invalid token:SR12*/ [abc]", L"Invalid token: [abc]"},
      {L"/*Invalid number:SR12*/ [x]", L"Invalid number: [x]"},
      {L"SR1 and SR22 gone, SR kept, SRx kept", L" and  gone, SR kept, SRx kept"},
      {L"/*a/*b*/c*/", L"a/*bc*/"},
      {L"", L""},
  };
  IModeler engine;
  // One engine takes all the reports, so each message must replace the one before it.
  for (const auto& c : cases) {
    engine.reportModelError(2, 5, 7, 3, L"L12", c.message);
    EXPECT_EQ(engine.errorMessage, c.stored) << c.message;
  }
  // Five reports of 2 errors still give 2: the count is overwritten, not summed.
  EXPECT_EQ(engine.errorCount, 2);
  EXPECT_EQ(engine.errorCode, 7);
  EXPECT_EQ(engine.firstDiagnosticType, 3);
  EXPECT_EQ(engine.errorLocation, L"L12");
  // Null location and message are allowed. They clear the earlier texts to empty and do not leave
  // them standing.
  engine.reportModelError(1, 0, 7, 0, nullptr, nullptr);
  EXPECT_EQ(engine.errorLocation, L"");
  EXPECT_EQ(engine.errorMessage, L"");
}

TEST(StageRegistry, AMillionDigitTagIsRemovedWithoutDeepRecursion) {
  IModeler engine;
  // A matcher that recursed once per character would exhaust the stack on a tag this long. The
  // spaces from both sides of the tag remain, hence the double space expected.
  const std::wstring message = L"a SR" + std::wstring(1000000, L'7') + L" b";
  engine.reportModelError(1, 0, 7, 0, L"", message.c_str());
  EXPECT_EQ(engine.errorMessage, L"a  b");
}

}  // namespace
}  // namespace DAG::Kelvo
