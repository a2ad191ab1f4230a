// Every kind of model document the library writes reads back for scoring:
// fitted, written, read by a scorer and scored, it answers as the fitted
// model does. The supervised kinds are all here; the cluster models, the
// forecasters and the other transformations have their tables in
// UnsupervisedScorersTest and ScoringTest.
#include "platform/vexarosdk/Scoring/UnsupervisedScorers.h"

#include "VexaroTestFrames.h"
#include "platform/vexarosdk/Bagging.h"
#include "platform/vexarosdk/BigData.h"
#include "platform/vexarosdk/Binning.h"
#include "platform/vexarosdk/Boosting.h"
#include "platform/vexarosdk/CanonicalVariate.h"
#include "platform/vexarosdk/CategoryReduction.h"
#include "platform/vexarosdk/Classification/DiscriminantAnalysis.h"
#include "platform/vexarosdk/Classification/FeatureSelection.h"
#include "platform/vexarosdk/Classification/KNearestNeighbors.h"
#include "platform/vexarosdk/Classification/LogisticModel.h"
#include "platform/vexarosdk/Classification/NaiveBayes.h"
#include "platform/vexarosdk/DecisionTree.h"
#include "platform/vexarosdk/FindBestModel.h"
#include "platform/vexarosdk/NeuralNetwork.h"
#include "platform/vexarosdk/Partitioner.h"
#include "platform/vexarosdk/RandomTrees.h"
#include "platform/vexarosdk/Regression/KNearestNeighbors.h"
#include "platform/vexarosdk/Regression/LinearModel.h"
#include "platform/vexarosdk/Sampling.h"
#include "platform/vexarosdk/Scaler.h"
#include "platform/vexarosdk/Scoring/FittedModel.h"
#include "platform/vexarosdk/Scoring/Predictor.h"
#include "platform/vexarosdk/Scoring/SupervisedModelReader.h"
#include "platform/vexarosdk/SyntheticDataGenerator.h"

#include <cmath>
#include <functional>

