/*
 * Checks what an engine reports about its stages: type, neighbours, pipeline, data sources,
 * metrics, evaluations and resource ids. The first two tests script a reader and query the engine
 * that loads from it; the last two fill the fields of a bare IModeler directly. Nothing is solved
 * here, so metrics exist only after a test writes them into stageMetrics.
 */
#include "ScriptedEngine.h"
#include "dagkelvo/engine/WorkflowExceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace DAG::Kelvo {
namespace {

using test::FixedWorkflowClock;
using test::ScriptedEngine;
using test::stageWithParents;
using test::thrownText;

TEST(StageQueries, AStandaloneModelDescribesItsUnnamedStage) {
  ScriptedEngine scripted;
  auto single = stageWithParents(L"");
  single.sectionType = L"simulation";
  single.allResults = {L"profit"};
  single.dataSources = {{L"d", L"csv", L"c", L"s", L"", L"in", L"true"}};
  scripted.reader.stage(single, L"s:m!i");
  IModeler& engine = scripted.engine;
  // The unnamed stage is left out of the list, so the list is empty although getStageInformation
  // can still describe that stage.
  EXPECT_TRUE(engine.getStages(true).empty());
  EXPECT_TRUE(engine.isStandalone(true));
  const StageInfo info = engine.getStageInformation(L"", true, true);
  EXPECT_TRUE(info.isTerminal);
  EXPECT_EQ(info.iType, L"simulation");
  EXPECT_TRUE(info.iPredecessors.empty());
  EXPECT_TRUE(info.iSuccessors.empty());
  EXPECT_EQ(info.iPipeline.size(), 1u);
  EXPECT_EQ(info.iAllResults.getName(), L"Results");
  EXPECT_EQ(info.iAllResults[0], L"profit");
  EXPECT_EQ(info.iResultsForBindings.getName(), L"Results for Bindings");
  EXPECT_EQ(info.iDataSources.getCount(), 1);
  EXPECT_EQ(info.iReusableModel, L"s:m!i");
  EXPECT_EQ(info.reusableModelInfo.iWorkbook, L"m");
  // The second argument decides whether an empty name is acceptable: with true it reaches the
  // unnamed stage, with false it is refused before any lookup matters.
  EXPECT_THROW(engine.getStageInformation(L"", false, true), EmptyStage);

  EXPECT_EQ(thrownText<NoSuchStage>([&] { engine.getModelMetrics(); }), "Stage '' does not exist.");
  // getModelMetrics reads the entry under the empty name. A blank iName in that entry comes back
  // as "standalone".
  engine.stageMetrics[L""].statusCode = 0;
  engine.stageMetrics[L""].iName = L"";
  EXPECT_EQ(engine.getModelMetrics().iName, L"standalone");
  EXPECT_EQ(engine.getModelMetrics().statusCode, 0);
}

TEST(StageQueries, AWorkflowDescribesItsNamedStages) {
  ScriptedEngine scripted;
  auto a = stageWithParents(L"A", {}, {L"x"});
  a.declaredType = L"optimization";
  a.dataSources = {{L"fm", L"fittedModel", L"model-1", L"", L"", L"", L""}};
  scripted.reader.stage(a).stage(stageWithParents(L"B", {L"A"}));
  scripted.reader.call([](IDAGApi& api) {
    api.addInputParameter(L"B", L"", L"", {}, {{L"name", L"rate"}, {L"value", L"A.x"}});
  });
  IModeler& engine = scripted.engine;
  StageInfo a1 = engine.getStageInformation(L"A", false, true);
  EXPECT_EQ(a1.iType, L"optimization");
  EXPECT_FALSE(a1.isTerminal);
  EXPECT_EQ(a1.iSuccessors.size(), 1u);
  EXPECT_EQ(a1.fittedModel.iName, L"fm");
  EXPECT_EQ(a1.fittedModel.iModelName, L"model-1");
  const StageInfo b = engine.getStageInformation(L"B", false, true);
  EXPECT_TRUE(b.isTerminal);
  EXPECT_EQ(b.iPredecessors[0], L"A");
  // B has one parent, so two entries mean the stage itself counts; the lone stage in the test
  // above gives 1 for the same reason.
  EXPECT_EQ(b.iPipeline.size(), 2u);
  ASSERT_EQ(b.iInputParameters.getCount(), 1);
  // The record holds its own copy of the parameter.
  engine.findStage(L"B")->inputParameters[0]->stringProperties[L"value"] = L"changed";
  EXPECT_EQ(b.iInputParameters.getItem(0).getStringProperty(L"value"), L"A.x");

  EXPECT_EQ(thrownText<NoSuchStage>([&] { engine.getStageInformation(L"", true, true); }),
            "Stage '' does not exist.");
  EXPECT_EQ(thrownText<NotAvailableForStandalone>([&] { engine.getModelMetrics(); }),
            "ModelMetrics method is not available for standalone models.");
  // Stage A exists in the workflow, but these three calls look for recorded metrics. Until an
  // entry is stored, they report the stage itself as missing.
  EXPECT_EQ(thrownText<NoSuchStage>([&] { engine.getStageMetrics(L"A"); }),
            "Stage 'A' does not exist.");
  EXPECT_EQ(thrownText<NoSuchStage>([&] { engine.getStatusCode(L"A"); }),
            "Stage 'A' does not exist.");
  EXPECT_EQ(thrownText<NoSuchStage>([&] { engine.getStatusMessage(L"A"); }),
            "Stage 'A' does not exist.");
  EXPECT_EQ(thrownText<UnableToLocateFittedModel>([&] { engine.getFittedModel(L"x"); }),
            "Fitted model 'x' not found.");
  // Unlike getFittedModel, an unknown name here gives empty text and no exception.
  EXPECT_EQ(engine.getFittedResultFile(L"x"), L"");

  engine.stageMetrics[L"A"].statusCode = 7;
  engine.stageMetrics[L"A"].iStatusText = L"Seven";
  EXPECT_EQ(engine.getStatusCode(L"A"), 7);
  EXPECT_EQ(engine.getStatusMessage(L"A"), L"Seven");
  EXPECT_EQ(engine.getStageMetrics(L"A").iStatusText, L"Seven");
}

TEST(StageQueries, EvaluationsListEachKeyWithItsNamesInKeyOrder) {
  IModeler engine;
  EXPECT_EQ(engine.getEvaluations().getName(), L"Evaluations");
  // The names go in as b, then a, so the expected a, b order shows that the result is sorted.
  engine.resultIndex[L"s1"].insert(L"b");
  engine.resultIndex[L"s1"].insert(L"a");
  // Indexing alone creates the key with no names. Such a key is listed bare as "s0", without a
  // dot.
  engine.resultIndex[L"s0"];
  const auto evaluations = engine.getEvaluations();
  ASSERT_EQ(evaluations.size(), 3u);
  EXPECT_EQ(evaluations[0], L"s0");
  EXPECT_EQ(evaluations[1], L"s1.a");
  EXPECT_EQ(evaluations[2], L"s1.b");
}

TEST(StageQueries, StageResourceIdsAreTheSetOnesOrFreshRunIds) {
  // Freezes the time, since a fresh id ends in a timestamp and could not be compared otherwise.
  FixedWorkflowClock clock;
  IModeler engine;
  engine.userID = L"U";
  engine.stageResourceIDs[L"A"] = L"given";
  EXPECT_EQ(engine.getStageResourceID(L"A"), L"given");
  EXPECT_EQ(engine.getStageResourceID(L"B"), L"U+B+2024-05-01-09-30-05-000123");
  // An empty stage name drops its separator too, giving one plus sign and not two.
  EXPECT_EQ(engine.getStageResourceID(L""), L"U+2024-05-01-09-30-05-000123");
}

}  // namespace
}  // namespace DAG::Kelvo
