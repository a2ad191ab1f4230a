/*
 * Checks that a fitted model can be written out as text, read back by a general scorer and still
 * give the results of the model it came from. Most tests follow one path: fit on a small frame,
 * export with toJSON or toPMML, ask the matching Importable check whether it recognises the text,
 * load it into a scorer from the Scoring namespace, then compare the scorer's output with the
 * model's own or with fixed numbers. Steps that draw at random are given a seed, since both sides
 * run separately and must draw alike. The remaining checks feed scorers text of the wrong kind,
 * damaged text or no model at all, and expect an Exception.
 */
#include "platform/vexarosdk/Scoring/UnsupervisedScorers.h"

#include "VexaroTestFrames.h"
#include "platform/vexarosdk/Association.h"
#include "platform/vexarosdk/BigData.h"
#include "platform/vexarosdk/Binning.h"
#include "platform/vexarosdk/Classification/LogisticModel.h"
#include "platform/vexarosdk/Clustering/Hierarchical.h"
#include "platform/vexarosdk/Clustering/KMeans.h"
#include "platform/vexarosdk/Factor.h"
#include "platform/vexarosdk/FeatureSelection.h"
#include "platform/vexarosdk/Imputer.h"
#include "platform/vexarosdk/OneHotEncoder.h"
#include "platform/vexarosdk/Partitioner.h"
#include "platform/vexarosdk/PrincipalComponents.h"
#include "platform/vexarosdk/Regression/FeatureSelection.h"
#include "platform/vexarosdk/Scaler.h"
#include "platform/vexarosdk/Scoring/Predictor.h"
#include "platform/vexarosdk/Smoothing/Smoothing.h"
#include "platform/vexarosdk/Smoothing/TimeSeries.h"
#include "platform/vexarosdk/Summarizer.h"
#include "platform/vexarosdk/TextMining.h"

#include <utility>
#include <cwchar>
#include <filesystem>
#include <fstream>

