/*
 * Checks the queries over the graph of stages: order, terminal stages, successors, predecessors
 * and pipelines. A scripted reader registers stages with their parents when the engine first needs
 * the model, and later queries reuse that parse, which the parse counts confirm. The order is a
 * depth-first search read backwards, so the expected lists follow from stage names and edges, not
 * from the order of registration. The remaining tests cover refused names, cycles, unknown
 * parents, a model with one unnamed stage, a rejected model and a very long chain.
 */
#include "ScriptedEngine.h"
#include "dagkelvo/engine/WorkflowExceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace DAG::Kelvo {
namespace {

using test::ScriptedEngine;
using test::stageWithParents;
using test::thrownText;

// Most tests also assert getName separately, so the name is checked whether or not list equality
// takes it into account.
Vexaro::StringVector graphList(const wchar_t* name, std::vector<Vexaro::WString> items) {
  Vexaro::StringVector list(std::move(items));
  list.setName(name);
  return list;
}

// A; B and C with parent A (A's results bound by both).
void scriptFork(ScriptedEngine& scripted) {
  scripted.reader.stage(stageWithParents(L"A", {}, {L"x"}))
      .stage(stageWithParents(L"B", {L"A"}))
      .stage(stageWithParents(L"C", {L"A"}));
}

TEST(StageGraph, AForkOrdersDepthFirstFromTheSmallestName) {
  ScriptedEngine scripted;
  scriptFork(scripted);
  IModeler& engine = scripted.engine;
  // The search from A finishes B, then C, then A; read backwards that is A, C, B. Swapping the
  // siblings would still respect the edges, but the result is pinned to this one.
  EXPECT_EQ(engine.getOrderedStages(true), graphList(L"Ordered Stages", {L"A", L"C", L"B"}));
  EXPECT_EQ(engine.getOrderedStages(true).getName(), L"Ordered Stages");
  EXPECT_EQ(engine.getStages(true), graphList(L"Stages", {L"A", L"B", L"C"}));
  EXPECT_EQ(engine.getStages(true).getName(), L"Stages");
  EXPECT_EQ(engine.getTerminalStages(true), graphList(L"Terminal Stages", {L"B", L"C"}));
  EXPECT_EQ(engine.getTerminalStages(true).getName(), L"Terminal Stages");
  EXPECT_EQ(engine.getSuccessors(L"A", true), graphList(L"Successors", {L"B", L"C"}));
  EXPECT_EQ(engine.getSuccessors(L"A", true).getName(), L"Successors");
  EXPECT_EQ(engine.getPredecessors(L"B", true), graphList(L"Predecessors", {L"A"}));
  EXPECT_EQ(engine.getPredecessors(L"B", true).getName(), L"Predecessors");
  // A pipeline holds the ancestors followed by the stage itself, so the sibling C is left out.
  const auto pipeline = engine.getPipeline(L"B", false, true);
  EXPECT_EQ(pipeline, graphList(L"Pipeline", {L"A", L"B"}));
  EXPECT_EQ(pipeline.getName(), L"Pipeline");
  EXPECT_TRUE(engine.isTerminal(L"C", true));
  EXPECT_FALSE(engine.isTerminal(L"A", true));
  // The empty name is not terminal in a flow of named stages; the standalone model below gives the
  // opposite answer.
  EXPECT_FALSE(engine.isTerminal(L"", true));
  EXPECT_FALSE(engine.isStandalone(true));
  // The many queries above share one parse.
  EXPECT_EQ(scripted.reader.parses(), 1);
}

TEST(StageGraph, IndependentStagesAndLongerChainsFollowTheSearchOrder) {
  // Edges D->A, D->B, A->C (added in ascending order of the child): the
  // search from A finishes C, A; from B finishes B; from D finishes D.
  ScriptedEngine scripted;
  // The stages are scripted out of name order, so a result that merely echoed the registration
  // would not match.
  scripted.reader.stage(stageWithParents(L"C", {L"A"}))
      .stage(stageWithParents(L"B", {L"D"}))
      .stage(stageWithParents(L"A", {L"D"}))
      .stage(stageWithParents(L"E"))
      .stage(stageWithParents(L"D"));
  // The finishing sequence is C, A, B, D and then the isolated E, and the expected list is that
  // sequence reversed.
  EXPECT_EQ(scripted.engine.getOrderedStages(true),
            graphList(L"Ordered Stages", {L"E", L"D", L"B", L"A", L"C"}));
}

TEST(StageGraph, SuccessorsFollowTheFirstRecordOfANameOnceEach) {
  // B twice (the first record names A twice, the second C); D after A.
  ScriptedEngine scripted;
  scripted.reader.stage(stageWithParents(L"A"))
      .stage(stageWithParents(L"C"))
      .stage(stageWithParents(L"B", {L"A", L"A"}))
      .stage(stageWithParents(L"B", {L"C"}))
      .stage(stageWithParents(L"D", {L"A"}));
  // The list is not reduced to distinct names: B appears twice. The parent C in B's second record
  // has no effect, which is why C has no successors below.
  EXPECT_EQ(scripted.engine.getSuccessors(L"A", true),
            graphList(L"Successors", {L"B", L"B", L"D"}));
  EXPECT_TRUE(scripted.engine.getSuccessors(L"C", true).empty());
  EXPECT_TRUE(scripted.engine.getSuccessors(L"D", true).empty());
  // A stage registered later is seen by the next query.
  scripted.engine.addStage(L"E", L"", L"calculation", {L"D"}, {}, {}, {}, {}, {}, 0, 0, 0);
  EXPECT_EQ(scripted.engine.getSuccessors(L"D", true), graphList(L"Successors", {L"E"}));
}

TEST(StageGraph, UnknownNamesAndEmptyNamesAreRefused) {
  ScriptedEngine scripted;
  scriptFork(scripted);
  IModeler& engine = scripted.engine;
  // Stage names are case-sensitive: B exists, b does not.
  EXPECT_EQ(thrownText<NoSuchStage>([&] { engine.getPipeline(L"b", false, true); }),
            "Stage 'b' does not exist.");
  EXPECT_EQ(thrownText<NoSuchStage>([&] { engine.getSuccessors(L"Z", true); }),
            "Stage 'Z' does not exist.");
  EXPECT_EQ(thrownText<NoSuchStage>([&] { engine.getPredecessors(L"Z", true); }),
            "Stage 'Z' does not exist.");
  EXPECT_THROW(engine.getPipeline(L"", false, true), EmptyStage);
  EXPECT_THROW(engine.getSuccessors(L"", true), EmptyStage);
  EXPECT_THROW(engine.getPredecessors(L"", true), EmptyStage);
  // Refusing a name does not make the engine read the model again.
  EXPECT_EQ(scripted.reader.parses(), 1);
}

TEST(StageGraph, ACycleOrAnUnknownParentFailsTheOrderAndIsTriedAgain) {
  ScriptedEngine cyclic;
  cyclic.reader.stage(stageWithParents(L"A", {L"B"})).stage(stageWithParents(L"B", {L"A"}));
  // The second attempt shows that a failure is not remembered as a finished order; a cached empty
  // list would be returned without an exception. The check on orderedStages guards the same rule
  // from the inside.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(thrownText<std::invalid_argument>([&] { cyclic.engine.getOrderedStages(true); }),
              "The graph must be a DAG.");
    EXPECT_TRUE(cyclic.engine.orderedStages.empty());
  }
  // The reader stops the pipeline at the cycle; the engine does not pass
  // on a pipeline that misses the stage itself.
  EXPECT_EQ(
      thrownText<std::invalid_argument>([&] { cyclic.engine.getPipeline(L"A", false, true); }),
      "The graph must be a DAG.");

  ScriptedEngine own;
  // A stage that is its own parent is the shortest possible cycle.
  own.reader.stage(stageWithParents(L"A", {L"A"}));
  EXPECT_THROW(own.engine.getOrderedStages(true), std::invalid_argument);

  ScriptedEngine unknown;
  unknown.reader.stage(stageWithParents(L"A", {L"X"}));
  // A parent that was never registered surfaces as out_of_range from a key lookup, not as
  // NoSuchStage, and does so again on the second try.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(thrownText<std::out_of_range>([&] { unknown.engine.getOrderedStages(true); }),
              "invalid map<K, T> key");
  }
}

