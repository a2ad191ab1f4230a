/*
 * Feeds an engine estimator and action records the way a parser would and checks where they land.
 * Estimators go into one slot per family and also onto a roster that keeps replaced entries, while
 * actions go into a named list with an order of their own. Type and kind words are matched by
 * exact case for the slots and flags, and the section texts arrive as a key, a colon and JSON.
 */
#include <gtest/gtest.h>

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/IEngine.h"
#include "platform/vexarosdk/KelvoWords.h"

#include <cpprest/json.h>

#include <stdexcept>

namespace Vexaro::Kelvo {
namespace {

// The seed and the three texts are the same in each call, so the tests can tell whether they reach
// the stored estimator; only the name and the three words vary.
void deliverEstimator(IEngine& engine, const std::wstring& name, const std::wstring& section,
                      const std::wstring& type, const std::wstring& algorithm) {
  kelvo::EstimatorRecord record;
  record.name = name;
  engine.addEstimator(record, {{L"section", section}, {L"type", type}, {L"algorithm", algorithm}},
                      {{L"seed", 3}}, L"parameters : {}", L"learners : []", L"simulation : {}");
}

// The evaluations text is fixed, so that its arrival can be checked whatever the kind or
// parameters are.
void deliverAction(IEngine& engine, const std::wstring& name, const std::wstring& kind,
                   const std::wstring& parameters) {
  kelvo::ActionRecord record;
  record.name = name;
  engine.addAction(record, {{L"action", kind}}, {}, parameters, {}, L"evaluations : [\"a\"]");
}

TEST(EngineModelSlots, EstimatorsGoToTheSlotOfTheirFamily) {
  IEngine engine;
  deliverEstimator(engine, L"e1", L"estimator", L"classification", L"boosting");
  // Same family as e1, so e2 takes the supervised slot and the engine's algorithm turns from
  // boosting to bagging.
  deliverEstimator(engine, L"e2", L"estimator", L"classification", L"bagging");
  ASSERT_NE(engine.getSupervisedEstimator(), nullptr);
  EXPECT_EQ(engine.getSupervisedEstimator()->name, L"e2");
  EXPECT_EQ(engine.getSupervisedEstimator()->learnersText, L"learners : []");
  EXPECT_EQ(engine.getSupervisedEstimator()->simulationText, L"simulation : {}");
  EXPECT_EQ(engine.getSupervisedEstimator()->numberProperty(L"seed"), 3);
  EXPECT_EQ(engine.algorithm, L"bagging");

  // A weak learner has its own slot: it changes modelType to regression, but its algorithm goes to
  // weakLearnerAlgorithm, leaving e2 and bagging in place.
  deliverEstimator(engine, L"w", L"weakLearner", L"regression", L"decisionTree");
  EXPECT_EQ(engine.getWeakLearner()->name, L"w");
  EXPECT_EQ(engine.getSupervisedEstimator()->name, L"e2");
  EXPECT_EQ(engine.modelType, L"regression");
  EXPECT_EQ(engine.weakLearnerAlgorithm, L"decisionTree");
  EXPECT_EQ(engine.algorithm, L"bagging");

  deliverEstimator(engine, L"t", L"transformer", L"transformation", L"sampling");
  deliverEstimator(engine, L"k", L"estimator", L"clustering", L"kMeans");
  deliverEstimator(engine, L"s", L"estimator", L"timeSeries", L"exponential");
  EXPECT_EQ(engine.getUnsupervisedEstimator()->parametersText, L"parameters : {}");
  EXPECT_EQ(engine.getClusteringEstimator()->name, L"k");
  EXPECT_EQ(engine.getTimeSeriesEstimator()->name, L"s");
  // Only e2 took the place of another entry; every entry stays on the roster.
  EXPECT_EQ(engine.warnings,
            std::vector<std::wstring>{L"estimator 'e2' replaces estimator 'e1': a model keeps one "
                                      L"entry of each family (use one stage per entry)."});
  ASSERT_NE(engine.estimatorEntries.find(L"e1"), nullptr);
  EXPECT_EQ(engine.estimatorEntries.holder(EstimatorSlot::supervised)->name, L"e2");
  EXPECT_EQ(engine.estimatorEntries.holder(EstimatorSlot::weakLearner)->name, L"w");
  // Six deliveries, e1, e2, w, t, k and s, give six entries although e1 no longer holds a slot.
  EXPECT_EQ(engine.estimatorEntries.entries().size(), 6u);

  // The capital letter alone makes the type unknown, which throws instead of falling back to some
  // slot.
  EXPECT_THROW(deliverEstimator(engine, L"x", L"estimator", L"Regression", L"boosting"),
               UnsupportedEstimator);
}

TEST(EngineModelSlots, ActionsTakeTheirScoringFlagAndFitFlagFromExactKinds) {
  struct Case {
    const wchar_t* kind;
    const wchar_t* parameters;
    bool useForScoring;
  };
  // Scoring needs the exact kind predict and a JSON true: the string "true", missing parameters, a
  // capital P and the kind fit all leave the flag false.
  const Case cases[] = {
      {L"predict", L"parameters : {\"useForScoring\": true}", true},
      {L"predict", L"parameters : {\"useForScoring\": \"true\"}", false},
      {L"predict", L"", false},
      {L"Predict", L"parameters : {\"useForScoring\": true}", false},
      {L"fit", L"parameters : {\"useForScoring\": true}", false},
  };
  for (const Case& c : cases) {
    // A new engine for each case, as the same action name is used throughout.
    IEngine engine;
    deliverAction(engine, L"a", c.kind, c.parameters);
    EXPECT_EQ(engine.getAction(L"a")->useForScoring, c.useForScoring) << c.kind << c.parameters;
    EXPECT_EQ(engine.getAction(L"a")->evaluationsText, L"evaluations : [\"a\"]");
  }

  IEngine engine;
  deliverAction(engine, L"p", L"predict", L"");
  // Fit with a capital moves to the front of the order, giving f, p, but does not set hasFit; only
  // the exact word does.
  deliverAction(engine, L"f", L"Fit", L"");
  EXPECT_FALSE(engine.hasFit);
  EXPECT_EQ(engine.getActionOrder(), (std::vector<std::wstring>{L"f", L"p"}));
  deliverAction(engine, L"g", L"fit", L"");
  EXPECT_TRUE(engine.hasFit);

  // Broken JSON and valid JSON that is not an object fail with different exception types, so a
  // caller has to expect both.
  EXPECT_THROW(deliverAction(engine, L"q", L"predict", L"parameters : {\"a\": }"),
               web::json::json_exception);
  EXPECT_THROW(deliverAction(engine, L"q", L"predict", L"parameters : 3"), std::out_of_range);
}

}  // namespace
}  // namespace Vexaro::Kelvo
