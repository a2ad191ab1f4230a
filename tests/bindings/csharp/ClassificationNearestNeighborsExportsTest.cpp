/*
 * Drives the exported C functions of the nearest-neighbours classifier through raw pointers,
 * integer codes and null results. Small frames built at the top flow through an estimator into a
 * fitted model, and the model's posteriors, chosen k, settings text and PMML are compared with
 * known values. Failures do not surface as C++ exceptions: they land in the lists behind
 * reports(), one for exceptions and one for null arguments, which grow within a test until
 * forgetReports() is called. Failing calls are therefore judged by those lists, and by a null
 * result where the function returns a pointer.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/ClassificationNearestNeighborsExports.h"

#include "platform/vexarosdk/Scaler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace classification_nearest_neighbors {

using namespace Vexaro;
using Estimator = Classification::KNearestNeighbors::Estimator;
using Model = Classification::KNearestNeighbors::Model;

// Two clusters with one mislabelled point. The expected values come from
// tests/bindings/csharp/reference/nearest-neighbors-reference.py (brute
// force in NumPy).
DataFrame features() {
  // Row order matters, since target() labels these ten rows by position. Row 1 at (2, 1.5) is blue
  // although rows 0, 2 and 3 around it are red, and it lies only 0.5 from the query (2, 2).
  DataFrame frame;
  frame.append(DataFrameColumn(L"x", Vector{1.0, 2.0, 1.5, 3.0, 4.0, 5.0, 4.5, 6.0, 3.5, 2.5}));
  frame.append(DataFrameColumn(L"y", Vector{1.0, 1.5, 3.0, 2.0, 4.0, 4.5, 6.0, 5.0, 3.0, 4.0}));
  return frame;
}

// Rows 0, 2, 3 and 9 are red, the other six blue. Adding or moving a row in features() needs the
// same change here.
DataFrameColumn target() {
  return DataFrameColumn(L"colour", StringVector{L"red", L"blue", L"red", L"red", L"blue", L"blue",
                                                 L"blue", L"blue", L"blue", L"red"});
}

// The first query lies between the clusters, the second beside the blue point among the reds. The
// four rows nearest the third are all blue, hence its red share of 0 for k = 3 and k = 4.
DataFrame queries() {
  DataFrame frame;
  frame.append(DataFrameColumn(L"x", Vector{3.0, 2.0, 5.0}));
  frame.append(DataFrameColumn(L"y", Vector{3.0, 2.0, 5.0}));
  return frame;
}

using EstimatorPtr = std::unique_ptr<Estimator, void (*)(Estimator*)>;
using ModelPtr = std::unique_ptr<Model, void (*)(Model*)>;

// The pointer carries the exported delete function, so the estimator is released even when an
// assertion leaves a test early. The setter's result is not looked at; a k of 11 passes here, as
// only fit can compare it with the number of rows.
EstimatorPtr newEstimator(int k) {
  EstimatorPtr estimator(CSharp_new_Vexaro_Classification_KNearestNeighbors_Estimator__SWIG_0(),
                         CSharp_delete_Vexaro_Classification_KNearestNeighbors_Estimator);
  CSharp_Vexaro_Classification_KNearestNeighbors_Estimator_setNumNeighbors(estimator.get(), k);
  return estimator;
}

// X and y are destroyed on return while callers go on to query the model, so the model must not
// depend on these two objects. A failed fit gives null, which leaves the pointer empty: its
// deleter is not run and callers can compare it with nullptr.
ModelPtr fitted(const Estimator* estimator) {
  const DataFrame X = features();
  const DataFrameColumn y = target();
  return ModelPtr(
      CSharp_Vexaro_Classification_KNearestNeighbors_Estimator_fit__SWIG_1(estimator, &X, &y),
      CSharp_delete_Vexaro_Classification_KNearestNeighbors_Model);
}

// The frame of posteriors belongs to the caller. Its column for the class red holds one share per
// query, in the order of queries().
Vector redShares(const Model* model) {
  const DataFrame X = queries();
  const std::unique_ptr<DataFrame> posteriors(
      CSharp_Vexaro_Classification_KNearestNeighbors_Model_posteriorProbability(model, &X));
  return frameColumn(*posteriors, L"red");
}

class ClassificationNearestNeighbors : public RecordingCallbacks {};

// For (3, 3) the nearest rows are 8 (blue, 0.5), 3 (red, 1) and 9 (red, 1.118). Uniform votes give
// red 2/3; inverse distances give 1.894 / 3.894 = 0.486. With k = 4, row 4 (blue, 1.414) joins and
// red falls to 1.894 / 4.602 = 0.412.
TEST_F(ClassificationNearestNeighbors, VotesAgreeWithBruteForce) {
  struct Case {
    int k;
    int weighting;  // 0 uniform, 1 inverse distance
    std::vector<double> red;
  };
  // The first two queries agree at k = 3 because both see a blue at 0.5 and reds at 1 and 1.118.
  // They part at k = 4, where (3, 3) gains a blue and (2, 2) a red, both at 1.414.
  const Case cases[] = {
      {3, 0, {0.666666666666667, 0.666666666666667, 0.0}},
      {3, 1, {0.486445656341443, 0.486445656341443, 0.0}},
      {4, 0, {0.5, 0.75, 0.0}},
      {4, 1, {0.411694709297074, 0.565362330890349, 0.0}},
  };
  for (const Case& c : cases) {
    const EstimatorPtr estimator = newEstimator(c.k);
    CSharp_Vexaro_Classification_KNearestNeighbors_Estimator_setWeightingScheme(estimator.get(),
                                                                                c.weighting);
    const ModelPtr model = fitted(estimator.get());
    ASSERT_NE(model, nullptr);
    expectNumbersNear(redShares(model.get()), {c.red[0], c.red[1], c.red[2]}, 1e-14);
  }
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(ClassificationNearestNeighbors, LeaveOneOutSearchPicksTheFewestErrors) {
  const EstimatorPtr estimator = newEstimator(5);
  const ModelPtr model = fitted(estimator.get());
  // kSearch changes the model it is called on, so a copy is searched and the source keeps k = 5
  // for the second search below.
  const ModelPtr copy(CSharp_new_Vexaro_Classification_KNearestNeighbors_Model__SWIG_0(model.get()),
                      CSharp_delete_Vexaro_Classification_KNearestNeighbors_Model);
  // The result is the argument itself, not a new model. Giving it an owner of its own would delete
  // the copy twice.
  EXPECT_EQ(CSharp_Vexaro_Classification_KNearestNeighbors_Model_kSearch__SWIG_0(copy.get()),
            copy.get());
  EXPECT_EQ(CSharp_Vexaro_Classification_KNearestNeighbors_Model_getNumNeighbors(copy.get()), 4);
  const std::unique_ptr<DataFrame> log(
      CSharp_Vexaro_Classification_KNearestNeighbors_Model_getSearchLog(copy.get()));
  // The model's k of 5 bounds the search, with one rate for each k from 1 to 5. The lowest, 0.2,
  // means two of the ten rows wrong and belongs to k = 4.
  expectNumbersNear(frameColumn(*log, L"errorRate"), {0.4, 0.3, 0.4, 0.2, 0.3}, 1e-15);
  // The search changed the copy only.
  EXPECT_EQ(CSharp_Vexaro_Classification_KNearestNeighbors_Model_getNumNeighbors(model.get()), 5);
  const std::unique_ptr<DataFrame> none(
      CSharp_Vexaro_Classification_KNearestNeighbors_Model_getSearchLog(model.get()));
  // A model that was not searched still yields a frame, only without rows.
  EXPECT_EQ(none->getNumRows(), 0u);

  // On given rows (the queries, classed red, red, blue): k = 1 errs twice,
  // every larger k never; the smaller k wins.
  const DataFrame X = queries();
  // At k = 1 the first two queries fall to the blue rows 8 and 1. At k = 2 each has one blue and
  // one red neighbour, so the expected result also pins that such a tie goes to red.
  const DataFrameColumn truth(L"colour", StringVector{L"red", L"red", L"blue"});
  EXPECT_EQ(
      CSharp_Vexaro_Classification_KNearestNeighbors_Model_kSearch__SWIG_1(model.get(), &X, &truth),
      model.get());
  EXPECT_EQ(CSharp_Vexaro_Classification_KNearestNeighbors_Model_getNumNeighbors(model.get()), 2);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(ClassificationNearestNeighbors, TiesWeightsAndPriorsShapeTheVotes) {
  // From the origin, rows 0 and 2 lie at distance 1, rows 1 and 3 at 2.
  DataFrame X;
  // Row 4 at (5, 5) is too far out to be a neighbour in these steps, yet it counts in the training
  // shares: two p and three q out of five.
  X.append(DataFrameColumn(L"x", Vector{0.0, 2.0, 0.0, -2.0, 5.0}));
  X.append(DataFrameColumn(L"y", Vector{1.0, 0.0, -1.0, 0.0, 5.0}));
  const DataFrameColumn y(L"c", StringVector{L"p", L"q", L"q", L"p", L"q"});
  DataFrame origin;
  origin.append(DataFrameColumn(L"x", Vector{0.0}));
  origin.append(DataFrameColumn(L"y", Vector{0.0}));
  const EstimatorPtr estimator = newEstimator(1);
  // Each call fits anew, so it sees the estimator's settings of that moment. The settings build up
  // from step to step: ties and row weights still apply once the priors are set.
  const auto pShare = [&]() {
    const ModelPtr model(CSharp_Vexaro_Classification_KNearestNeighbors_Estimator_fit__SWIG_1(
                             estimator.get(), &X, &y),
                         CSharp_delete_Vexaro_Classification_KNearestNeighbors_Model);
    const std::unique_ptr<DataFrame> posteriors(
        CSharp_Vexaro_Classification_KNearestNeighbors_Model_posteriorProbability(model.get(),
                                                                                  &origin));
    return frameColumn(*posteriors, L"p")[0];
  };
  // With k = 1 the stable order takes row 0.
  EXPECT_EQ(pShare(), 1.0);
  CSharp_Vexaro_Classification_KNearestNeighbors_Estimator_setIncludeTies(estimator.get(), 1);
  EXPECT_DOUBLE_EQ(pShare(), 0.5);  // rows 0 and 2 tie at distance 1
  CSharp_Vexaro_Classification_KNearestNeighbors_Estimator_setNumNeighbors(estimator.get(), 3);
  // The third neighbour lies at distance 2, where rows 1 and 3 tie, so both come in and the vote
  // is two against two. Without ties, rows 0, 2 and 1 would give p only 1/3.
  EXPECT_DOUBLE_EQ(pShare(), 0.5);  // rows 0 to 3
  // Row weights: row 0 counts three times.
  const Vector weights{3.0, 1.0, 1.0, 1.0, 1.0};
  CSharp_Vexaro_Classification_KNearestNeighbors_Estimator_setWeights(estimator.get(), &weights);
  EXPECT_DOUBLE_EQ(pShare(), 4.0 / 6.0);
  // Priors 0.9 / 0.1 over training shares 0.4 / 0.6.
  const WString p(L"p"), q(L"q");
  CSharp_Vexaro_Classification_KNearestNeighbors_Estimator_setPriorProbMethod(estimator.get(), 2);
  CSharp_Vexaro_Classification_KNearestNeighbors_Estimator_setPriorProb(estimator.get(), &p, 0.9);
  CSharp_Vexaro_Classification_KNearestNeighbors_Estimator_setPriorProb(estimator.get(), &q, 0.1);
  // A vote is scaled by prior over training share: p gets 4 * 0.9 / 0.4 = 9 and q gets 2 * 0.1 /
  // 0.6 = 0.333, so p's share is 9 / 9.333 = 0.964. The training shares count rows and ignore the
  // row weights.
  const double pVote = 4.0 * 0.9 / 0.4, qVote = 2.0 * 0.1 / 0.6;
  EXPECT_DOUBLE_EQ(pShare(), pVote / (pVote + qVote));
  EXPECT_TRUE(reports().exceptions.empty());
}

// The exceptions are counted once, after six failures: the fit with k = 11, k = 0, scheme 7, the
// model's k = 11, the class green and scheme 9 in the settings text. A failing call added among
// them shifts that count.
TEST_F(ClassificationNearestNeighbors, BadInputIsReported) {
  const EstimatorPtr estimator = newEstimator(11);
  EXPECT_EQ(fitted(estimator.get()), nullptr);  // k above the rows
  EXPECT_EQ(
      CSharp_Vexaro_Classification_KNearestNeighbors_Estimator_setNumNeighbors(estimator.get(), 0),
      nullptr);
  EXPECT_EQ(CSharp_Vexaro_Classification_KNearestNeighbors_Estimator_setWeightingScheme(
                estimator.get(), 7),
            nullptr);
  EXPECT_EQ(
      CSharp_Vexaro_Classification_KNearestNeighbors_Estimator_getWeightingScheme(estimator.get()),
      0);
  CSharp_Vexaro_Classification_KNearestNeighbors_Estimator_setNumNeighbors(estimator.get(), 3);
  const ModelPtr model = fitted(estimator.get());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(CSharp_Vexaro_Classification_KNearestNeighbors_Model_setNumNeighbors(model.get(), 11),
            nullptr);
  const DataFrame X = queries();
  // The model knows red and blue only, so green is refused outright and not counted as a wrong
  // prediction.
  const DataFrameColumn unknownClass(L"colour", StringVector{L"red", L"green", L"red"});
  EXPECT_EQ(CSharp_Vexaro_Classification_KNearestNeighbors_Model_kSearch__SWIG_1(model.get(), &X,
                                                                                 &unknownClass),
            nullptr);
  // Model settings read back from Kelvo text; a bad one changes nothing.
  const WString settings(
      L"{\"numNeighbors\": 2, \"successClass\": \"blue\", \"includeTies\": true}");
  CSharp_Vexaro_Classification_KNearestNeighbors_Model_fromKelvoString(model.get(), &settings);
  EXPECT_EQ(CSharp_Vexaro_Classification_KNearestNeighbors_Model_getNumNeighbors(model.get()), 2);
  EXPECT_EQ(CSharp_Vexaro_Classification_KNearestNeighbors_Model_getIncludeTies(model.get()), 1u);
  EXPECT_EQ(*CSharp_Vexaro_Classification_KNearestNeighbors_Model_getSuccessClass(model.get()),
            WString(L"blue"));
  // The first two settings are valid and precede the bad one, so the checks below would notice a
  // text applied item by item.
  const WString bad(L"{\"numNeighbors\": 3, \"successClass\": \"red\", \"weightingScheme\": 9}");
  CSharp_Vexaro_Classification_KNearestNeighbors_Model_fromKelvoString(model.get(), &bad);
  EXPECT_EQ(CSharp_Vexaro_Classification_KNearestNeighbors_Model_getNumNeighbors(model.get()), 2);
  EXPECT_EQ(*CSharp_Vexaro_Classification_KNearestNeighbors_Model_getSuccessClass(model.get()),
            WString(L"blue"));
  // A valid change must not add to the six exceptions. It also gives the last check a known k that
  // the refused search has to leave alone.
  CSharp_Vexaro_Classification_KNearestNeighbors_Model_setNumNeighbors(model.get(), 3);
  EXPECT_EQ(reports().exceptions.size(), 6u);
  EXPECT_EQ(CSharp_Vexaro_Classification_KNearestNeighbors_Model_kSearch__SWIG_1(model.get(), &X,
                                                                                 nullptr),
            nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::DataFrameColumn const & type is null"});
  EXPECT_EQ(CSharp_Vexaro_Classification_KNearestNeighbors_Model_getNumNeighbors(model.get()), 3);
}

// The model learns on rescaled columns; its PMML takes the raw ones through
// the scaler's fields. tests/bindings/csharp/reference/pmml-scorer.py on the
// written file gives, for the raw queries (3, 3), (2, 2), (5, 5): red, red,
// blue, as the model predicts for their rescaled rows.
TEST_F(ClassificationNearestNeighbors, PmmlFileHoldsTheScalerFieldsAndTheTrainingRows) {
  // Centres 3 and 3.5 with scales 2 and 0.5 keep the results exact: row 0 at (1, 1) becomes ((1 -
  // 3) / 2, (1 - 3.5) / 0.5) = (-1, -5), the first row looked for in the file.
  const Scaler::Model scaler(StringVector{L"x", L"y"}, L"standardize", {3.0, 3.5}, {2.0, 0.5});
  const DataFrame X = scaler.transform(features());
  const DataFrameColumn y = target();
  const EstimatorPtr estimator = newEstimator(3);
  const ModelPtr model(
      CSharp_Vexaro_Classification_KNearestNeighbors_Estimator_fit__SWIG_1(estimator.get(), &X, &y),
      CSharp_delete_Vexaro_Classification_KNearestNeighbors_Model);
  ASSERT_NE(model, nullptr);
  // Queries need the same rescaling as the training rows. (3, 3) becomes (0, -1), and its
  // neighbours are now rows 8, 2 and 3 instead of 8, 3 and 9, still two reds to one blue.
  const DataFrame scaledQueries = scaler.transform(queries());
  const std::unique_ptr<DataFrame> predicted(
      CSharp_Vexaro_Classification_KNearestNeighbors_Model_predict(model.get(), &scaledQueries));
  ASSERT_NE(predicted, nullptr);
  EXPECT_EQ((*predicted)(0, 0).toString(), L"red");
  EXPECT_EQ((*predicted)(1, 0).toString(), L"red");
  EXPECT_EQ((*predicted)(2, 0).toString(), L"blue");

  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "nearest-neighbors-export-test.pmml";
  // A file left by an earlier run would spoil the check that the failed calls write nothing.
  std::filesystem::remove(file);
  const WString path(file.wstring());
  // Both arguments are null but only the path is reported: the first null one ends the call.
  CSharp_Vexaro_Classification_KNearestNeighbors_Model_iToPMML__SWIG_4(model.get(), nullptr,
                                                                       nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::WString const & type is null"});
  // Without this the next comparison would also find the message about the path.
  forgetReports();
  CSharp_Vexaro_Classification_KNearestNeighbors_Model_iToPMML__SWIG_4(model.get(), &path, nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::Scaler::Model const & type is null"});
  EXPECT_FALSE(std::filesystem::exists(file));

  CSharp_Vexaro_Classification_KNearestNeighbors_Model_iToPMML__SWIG_4(model.get(), &path, &scaler);
  std::ostringstream written;
  // If the file could not be opened, pmml stays empty and the searches below fail.
  written << std::ifstream(file).rdbuf();
  const std::string pmml = written.str();
  // The fields come first, then the rows as the model stores them.
  const std::size_t norm = pmml.find("<NormContinuous field=\"y\">");
  const std::size_t rows = pmml.find("<InlineTable>");
  EXPECT_NE(norm, std::string::npos);
  EXPECT_NE(rows, std::string::npos);
  EXPECT_LT(norm, rows);
  // The scaler maps y = 4 to (4 - 3.5) / 0.5 = 1.
  EXPECT_NE(pmml.find("<LinearNorm orig=\"4\" norm=\"1\"/>"), std::string::npos);
  EXPECT_NE(pmml.find("<KNNInput field=\"normalized(x)\" compareFunction=\"absDiff\"/>"),
            std::string::npos);
  // Line breaks and indentation are part of the searched text, so a change in the writer's layout
  // fails here too.
  EXPECT_NE(
      pmml.find(
          "<row>\n          <x1>-1</x1>\n          <x2>-5</x2>\n          <target>red</target>"),
      std::string::npos);
  EXPECT_NE(pmml.find("numberOfNeighbors=\"3\""), std::string::npos);
  EXPECT_TRUE(reports().exceptions.empty());
}

}  // namespace classification_nearest_neighbors