namespace {

using namespace Vexaro;

// Two noisy groups in the plane, the "hi" ones up and right.
DataFrame plane() {
  return vexaro_test::numbers(
      {{L"a", {0.2, 1.1, 0.7, 1.9, 2.4, 0.5, 5.2, 6.8, 5.9, 7.3, 4.8, 6.1}},
       {L"b", {0.9, 0.1, 1.6, 1.2, 2.8, 2.2, 6.1, 5.4, 7.2, 6.6, 4.9, 3.8}}});
}
// Row 4, at (2.4, 2.8), is "hi", and the "lo" of row 10, at (4.8, 4.9), lies among the "hi"
// points. No straight line parts the classes, which logistic regression needs: it refuses
// separated data. Keep this overlap when changing the points.
DataFrame planeLabels() {
  return vexaro_test::texts(L"label", {L"lo", L"lo", L"lo", L"lo", L"hi", L"lo", L"hi", L"hi",
                                       L"hi", L"hi", L"lo", L"hi"});
}
// One target per row of plane, used by the regressors in place of the labels.
DataFrame planeTargets() {
  return vexaro_test::numbers(
      {{L"t", {1.0, 1.4, 2.1, 2.9, 4.2, 2.5, 9.8, 11.6, 12.4, 13.1, 8.2, 9.5}}});
}
// No query repeats a training row, so the neighbour models are not scored at distance zero.
DataFrame planeQueries() {
  return vexaro_test::numbers({{L"a", {0.3, 6.6, 3.1, 4.2, 2.0, 7.9, 1.5}},
                               {L"b", {0.4, 5.9, 3.0, 2.5, 4.4, 7.7, 1.2}}});
}

struct SupervisedCase {
  const char* kind;
  // A function, not a fitted model, so each model is fitted only when the loop reaches its case.
  // The functions refer to local estimators of the test and must not outlive it.
  std::function<std::shared_ptr<Supervised::Modelable>()> fit;
  // Kept per case because naive Bayes is fitted on other columns than the plane's.
  DataFrame queries;
  // XGBoost scores in single precision, PMML in double.
  double pmmlTolerance = 1e-9;
};

// Hides the two validation frames, which stay empty for all the models here.
std::shared_ptr<Supervised::Modelable> fitted(const Supervised::Estimatable& estimator,
                                              const DataFrame& X, const DataFrame& Y) {
  return estimator.fit(X, DataFrame(), Y, DataFrame());
}

// A scorer of the model's kind, loaded from the document.
template <typename Load>
std::unique_ptr<Scoring::SupervisedScorer> loadedScorer(bool classifier, Load load) {
  std::unique_ptr<Scoring::SupervisedScorer> scorer;
  // The kind must be chosen before loading, since Classifier and Predictor are separate types.
  // Callers rely on it: with classifier set they may cast the result to Scoring::Classifier.
  if (classifier)
    scorer = std::make_unique<Scoring::Classifier>();
  else
    scorer = std::make_unique<Scoring::Predictor>();
  load(*scorer);
  return scorer;
}

// Labels must match exactly. Numbers may differ by a tolerance that grows with the value: with
// 1e-9 and an expected 12.0 the limit is 1e-9 * 13 = 1.3e-8. The 1 keeps the limit above zero for
// values near zero.
void expectSamePredictions(const DataFrame& scored, const DataFrame& expected, bool classifier,
                           double tolerance) {
  // A failed assertion leaves only this helper; the calling test goes on with its next check.
  ASSERT_EQ(scored.getNumRows(), expected.getNumRows());
  for (std::size_t row = 0; row < expected.getNumRows(); ++row) {
    if (classifier) {
      EXPECT_EQ(scored(row, 0).toString(), expected(row, 0).toString()) << row;
    } else {
      const double value = expected(row, 0).toDouble();
      EXPECT_NEAR(scored(row, 0).toDouble(), value, tolerance * (1 + std::abs(value))) << row;
    }
  }
}

// Takes each model through three readings: its JSON, its PMML, and the JSON written by the model
// read from PMML. Each must predict as the fitted model does, so the expected values need no
// table; what is checked is agreement, not the quality of the fit.
TEST(ModelDocumentsTest, EverySupervisedModelScoresFromItsJsonAndPmml) {
  const DataFrame X = plane();
  const DataFrame labels = planeLabels();
  const DataFrame targets = planeTargets();
  // Binds the plane and its labels, so that a case names just its estimator; regressor does the
  // same with the targets.
  const auto classifier = [&](const Supervised::Estimatable& estimator) {
    return fitted(estimator, X, labels);
  };
  const auto regressor = [&](const Supervised::Estimatable& estimator) {
    return fitted(estimator, X, targets);
  };
  Classification::KNearestNeighbors::Estimator classNeighbours;
  classNeighbours.setNumNeighbors(3);
  Regression::KNearestNeighbors::Estimator numberNeighbours;
  numberNeighbours.setNumNeighbors(2);
  Classification::DiscriminantAnalysis::Estimator quadratic;
  quadratic.setQuadratic(true);
  // The estimators that need settings are set up here and outlive the loop, because the cases
  // below hold them by reference. Few learners and epochs suffice, as the test does not depend on
  // a good fit.
  Classification::Boosting::Estimator boostedClasses;
  boostedClasses.fromKelvoString(L"{\"numWeakLearners\": 5}");
  Regression::Boosting::Estimator boostedNumbers;
  boostedNumbers.fromKelvoString(L"{\"numWeakLearners\": 5}");
  Classification::Boosting::Estimator boostedNeighbourClasses;
  // Boosting over another learner: the document then has to hold nearest-neighbour models as its
  // members, not trees.
  boostedNeighbourClasses.setBaseEstimator(classNeighbours).setNumWeakLearners(3);
  Regression::Boosting::Estimator boostedNeighbourNumbers;
  boostedNeighbourNumbers.setBaseEstimator(numberNeighbours).setNumWeakLearners(3);
  Classification::NeuralNetwork::Estimator classNetwork;
  classNetwork.fromKelvoString(
      L"{\"numNeurons\": [4], \"numEpochs\": 30, \"outputLayerActivation\": 6}");
  Regression::NeuralNetwork::Estimator numberNetwork;
  numberNetwork.fromKelvoString(
      L"{\"numNeurons\": [3, 2], \"numEpochs\": 30, \"hiddenLayerActivation\": 4}");
  Classification::NaiveBayes::Estimator bayes;
  bayes.fromKelvoString(L"{\"smoothingAlpha\": 0.5}");
  // Labels are passed as a frame, while played gives a single column.
  DataFrame playedFrame;
  playedFrame.append(vexaro_test::played());

  // The same kind may stand here twice, once as a classifier and once as a regressor; the trace in
  // the loop adds which one it is. Only the boosted trees for numbers loosen the PMML tolerance,
  // to 1e-5.
  const SupervisedCase cases[] = {
      {"decision tree", [&] { return classifier(Classification::DecisionTree::Estimator()); },
       planeQueries()},
      {"random trees", [&] { return classifier(Classification::RandomTrees::Estimator()); },
       planeQueries()},
      {"bagging", [&] { return classifier(Classification::Bagging::Estimator()); }, planeQueries()},
      {"boosted trees", [&] { return classifier(boostedClasses); }, planeQueries()},
      {"boosted neighbours", [&] { return classifier(boostedNeighbourClasses); }, planeQueries()},
      {"nearest neighbours", [&] { return classifier(classNeighbours); }, planeQueries()},
      {"linear discriminant",
       [&] { return classifier(Classification::DiscriminantAnalysis::Estimator()); },
       planeQueries()},
      {"quadratic discriminant", [&] { return classifier(quadratic); }, planeQueries()},
      {"logistic regression",
       [&] { return classifier(Classification::LogisticModel::Estimator()); }, planeQueries()},
      {"naive Bayes", [&] { return fitted(bayes, vexaro_test::weather(), playedFrame); },
       vexaro_test::weather()},
      {"neural network", [&] { return classifier(classNetwork); }, planeQueries()},
      {"best model", [&] { return classifier(Classification::FindBestModel::Estimator()); },
       planeQueries()},
      {"linear regression", [&] { return regressor(Regression::LinearModel::Estimator()); },
       planeQueries()},
      {"nearest neighbours", [&] { return regressor(numberNeighbours); }, planeQueries()},
      {"decision tree", [&] { return regressor(Regression::DecisionTree::Estimator()); },
       planeQueries()},
      {"random trees", [&] { return regressor(Regression::RandomTrees::Estimator()); },
       planeQueries()},
      {"bagging", [&] { return regressor(Regression::Bagging::Estimator()); }, planeQueries()},
      {"boosted trees", [&] { return regressor(boostedNumbers); }, planeQueries(), 1e-5},
      {"boosted neighbours", [&] { return regressor(boostedNeighbourNumbers); }, planeQueries()},
      {"neural network", [&] { return regressor(numberNetwork); }, planeQueries()},
      {"best model", [&] { return regressor(Regression::FindBestModel::Estimator()); },
       planeQueries()},
  };
  for (const SupervisedCase& test : cases) {
    const std::shared_ptr<Supervised::Modelable> model = test.fit();
    // Asked of the model itself, so a case need not state its kind, and the scorer and comparison
    // follow from it.
    const bool isClassifier = model->isClassifier();
    SCOPED_TRACE(std::string(test.kind) + (isClassifier ? " classifier" : " regressor"));
    // Computed once from the fitted model; each scorer below is compared with this frame.
    const DataFrame expected = model->predict(test.queries);

    const WString json = model->toJSON();
    const auto fromJson =
        loadedScorer(isClassifier, [&](Scoring::SupervisedScorer& s) { s.fromJSONString(json); });
    expectSamePredictions(fromJson->predict(test.queries), expected, isClassifier, 1e-12);
    if (isClassifier) {
      const DataFrame own = model->posteriorProbabilities(test.queries);
      // The cast holds because loadedScorer built a Classifier for this case. Comparing
      // probabilities catches small differences that equal labels would hide.
      const DataFrame read =
          static_cast<const Scoring::Classifier&>(*fromJson).posteriorProbability(test.queries);
      // The columns are the classes, so their order must survive the document as well; the loops
      // below compare them by position.
      ASSERT_EQ(read.getColNames(), own.getColNames());
      for (std::size_t col = 0; col < own.getNumCols(); ++col)
        for (std::size_t row = 0; row < own.getNumRows(); ++row)
          EXPECT_NEAR(read(row, col).toDouble(), own(row, col).toDouble(), 1e-12);
    }

    const WString pmml = model->toPMML();
    // The recognisers get the document's text here. Both are asked, so a document claimed by both
    // kinds, or by neither, fails.
    EXPECT_EQ(PMML::Importable::isClassifier(pmml), isClassifier);
    EXPECT_EQ(PMML::Importable::isRegressor(pmml), !isClassifier);
    const auto fromPmml =
        loadedScorer(isClassifier, [&](Scoring::SupervisedScorer& s) { s.fromPMMLString(pmml); });
    expectSamePredictions(fromPmml->predict(test.queries), expected, isClassifier,
                          test.pmmlTolerance);
    // Read from PMML, the model writes a JSON document that reads back too.
    const WString again = supervisedModelFromPMML(pmml)->toJSON();
    const auto fromAgain =
        loadedScorer(isClassifier, [&](Scoring::SupervisedScorer& s) { s.fromJSONString(again); });
    // Uses the PMML tolerance although the document is JSON, because the numbers have already
    // passed through PMML.
    expectSamePredictions(fromAgain->predict(test.queries), expected, isClassifier,
                          test.pmmlTolerance);
  }
}

// With no tolerance the elements are compared as text, which suits mixed frames and also tells an
// integer from a fraction. With a tolerance each element is read as a number, so the frames must
// then be numeric throughout.
void expectSameFrames(const DataFrame& actual, const DataFrame& expected, double tolerance = 0.0) {
  ASSERT_EQ(actual.getColNames(), expected.getColNames());
  ASSERT_EQ(actual.getNumRows(), expected.getNumRows());
  for (std::size_t col = 0; col < expected.getNumCols(); ++col) {
    for (std::size_t row = 0; row < expected.getNumRows(); ++row) {
      if (tolerance > 0.0) {
        EXPECT_NEAR(actual(row, col).toDouble(), expected(row, col).toDouble(), tolerance)
            << row << ", " << col;
      } else {
        EXPECT_EQ(actual(row, col).toString(), expected(row, col).toString()) << row << ", " << col;
      }
    }
  }
}

// The first character picks the format: a brace means JSON, anything else is read as PMML. The
// recogniser's check does not stop the load, so when a test expects a broken document to throw,
// that document must still be recognised as a transformer; otherwise the test fails on that check.
Scoring::Transformer transformerOf(const WString& document) {
  Scoring::Transformer transformer;
  if (document[0] == L'{') {
    EXPECT_TRUE(JSONModel::Importable::isTransformer(document));
    transformer.fromJSONString(document);
  } else {
    EXPECT_TRUE(PMML::Importable::isTransformer(document));
    transformer.fromPMMLString(document);
  }
  return transformer;
}

// The transformations that the tables of UnsupervisedScorersTest leave
// out.
TEST(ModelDocumentsTest, EveryOtherTransformationScoresFromItsJson) {
  DataFrame mixed = plane();
  // Four categories with unequal counts: u six times, v three times, w twice and x once, which
  // gives the reduction to two something to merge.
  mixed.append(DataFrameColumn(L"c", StringVector({L"u", L"v", L"u", L"w", L"v", L"u", L"x", L"u",
                                                   L"v", L"u", L"w", L"u"})));
  const DataFrameColumn labels = planeLabels()(Util::all, std::size_t{0});
  CategoryReduction::Estimator reduction;
  reduction.setNumCategories(L"c", 2);
  Sampling::SimpleRandomSampler sampler;
  // The samplers and the generator draw at random. With a fixed seed that the document carries,
  // the fitted object and its copy can draw the same rows.
  sampler.setSampleSize(5).setSeed(11);
  Classification::FeatureSelection::Estimator wrapping;
  BigData::Summarizer summarizer;
  SyntheticDataGenerator generator;
  generator.setSampleSize(6).setRandomSeed(3).setCopula(SyntheticDataGeneration::ClaytonCopula,
                                                        true);
  // Must come before the generator is copied into the cases, since the document holds what fit has
  // learned.
  generator.fit(plane());
  Sampling::StratifiedSampler stratified;
  stratified.setStrata(labels)
      .setStratificationMethod(Sampling::EqualStrata)
      .setStratumSampleSize(2)
      .setSeed(4);
  Oversampling::Partitioner oversampling;
  oversampling.setTarget(labels).setTestRatioFromValidation(0.5).setSeed(8);
  // Each entry is a copy held as a Transformable, so fitted models and plain samplers share one
  // loop. The generator gets an empty frame because it draws rows from what it learned, not from
  // its input.
  const std::pair<std::shared_ptr<Transformable>, DataFrame> cases[] = {
      {std::make_shared<Sampling::StratifiedSampler>(stratified), mixed},
      {std::make_shared<Oversampling::Partitioner>(oversampling), mixed},
      {std::make_shared<CategoryReduction::Model>(reduction.fit(mixed)), mixed},
      {std::make_shared<CanonicalVariate::Model>(
           CanonicalVariate::Estimator().fit(plane(), labels)),
       plane()},
      {std::make_shared<Sampling::SimpleRandomSampler>(sampler), mixed},
      {std::make_shared<Classification::FeatureSelection::Model>(wrapping.fit(plane(), labels)),
       plane()},
      {std::make_shared<BigData::Summarizer>(summarizer), mixed},
      {std::make_shared<SyntheticDataGenerator>(generator), DataFrame()},
  };
  for (const auto& [model, data] : cases) {
    const WString document = model->toJSON();
    SCOPED_TRACE(toUtf8(document.substr(0, 80)));
    // The original transforms here too, so a sampler must give the same draw for the same seed on
    // each call. Equality is exact, as no tolerance is given.
    expectSameFrames(transformerOf(document).transform(data), model->transform(data));
  }
}

// The bins' values (numbers, middles, ranks) and intervals come back from
// either document; PMML holds the numeric columns only.
TEST(ModelDocumentsTest, BinsKeepTheirValuesInJsonAndPmml) {
  DataFrame data = plane();
  data.append(DataFrameColumn(L"c", StringVector(12, L"u")));
  data.append(
      DataFrameColumn(L"d", Vector(std::vector<double>{3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8})));
  Binning::Estimator estimator;
  // Gives b another binning method and d another interval setting than the default, so the
  // document has to keep these choices per column.
  estimator.fromKelvoString(
      L"{\"numBins\": 4, \"methodOf\": {\"b\": 1}, \"intervalOf\": {\"d\": 1}}");
  Binning::Model bins = estimator.fit(data);
  bins.setBinValueOption(L"a", Binning::BinMidValue);
  // The columns now differ in the value they return: a gives the middle of its bin, b a rank, and
  // d keeps its bin number.
  bins.setBinValueOption(L"b", Binning::BinRankValue).setRank(L"b", {0.1, 0.3});
  // Column a runs from 0.2 to 7.3 in the data, so its queries lie below the range, on its lower
  // end, inside, on its upper end and above. The other columns also reach their limits, where a
  // wrong open or closed interval would show.
  const DataFrame queries = vexaro_test::numbers({{L"a", {-1, 0.2, 3.7, 7.3, 9}},
                                                  {L"b", {0, 2.2, 3.8, 7.2, 8}},
                                                  {L"d", {0, 1, 3, 5.5, 9}}});
  DataFrame mixedQueries = queries;
  // The text v was not in the fitted data, which holds only u; it must pass through unchanged.
  mixedQueries.append(DataFrameColumn(L"c", StringVector(5, L"v")));

  expectSameFrames(transformerOf(bins.toJSON()).transform(mixedQueries),
                   bins.transform(mixedQueries));
  // The PMML passes the text column through, as transform does.
  const Scoring::Transformer fromPmml = transformerOf(bins.toPMML());
  EXPECT_EQ(fromPmml.getColNames(), (StringVector{L"a", L"b", L"c", L"d"}));
  const DataFrame expected = bins.transform(mixedQueries);
  const DataFrame scored = fromPmml.transform(mixedQueries);
  ASSERT_EQ(scored.getColNames(), expected.getColNames());
  // The columns are compared one at a time, because the tolerance needs numbers and c holds text.
  for (const wchar_t* name : {L"a", L"b", L"d"}) {
    DataFrame binnedColumn, expectedColumn;
    binnedColumn.append(scored(Util::all, WString(name)));
    expectedColumn.append(expected(Util::all, WString(name)));
    expectSameFrames(binnedColumn, expectedColumn, 1e-12);
  }
  EXPECT_EQ(scored(Util::all, WString(L"c")).toStringVector(), StringVector(5, L"v"));
  // Compared as text, since the numeric comparison above would not notice an integer that came
  // back as a fraction.
  EXPECT_EQ(scored(1, 3).toString(), expected(1, 3).toString()) << "bin numbers stay integers";

  // Bins whose values follow no rule, or that leave a gap, are refused.
  WString pmml = bins.toPMML();
  // 0.4 is 0.1 + 0.3, the two rank numbers given to b above; a change there must be carried over
  // to this search.
  const std::size_t rank = pmml.find(L"binValue=\"0.4");
  ASSERT_NE(rank, WString::npos);
  WString irregular = pmml;
  // The 13 characters replaced are exactly the text searched for, so 0.4 becomes 0.45 and the
  // ranks are no longer evenly spaced.
  irregular.replace(rank, 13, L"binValue=\"0.45");
  EXPECT_THROW(transformerOf(irregular), Exception);
  const std::size_t margin = pmml.find(L"rightMargin=\"");
  ASSERT_NE(margin, WString::npos);
  WString gap = pmml;
  // Keeps the digits of the margin and puts -5 before them, so a right margin of 1.975 would
  // become -51.975 and no longer meet the left margin of the next bin.
  gap.replace(margin, 13, L"rightMargin=\"-5");
  EXPECT_THROW(transformerOf(gap), Exception);
}

// A text with one part replaced; the part must be there.
WString replaced(WString text, const WString& from, const WString& to) {
  // Changes the first occurrence only. The check is an expectation, since an assertion cannot be
  // used in a function that returns a value; when the part is absent the text comes back
  // unchanged.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, WString::npos) << toUtf8(from);
  if (at != WString::npos) text.replace(at, from.size(), to);
  return text;
}

// A scaler's PMML is its rescalings alone; they read back for either
// method.
TEST(ModelDocumentsTest, RescalingsScoreFromTheirPmml) {
  // Most values lie outside the fitted ranges: a rescaling is linear and must carry on beyond them
  // without clipping.
  const DataFrame queries =
      vexaro_test::numbers({{L"a", {-3, 0.2, 5.5, 40}}, {L"b", {1e3, 2.2, 0, -7}}});
  for (const wchar_t* method : {L"standardize", L"normalize"}) {
    Scaler::Estimator estimator;
    estimator.fromKelvoString(L"{\"method\": \"" + WString(method) + L"\"}");
    const Scaler::Model scaler = estimator.fit(plane());
    const WString pmml = scaler.toPMML();
    // A document of rescalings alone must not pass for a supervised model.
    EXPECT_FALSE(PMML::Importable::isClassifier(pmml));
    const Scoring::Transformer transformer = transformerOf(pmml);
    EXPECT_EQ(transformer.getColNames(), scaler.getColNames());
    expectSameFrames(transformer.transform(queries), scaler.transform(queries), 1e-12);
  }
  // Renames the entry that states the method. Without it the reader cannot tell which rescaling
  // was meant and has to refuse.
  EXPECT_THROW(transformerOf(replaced(Scaler::Estimator().fit(plane()).toPMML(), L"name=\"method\"",
                                      L"name=\"other\"")),
               Exception);
}

// The record of a document of rescalings or bins alone, which has no model
// element, comes from its derived and dictionary fields.
TEST(ModelDocumentsTest, TransformationPmmlFillsTheFittedModelRecord) {
  DataFrame mixed = plane();
  mixed.append(DataFrameColumn(L"c", StringVector(12, L"u")));
  // The expected names and types include the text column c for the bins, though it is not binned:
  // its entry comes from the dictionary.
  const struct {
    WString pmml;
    const wchar_t* algorithm;
    StringVector names;
    StringVector types;
  } cases[] = {
      {Scaler::Estimator().fit(plane()).toPMML(),
       L"rescaling",
       {L"a", L"b"},
       {L"double", L"double"}},
      {Binning::Estimator().fit(mixed).toPMML(),
       L"binning",
       {L"a", L"b", L"c"},
       {L"double", L"double", L"string"}},
  };
  for (const auto& test : cases) {
    const Scoring::FittedModel record(test.pmml);
    EXPECT_EQ(record.iFormat, L"PMML");
    EXPECT_EQ(record.iType, L"transformation");
    EXPECT_EQ(record.iAlgorithm, test.algorithm);
    EXPECT_EQ(record.iFeatureNames, test.names);
    EXPECT_EQ(record.iFeatureTypes, test.types);
    // A transformation predicts nothing, so the target's name stays empty.
    EXPECT_EQ(record.iTargetName, L"");
  }
  Scoring::FittedModel kept(Scaler::Estimator().fit(plane()).toPMML());
  // The document has a dictionary but no model and no transformation. After the refusal the record
  // must still describe the rescaling it was built from.
  EXPECT_THROW(kept.parse(L"<PMML><DataDictionary/></PMML>"), Exception);
  EXPECT_EQ(kept.iAlgorithm, L"rescaling");
}

TEST(ModelDocumentsTest, DocumentsThatDoNotHoldTogetherAreRefused) {
  Classification::NeuralNetwork::Estimator estimator;
  // The size matters to the replacements below, which look for layers of two neurons; the output
  // layer has two as well, one per class.
  estimator.fromKelvoString(L"{\"numNeurons\": [2], \"numEpochs\": 3}");
  const std::shared_ptr<Supervised::Modelable> network = fitted(estimator, plane(), planeLabels());
  const WString json = network->toJSON();
  const WString pmml = network->toPMML();
  SyntheticDataGenerator generator;
  generator.fit(plane());
  const WString synthetic = generator.toJSON();
  // Each document is well formed but contradicts itself: an extra class, an activation name the
  // reader does not take, a link from a neuron that does not exist, an additional row of
  // coefficients, an unknown copula number and a changed first entry of the copula matrix. The
  // flag tells the network's documents, read by a classifier, from the generator's, read by a
  // transformer.
  const std::pair<WString, bool> broken[] = {
      // An output per class of two, with three classes named.
      {replaced(json, L"\"classes\":[", L"\"classes\":[\"extra\","), true},
      {replaced(pmml, L"numberOfNeurons=\"2\" activationFunction=\"tanh\"",
                L"numberOfNeurons=\"2\" activationFunction=\"threshold\""),
       true},
      {replaced(pmml, L"from=\"0,0\"", L"from=\"9,9\""), true},
      {replaced(synthetic, L"\"coefficients\":[[", L"\"coefficients\":[[1],["), false},
      {replaced(synthetic, L"\"selectedCopula\":3", L"\"selectedCopula\":7"), false},
      {replaced(synthetic, L"\"copulaMatrix\":[[1", L"\"copulaMatrix\":[[2"), false},
  };
  for (const auto& [document, supervised] : broken) {
    SCOPED_TRACE(toUtf8(document.substr(0, 60)));
    // The flag is tested first because both groups contain JSON; the first character then only
    // separates the network's two formats.
    if (!supervised) {
      EXPECT_THROW(transformerOf(document), Exception);
    } else if (document[0] == L'{') {
      EXPECT_THROW(Scoring::Classifier().fromJSONString(document), Exception);
    } else {
      EXPECT_THROW(Scoring::Classifier().fromPMMLString(document), Exception);
    }
  }
}

}  // namespace