TEST(StageGraph, AStandaloneModelHasEmptyNamedListsAndATerminalUnnamedStage) {
  ScriptedEngine scripted;
  // A single stage with an empty name is what makes the model standalone.
  scripted.reader.stage(stageWithParents(L""));
  IModeler& engine = scripted.engine;
  EXPECT_TRUE(engine.isStandalone(true));
  const auto ordered = engine.getOrderedStages(true);
  EXPECT_TRUE(ordered.empty());
  EXPECT_EQ(ordered.getName(), L"Ordered Stages");
  EXPECT_EQ(engine.getTerminalStages(true).getName(), L"Terminal Stages");
  EXPECT_TRUE(engine.isTerminal(L"", true));
  // The pipeline does contain the unnamed stage, although the ordered list above is empty.
  EXPECT_EQ(engine.getPipeline(L"", true, true), graphList(L"Pipeline", {L""}));
  const auto succeeded = engine.getSucceededStages();
  EXPECT_TRUE(succeeded.empty());
  EXPECT_EQ(succeeded.getName(), L"Succeeded Stages");
}

TEST(StageGraph, SucceededStagesComeFromTheMetricsTable) {
  IModeler engine;
  // The metrics are filled in directly, without a reader or a solve, because the answer comes from
  // this table alone. B has an entry but did not succeed, so having an entry is not enough.
  engine.stageMetrics[L"A"].succeeded = true;
  engine.stageMetrics[L"B"].succeeded = false;
  EXPECT_EQ(engine.getSucceededStages(), graphList(L"", {L"A"}));
}