namespace {

using namespace Vexaro;

// Compares cells by their text, so one loop serves number and string columns alike. The ASSERT
// lines guard the cell loop against indexing frames of different shape. A failed ASSERT returns
// from this helper only, so the calling test goes on to its next case.
void expectSameFrames(const DataFrame& actual, const DataFrame& expected) {
  ASSERT_EQ(actual.getColNames(), expected.getColNames());
  ASSERT_EQ(actual.getNumRows(), expected.getNumRows());
  for (std::size_t col = 0; col < expected.getNumCols(); ++col) {
    for (std::size_t row = 0; row < expected.getNumRows(); ++row) {
      EXPECT_EQ(actual(row, col).toString(), expected(row, col).toString()) << row << ", " << col;
    }
  }
}

// Two algorithms times two formats gives four passes, all held to the same labels and the same
// figures. Both algorithms must therefore split the two groups identically and number the clusters
// the same way.
TEST(UnsupervisedScorersTest, ClusterModelsScoreFromTheirJsonAndPmmlDocuments) {
  Clustering::KMeans::Estimator kmeans;
  Clustering::Hierarchical::Estimator hierarchical;
  const Unsupervised::Clustering::Estimatable* estimators[] = {&kmeans, &hierarchical};
  for (const Unsupervised::Clustering::Estimatable* estimator : estimators) {
    const std::shared_ptr<Unsupervised::Clustering::Clusterable> model =
        estimator->fit(vexaro_test::twoGroups());
    const std::vector<WString> documents{model->toJSON(), model->toPMML()};
    for (const WString& document : documents) {
      // Puts the start of the document into any failure message, which tells the JSON pass from
      // the PMML pass.
      SCOPED_TRACE(toUtf8(document.substr(0, 60)));
      EXPECT_TRUE(JSONModel::Importable::isClusterizer(document) ||
                  PMML::Importable::isClusterizer(document));
      Scoring::Clusterizer clusterizer;
      // The first character picks the reader: a JSON model document is an object and opens with a
      // brace, while XML cannot.
      if (document[0] == L'{')
        clusterizer.fromJSONString(document);
      else
        clusterizer.fromPMMLString(document);
      // Columns are given by name, so the rows scored here are (0.5, 0.5) and (10, 10.5), one for
      // each group. Labels count from 1, not 0.
      const DataFrame clusters =
          clusterizer.predict(vexaro_test::numbers({{L"a", {0.5, 10}}, {L"b", {0.5, 10.5}}}));
      EXPECT_EQ(clusters(0, 0).toInt(), 1);
      EXPECT_EQ(clusters(1, 0).toInt(), 2);
      // The figures come from the imported scorer and not from the fitted model, so the document
      // has to carry enough to compute them. The tolerance of 1e-12 leaves room for rounding only.
      const web::json::value report = vexaro_test::parsedReport(clusterizer.kelvoReportClusterizer(
          vexaro_test::plainExports({L"totalWithinSS", L"silhouette"}), L"score", nullptr,
          vexaro_test::twoGroups()));
      EXPECT_NEAR(report.at("totalWithinSS").as_double(), 8.0 / 3.0, 1e-12);
      EXPECT_NEAR(report.at("silhouette").as_double(), 0.91962222811548511, 1e-12);
    }
  }
}

TEST(UnsupervisedScorersTest, EveryExportedTransformationTransformsAsItWasFitted) {
  DataFrame mixed =
      vexaro_test::numbers({{L"x", {3.5, 1.2, 7.7, 4.4, 9.1}}, {L"y", {1, 3, 2, 5, 4}}});
  // The text column repeats u and v and has w once, which gives the categorical steps both
  // repeated and single levels. The numeric frame below holds the same x and y without this
  // column, for the scaler and the principal components.
  mixed.append(DataFrameColumn(L"c", StringVector({L"u", L"v", L"u", L"w", L"v"})));
  const DataFrame numeric =
      vexaro_test::numbers({{L"x", {3.5, 1.2, 7.7, 4.4, 9.1}}, {L"y", {1, 3, 2, 5, 4}}});
  Partitioner partitioner;
  // The seed must be set before the partitioner is copied into the cases. The scorer and the model
  // each assign the five rows in their own run, and those assignments agree only if the seed
  // travels in the document.
  partitioner.setSeed(99);
  // Six of the entries are fitted models. The summarizer and the partitioner need no fit and are
  // exported as configured. Each model is paired with the frame it is later asked to transform.
  const std::pair<std::shared_ptr<Transformable>, DataFrame> cases[] = {
      {Scaler::Estimator().fit(numeric, DataFrame()), numeric},
      {PrincipalComponents::Estimator().fit(numeric, DataFrame()), numeric},
      {OneHotEncoder::Estimator().fit(mixed, DataFrame()), mixed},
      {Factor::Estimator().fit(mixed, DataFrame()), mixed},
      {Imputer::Estimator().fit(mixed, DataFrame()), mixed},
      {Binning::Estimator().fit(mixed, DataFrame()), mixed},
      {std::make_shared<Summarizer>(), mixed},
      {std::make_shared<Partitioner>(partitioner), mixed},
  };
  for (const auto& [model, data] : cases) {
    model->setName(L"t1");
    const WString document = model->toJSON();
    SCOPED_TRACE(toUtf8(document.substr(0, 80)));
    EXPECT_TRUE(JSONModel::Importable::isTransformer(document));
    Scoring::Transformer transformer;
    transformer.fromJSONString(document);
    expectSameFrames(transformer.transform(data), model->transform(data));
    const web::json::value report = vexaro_test::parsedReport(transformer.kelvoReportTransformer(
        vexaro_test::plainExports({L"transformedData"}), L"t", nullptr, L"", data, DataFrame()));
    EXPECT_TRUE(report.has_field("transformedData"));
  }
}

// Text mining, feature selection, association rules and big-data jobs:
// the document of each transformation family scores as its model.
TEST(UnsupervisedScorersTest, EveryTransformationFamilyScoresFromItsDocument) {
  DataFrame texts = vexaro_test::texts(
      L"text", {L"Rates rise as the bank lends.", L"The storm hit the coast.",
                L"Interest rates and bank loans.", L"A coast storm, a storm again."});
  // Held by shared pointer because the fitted model is used twice: its output table is the
  // training data for the latent semantic analysis, and the model is itself a case below.
  const auto tfIdf =
      std::make_shared<TextMining::TfIdf::Model>(TextMining::TfIdf::Estimator().fit(texts));
  const DataFrame table = tfIdf->transform(texts);
  TextMining::LatentSemanticAnalysis::Estimator lsa;
  lsa.setMaxNumConcepts(2);
  // Column a climbs steadily, c is a with neighbouring values swapped, and b is noise. The target
  // y is close to twice a (2.1, 4.2, 5.8 and so on), which gives the regression selection a clear
  // signal.
  const DataFrame selectable =
      vexaro_test::numbers({{L"a", {1, 2, 3, 4, 5, 6, 7, 8}},
                            {L"b", {0.3, -1, 0.2, 0.8, -0.5, 0.1, 0.9, -0.2}},
                            {L"c", {2, 1, 4, 3, 6, 5, 8, 7}}});
  const DataFrameColumn y(L"y", Vector{2.1, 4.2, 5.8, 8.1, 9.9, 12.2, 13.8, 16.1});
  FeatureSelection::Estimator univariate;
  univariate.setMetric(FeatureSelection::FStatisticMetric);
  // The first four rows are lo and the last four hi. Columns a and c both have group means 2.5 and
  // 6.5, while b averages 0.075 in both groups, so its F statistic is zero up to rounding. Keeping
  // the top two features therefore drops b.
  const DataFrameColumn groups(
      L"g", StringVector{L"lo", L"lo", L"lo", L"lo", L"hi", L"hi", L"hi", L"hi"});
  FeatureSelection::Model univariateModel = univariate.fit(selectable, groups);
  // This is a setting of the fitted model and not of the estimator, so it has to be made before
  // the model is copied into the cases.
  univariateModel.setNumTopFeatures(2);
  const DataFrame baskets = vexaro_test::numbers({{L"beer", {0, 1, 1, 1, 0, 1}},
                                                  {L"chips", {1, 1, 1, 0, 1, 1}},
                                                  {L"cola", {1, 0, 1, 1, 1, 0}}});
  Association::Estimator rules;
  // With six baskets, beer and chips occur together in 3/6 = 0.5, chips and cola in 0.5, and beer
  // and cola in 2/6 = 0.33, so the pairs pass. All three occur together once, 1/6 = 0.17, which is
  // below the minimum.
  rules.setMinSupport(0.3);
  auto association = std::make_shared<Association::Model>(rules.fit(baskets));
  // Confidence filters the rules after fitting: beer to chips has 3/4 = 0.75 and stays, beer to
  // cola has 2/4 = 0.5 and goes. It must be set before the exports below so that the documents are
  // of the filtered model.
  association->setMinConfidence(0.6);
  BigData::Sampler sampler;
  // The fixed seed makes the two separate transform calls in the loop comparable, as for the
  // partitioner above.
  sampler.setSampleFraction(0.5).setRandomSeed(7);
  // The text and basket cases are scored on rows that were not in the training data, so their
  // results must come from what the document stores about the fit.
  const std::pair<std::shared_ptr<Transformable>, DataFrame> cases[] = {
      {tfIdf, vexaro_test::texts(L"text", {L"A storm and rates.", L"Bank loans, bank rates."})},
      {std::make_shared<TextMining::LatentSemanticAnalysis::Model>(lsa.fit(table)), table},
      {std::make_shared<FeatureSelection::Model>(univariateModel), selectable},
      {std::make_shared<Regression::FeatureSelection::Model>(
           Regression::FeatureSelection::Estimator().fit(selectable, y)),
       selectable},
      {association,
       vexaro_test::numbers({{L"beer", {1, 0}}, {L"chips", {0, 1}}, {L"cola", {0, 0}}})},
      {std::make_shared<BigData::Sampler>(sampler), selectable},
  };
  for (const auto& [model, data] : cases) {
    const WString document = model->toJSON();
    SCOPED_TRACE(toUtf8(document.substr(0, 80)));
    EXPECT_TRUE(JSONModel::Importable::isTransformer(document));
    Scoring::Transformer transformer;
    transformer.fromJSONString(document);
    expectSameFrames(transformer.transform(data), model->transform(data));
  }
  // Association rules also score from their PMML.
  const WString pmml = association->toPMML();
  EXPECT_TRUE(PMML::Importable::isTransformer(pmml));
  Scoring::Transformer fromPmml;
  fromPmml.fromPMMLString(pmml);
  expectSameFrames(fromPmml.transform(baskets), association->transform(baskets));
  EXPECT_EQ(fromPmml.getColNames(), association->getColNames());
}

// A forecaster's PMML holds its series and its method's parameters: the
// method rerun over the series gives the fitted values and forecasts back.
TEST(UnsupervisedScorersTest, ForecastersScoreFromTheirPmml) {
  // The 24 values are two full seasons for the methods below that use a period of 12.
  const DataFrame series =
      vexaro_test::numbers({{L"y", {112, 118, 132, 129, 121, 135, 148, 148, 136, 119, 104, 118,
                                    115, 126, 141, 135, 125, 149, 170, 170, 158, 133, 114, 140}}});
  Smoothing::Exponential::Estimator exponential;
  exponential.fromKelvoString(L"{\"levelParam\": 0.4, \"numForecasts\": 3}");
  Smoothing::MovingAverage::Estimator movingAverage;
  movingAverage.fromKelvoString(L"{\"movingAverageOrder\": 3, \"numForecasts\": 2}");
  Smoothing::AddHoltWinters::Estimator holtWinters;
  holtWinters.fromKelvoString(L"{\"period\": 12, \"numForecasts\": 4}");
  Smoothing::DoubleExponential::Estimator doubleExponential;
  doubleExponential.fromKelvoString(L"{\"numForecasts\": 3}");
  Smoothing::MulHoltWinters::Estimator multiplicative;
  multiplicative.fromKelvoString(L"{\"period\": 12, \"numForecasts\": 4}");
  Smoothing::NoTrendHoltWinters::Estimator noTrend;
  noTrend.fromKelvoString(L"{\"period\": 12, \"numForecasts\": 4}");
  TimeSeries::Estimator arima;
  arima.fromKelvoString(L"{\"autoRegressiveOrder\": 1, \"difference\": 1, \"numForecasts\": 5}");
  TimeSeries::Estimator arimaWithMean;
  arimaWithMean.fromKelvoString(
      L"{\"autoRegressiveOrder\": 1, \"movingAverageOrder\": 1, \"numForecasts\": 2}");
  // Calling fit through a pointer to the const base type lets one loop cover all the methods and
  // yields the common Forecastable interface.
  const TimeSeries::Estimatable* estimators[] = {&exponential,    &movingAverage, &holtWinters,
                                                 &doubleExponential, &multiplicative, &noTrend,
                                                 &arima,          &arimaWithMean};
  for (const TimeSeries::Estimatable* estimator : estimators) {
    const std::shared_ptr<TimeSeries::Forecastable> model = estimator->fit(series);
    const WString pmml = model->toPMML();
    SCOPED_TRACE(toUtf8(pmml.substr(pmml.find(L"algorithmName"), 40)));
    EXPECT_TRUE(PMML::Importable::isForecaster(pmml));
    Scoring::Forecaster forecaster;
    forecaster.fromPMMLString(pmml);
    // Equal counts are asserted first because the loop below indexes both vectors. The tolerances
    // there are relative: a forecast of 150 may differ by 1.5e-7.
    ASSERT_EQ(forecaster.forecasts().size(), model->forecasts().size());
    for (std::size_t h = 0; h < model->forecasts().size(); ++h)
      EXPECT_NEAR(forecaster.forecasts()[h], model->forecasts()[h],
                  1e-9 * std::abs(model->forecasts()[h]));
    // Transforming the original series returns one row per time step, with the fitted values in
    // column 1.
    const DataFrame residuals = forecaster.transform(series(Util::all, std::size_t{0}));
    for (std::size_t t = 0; t < model->fittedValues().size(); ++t)
      EXPECT_NEAR(residuals(t, 1).toDouble(), model->fittedValues()[t],
                  1e-9 * std::abs(model->fittedValues()[t]));
    // The JSON document holds the same forecasts.
    Scoring::Forecaster fromJson;
    fromJson.fromJSONString(model->toJSON());
    // Compared exactly, unlike the PMML forecasts, which are recomputed and may differ by
    // rounding.
    EXPECT_EQ(fromJson.forecasts(), model->forecasts());
  }
  // A PMML document the method cannot be rerun from throws.
  const WString pmml = estimators[0]->fit(series)->toPMML();
  // The first change names an algorithm that is no forecasting method. The second puts a 7 in
  // front of the number, so an alpha written as 0.4 becomes 70.4, far outside the range of a
  // smoothing weight.
  for (const auto& [from, to] : {std::pair<const wchar_t*, const wchar_t*>{
                                     L"algorithmName=\"exponential", L"algorithmName=\"kmeans"},
                                 {L"alpha=\"", L"alpha=\"7"}}) {
    WString broken = pmml;
    const std::size_t at = broken.find(from);
    // Without this check a changed attribute name would leave the text unaltered, and the test
    // would no longer exercise the damaged form.
    ASSERT_NE(at, WString::npos);
    broken.replace(at, std::wcslen(from), to);
    EXPECT_THROW(Scoring::Forecaster().fromPMMLString(broken), Exception);
  }
}

TEST(UnsupervisedScorersTest, ForecastersKeepTheirForecastsInTheirDocument) {
  Smoothing::Exponential::Estimator estimator;
  estimator.fromKelvoString(L"{\"levelParam\": 0.5, \"numForecasts\": 2}");
  // std::as_const makes the call resolve to the const fit, as the pointers to const do in the test
  // above.
  const std::shared_ptr<TimeSeries::Forecastable> model =
      std::as_const(estimator).fit(vexaro_test::numbers({{L"y", {10, 14, 12, 16, 13}}}));
  const WString document = model->toJSON();
  EXPECT_TRUE(JSONModel::Importable::isForecaster(document));
  Scoring::Forecaster forecaster;
  forecaster.fromJSONString(document);
  // Starting from the first value, the level with weight 0.5 runs 10, 12, 12, 14, 13.5, and simple
  // smoothing repeats the last level for each step ahead. These numbers are exact in binary, so
  // plain equality holds.
  EXPECT_EQ(forecaster.forecasts(), (std::vector<double>{13.5, 13.5}));
  // The report is asked for with empty frames, so the forecasts have to come from the imported
  // document alone. Row 1, column 0 is the second forecast.
  const web::json::value report = vexaro_test::parsedReport(forecaster.kelvoReportForecaster(
      vexaro_test::plainExports({L"forecasts"}), L"f", nullptr, L"", DataFrame(), DataFrame()));
  EXPECT_DOUBLE_EQ(report.at("forecasts").at(1).at(0).as_double(), 13.5);
}

TEST(UnsupervisedScorersTest, LogisticModelsScoreFromTheirPmml) {
  const DataFrame features = vexaro_test::numbers(
      {{L"x", {1, 2, 3, 4, 5, 6, 7, 8}}, {L"z", {0.5, -1, 2, 0.3, 1.1, -0.4, 0.9, 2.2}}});
  // No straight line in x and z separates the labels: the no at (4, 0.3) lies inside the triangle
  // of the yes points (2, -1), (5, 1.1) and (7, 0.9). A maximum likelihood fit therefore has
  // finite coefficients to export.
  const DataFrame labels =
      vexaro_test::texts(L"y", {L"no", L"yes", L"no", L"no", L"yes", L"no", L"yes", L"yes"});
  const std::shared_ptr<Supervised::Modelable> model =
      Classification::LogisticModel::Estimator().fit(features, DataFrame(), labels, DataFrame());
  const WString pmml = model->toPMML();
  EXPECT_TRUE(PMML::Importable::isClassifier(pmml));
  Scoring::Classifier classifier;
  classifier.fromPMMLString(pmml);
  Scoring::Predictor predictor;
  // The same text that the classifier accepts must be refused by the predictor, so the kind of
  // model is checked on import and not only the format.
  EXPECT_THROW(predictor.fromPMMLString(pmml), Exception);
  const DataFrame expected = model->predict(features);
  const DataFrame scored = classifier.predict(features);
  for (std::size_t row = 0; row < 8; ++row)
    EXPECT_EQ(scored(row, 0).toString(), expected(row, 0).toString());
}

TEST(UnsupervisedScorersTest, ScorersRefuseWrongOrMissingModels) {
  // A complete regression document, so the three scorers below have to refuse it for its type and
  // not for broken JSON.
  const WString regression =
      L"{\"type\": \"regression\", \"algorithm\": \"linearRegression\", \"name\": \"\", "
      L"\"modelName\": \"\", "
      L"\"colNames\": [\"x\"], \"coefficients\": [1]}";
  EXPECT_THROW(Scoring::Transformer().fromJSONString(regression), Exception);
  EXPECT_THROW(Scoring::Forecaster().fromJSONString(regression), Exception);
  EXPECT_THROW(Scoring::Clusterizer().fromJSONString(regression), Exception);
  EXPECT_THROW(Scoring::Forecaster().fromPMMLString(L"<PMML/>"), Exception);
  EXPECT_THROW(Scoring::Transformer().fromPMMLString(L"<PMML/>"), Exception);
  EXPECT_THROW(Scoring::Clusterizer().fromPMMLString(L"<PMML version=\"4.4\"/>"), Exception);
  // A new scorer holds no model, so scoring before an import must throw and not return an empty
  // frame. The transformer is held to the same rule.
  EXPECT_THROW(Scoring::Clusterizer().predict(vexaro_test::twoGroups()), Exception);
  EXPECT_THROW(Scoring::Transformer().transform(vexaro_test::twoGroups()), Exception);
  // The type is right here but the content is not: there are two columns, a and b, and the only
  // centre has one coordinate.
  EXPECT_THROW(
      Scoring::Clusterizer().fromJSONString(L"{\"type\": \"clustering\", \"algorithm\": "
                                            L"\"kmeans\", \"name\": \"\", \"modelName\": \"\", "
                                            L"\"colNames\": [\"a\", \"b\"], \"centers\": [[1]]}"),
      Exception);
}

TEST(UnsupervisedScorersTest, ClusterPmmlReadsNoExternalEntity) {
  // A centre that only an expanded external entity would supply.
  const std::filesystem::path centre =
      std::filesystem::temp_directory_path() / "vexaro-pmml-centre.txt";
  // The stream is a temporary, destroyed at the end of this statement, so the text is flushed and
  // the file closed before a document refers to it.
  std::ofstream(centre) << "1 2";
  // Builds a clustering document that always declares the entity; the argument decides whether the
  // centre is written out or refers to it. The file holds the same two numbers as the literal
  // case, matching n="2", so an expanded entity would give a well-formed centre.
  const auto clusterPmml = [&](const WString& values) {
    return L"<?xml version=\"1.0\"?><!DOCTYPE PMML [<!ENTITY centre SYSTEM \"file://" +
           WString(centre.wstring()) +
           L"\">]><PMML version=\"4.4\"><ClusteringModel functionName=\"clustering\" "
           L"modelClass=\"centerBased\"><ClusteringField field=\"a\"/><ClusteringField "
           L"field=\"b\"/>"
           L"<Cluster><Array n=\"2\" type=\"real\">" +
           values + L"</Array></Cluster></ClusteringModel></PMML>";
  };
  // A document with a document type declaration is refused as a whole,
  // whether or not it uses its entities.
  EXPECT_THROW(Scoring::Clusterizer().fromPMMLString(clusterPmml(L"1 2")), Exception);
  EXPECT_THROW(Scoring::Clusterizer().fromPMMLString(clusterPmml(L"&centre;")), Exception);
  // EXPECT_THROW records a failure and carries on, so the file is removed even when a check above
  // fails.
  std::filesystem::remove(centre);
}

}  // namespace