TEST(StageGraph, ARejectedModelFailsEveryListQueryWithTheSyntaxError) {
  ScriptedEngine scripted;
  scripted.reader.rejectWith(L"", L"Bad text");
  IModeler& engine = scripted.engine;
  // Seven different queries run against the same engine. The first one triggers the parse that
  // fails, and the later ones have to report the same error from what was kept, hence the single
  // parse counted at the end.
  const std::function<void()> queries[] = {
      [&] { engine.getStages(true); },
      [&] { engine.getOrderedStages(true); },
      [&] { engine.getTerminalStages(true); },
      [&] { engine.isStandalone(true); },
      [&] { engine.getPipeline(L"A", false, true); },
      [&] { engine.getSuccessors(L"A", true); },
      [&] { engine.getPredecessors(L"A", true); },
  };
  for (const auto& query : queries) {
    EXPECT_EQ(thrownText<Exception>(query), "Syntax error. Bad text");
  }
  EXPECT_EQ(scripted.reader.parses(), 1);
}

TEST(StageGraph, AHundredThousandChainedStagesOrderWithoutDeepRecursion) {
  // With recursion per stage, a chain this long would need about 100000 nested calls and could
  // exhaust the stack.
  constexpr int kChain = 100000;
  ScriptedEngine scripted;
  // The stages are added straight through the interface while the model is read. S0 has no parent
  // and every later stage names the one before it, so only one order is valid.
  scripted.reader.call([](IDAGApi& api) {
    for (int i = 0; i < kChain; ++i) {
      IDAGApi::TextList parents;
      if (i > 0) parents.push_back(L"S" + std::to_wstring(i - 1));
      api.addStage(L"S" + std::to_wstring(i), L"", L"calculation", parents, {}, {}, {}, {}, {}, 0,
                   0, 0);
    }
  });
  const auto ordered = scripted.engine.getOrderedStages(true);
  // A fatal assertion, because the lines below index into the list.
  ASSERT_EQ(ordered.size(), static_cast<std::size_t>(kChain));
  // Checks a sample, S0, S9973 and so on up to S99730; the last stage, S99999, is not on that step
  // and is checked by itself.
  for (int i = 0; i < kChain; i += 9973) EXPECT_EQ(ordered[i], L"S" + std::to_wstring(i));
  EXPECT_EQ(ordered[kChain - 1], L"S" + std::to_wstring(kChain - 1));
}

}  // namespace
}  // namespace DAG::Kelvo
