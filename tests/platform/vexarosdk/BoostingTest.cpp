/*
 * Checks boosted classifiers and regressors, first on tiny step and line data, then against tables
 * of values worked out beforehand for several base learners. The constants hold the inputs, the
 * expected probabilities and the expected learner counts; small helpers turn them into frames and
 * compare a fitted model with its table row by row. Rows are tied together by position: entry i of
 * a class or target list belongs to entry i of the coordinate lists and of the expected table, so
 * reordering one list breaks the others. Several models are also written to JSON and read back, to
 * see that the whole ensemble survives.
 */
#include "VexaroTestFrames.h"

#include "platform/vexarosdk/Boosting.h"
#include "platform/vexarosdk/Classification/DiscriminantAnalysis.h"
#include "platform/vexarosdk/Classification/KNearestNeighbors.h"
#include "platform/vexarosdk/Classification/NaiveBayes.h"
#include "platform/vexarosdk/NeuralNetwork.h"
#include "platform/vexarosdk/Regression/KNearestNeighbors.h"
#include "platform/vexarosdk/Scoring/SupervisedModelReader.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace Vexaro;

// No base estimator is set here, so both ensembles run on the library's default learner, and their
// settings arrive as JSON text. The labels switch from a to b halfway through the eight rows, a
// step that one threshold on x can separate.
TEST(BoostingTest, BoostedTreesLearnStepsAndLabels) {
  Classification::Boosting::Estimator classifier;
  classifier.fromKelvoString(L"{\"numWeakLearners\": 20}");
  const DataFrame labels =
      vexaro_test::texts(L"label", {L"a", L"a", L"a", L"a", L"b", L"b", L"b", L"b"});
  // This form of fit answers a shared pointer to the common model interface, with its second and
  // fourth frames left empty. The regressor below uses the two-argument form and gets its model by
  // value.
  const std::shared_ptr<Supervised::Modelable> model =
      classifier.fit(vexaro_test::lineX(), DataFrame(), labels, DataFrame());
  const DataFrame predicted = model->predict(vexaro_test::numbers({{L"x", {1.5, 7.5}}}));
  EXPECT_EQ(predicted(0, 0).toString(), L"a");
  EXPECT_EQ(predicted(1, 0).toString(), L"b");
  // Column 0 belongs to "a", the class just predicted for 1.5, so it must hold more than half of a
  // row that sums to one.
  const DataFrame probabilities =
      model->posteriorProbabilities(vexaro_test::numbers({{L"x", {1.5}}}));
  EXPECT_NEAR(probabilities(0, 0).toDouble() + probabilities(0, 1).toDouble(), 1.0, 1e-6);
  EXPECT_GT(probabilities(0, 0).toDouble(), 0.5);

  Regression::Boosting::Estimator regressor;
  regressor.fromKelvoString(L"{\"numWeakLearners\": 200, \"learningRate\": 0.5}");
  // The target is passed as a single column cut out of the frame. With 200 rounds at rate 0.5 the
  // ensemble has to come within 0.05 of 17.2 at x = 8, so a cut in rounds or rate needs a wider
  // tolerance.
  const Regression::Boosting::Model line =
      regressor.fit(vexaro_test::lineX(), vexaro_test::lineY()(Util::all, std::size_t{0}));
  EXPECT_NEAR(line.predict(vexaro_test::numbers({{L"x", {8}}}))(0, 0).toDouble(), 17.2, 0.05);
  // A rate of zero would scale each learner's contribution to nothing, so the settings are refused
  // while they are read, before a fit.
  EXPECT_THROW(regressor.fromKelvoString(L"{\"learningRate\": 0}"), Exception);
}

// Naive Bayes against scikit-learn's AdaBoostClassifier (SAMME), the other
// learners against a NumPy SAMME with the library's resample:
// reference/boosting-reference.py prints these values
// (reference/boosting-reference.txt).
const std::vector<std::vector<double>> kCategories{
    {0.0, 1.0, 2.0, 0.0, 1.0, 0.0, 0.0, 1.0, 0.0, 2.0, 2.0, 1.0, 1.0, 0.0, 2.0, 2.0, 1.0, 2.0},
    {0.0, 1.0, 2.0, 0.0, 1.0, 0.0, 2.0, 2.0, 1.0, 0.0, 2.0, 1.0, 2.0, 2.0, 0.0, 0.0, 2.0, 1.0},
    {0.0, 1.0, 2.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 2.0, 0.0, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0}};
// Classes of the 18 category rows. kCategories is stored by column, so row i is made of the i-th
// entry of its three lists: row 1 is (1, 1, 1) with class 1.
const std::vector<int> kCategoryClasses{0, 1, 2, 1, 1, 0, 2, 0, 1, 2, 0, 2, 2, 1, 0, 2, 0, 2};
// One row per sample and one column per class. The values are a softmax of the classes' shares of
// the learner weights, divided by the class count less one. In the first row the shares are about
// 0.534, 0 and 0.466; halved they give exp 1.306, 1 and 1.262, which sum to 3.568, hence 0.366,
// 0.280 and 0.354.
const std::vector<std::vector<double>> kNaiveBayesProbabilities{
    {0.3659876874048893, 0.2802360310469461, 0.3537762815481646},
    {0.2799438335971705, 0.3803338805444472, 0.3397222858583823},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.3408986431920405, 0.36687206334431277, 0.2922292934636467},
    {0.2802360310469461, 0.3659876874048893, 0.3537762815481646},
    {0.3659876874048893, 0.2802360310469461, 0.3537762815481646},
    {0.3659876874048893, 0.2802360310469461, 0.3537762815481646},
    {0.3659876874048893, 0.2802360310469461, 0.3537762815481646},
    {0.2802360310469461, 0.3659876874048893, 0.3537762815481646},
    {0.3397222858583823, 0.2799438335971705, 0.3803338805444472},
    {0.3659876874048893, 0.2802360310469461, 0.3537762815481646},
    {0.2799438335971705, 0.3803338805444472, 0.3397222858583823},
    {0.2910122537171575, 0.3140059974612798, 0.3949817488215626},
    {0.2799438335971705, 0.3803338805444472, 0.3397222858583823},
    {0.3397222858583823, 0.2799438335971705, 0.3803338805444472},
    {0.38745584214039724, 0.27968434987975954, 0.33285980797984327},
    {0.3659876874048893, 0.2802360310469461, 0.3537762815481646},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605}};
// Equal to the number of rounds the test asks for, so this boosting must not end early.
const std::size_t kNaiveBayesRounds = 5;
// First coordinate of the 30 points shared by the resampling and the regression tests; kPointsB
// holds the second at the same positions.
const std::vector<double> kPointsA{-1.091, 3.738,  -0.461, 2.227,  -0.331, 4.918,  -0.457, 0.086,
                                   0.457,  -1.998, 0.738,  -0.969, 2.124,  1.817,  0.495,  3.014,
                                   0.962,  2.731,  -1.102, 3.075,  -0.233, -0.277, 0.044,  -0.518,
                                   0.225,  1.274,  1.17,   0.837,  1.272,  3.62};
const std::vector<double> kPointsB{-1.355, 1.682, 1.474,  0.975,  -0.84,  1.77,  2.242,  1.493,
                                   3.571,  0.272, -1.099, 2.336,  -0.038, 1.291, 2.144,  2.009,
                                   -1.181, 0.562, 0.033,  -0.558, -0.256, 1.591, -1.988, 2.991,
                                   -1.109, 2.212, 0.717,  1.656,  0.916,  0.524};
// Classes of the 30 points. The nearest-neighbour case folds class 2 into class 1 and so works
// with two classes on the same coordinates.
const std::vector<int> kPointClasses{0, 1, 2, 1, 0, 1, 2, 2, 2, 0, 0, 2, 1, 1, 2,
                                     1, 0, 1, 0, 1, 0, 2, 0, 2, 0, 2, 0, 2, 1, 1};
// Where the learners agree, the winning class has share 1 and the others 0: exp(0.5) / (exp(0.5) +
// 2) = 1.6487 / 3.6487 = 0.4519, and 0.2741 for each of the other two. The remaining rows, such as
// the fourth, show learners that disagreed.
const std::vector<std::vector<double>> kLinearProbabilities{
    {0.45186276187760605, 0.274068619061197, 0.274068619061197},
    {0.274068619061197, 0.45186276187760605, 0.274068619061197},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.3434616805887696, 0.3764856396994383, 0.280052679711792},
    {0.45186276187760605, 0.274068619061197, 0.274068619061197},
    {0.274068619061197, 0.45186276187760605, 0.274068619061197},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.45186276187760605, 0.274068619061197, 0.274068619061197},
    {0.45186276187760605, 0.274068619061197, 0.274068619061197},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.3434616805887696, 0.3764856396994383, 0.280052679711792},
    {0.3434616805887696, 0.3764856396994383, 0.280052679711792},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.274068619061197, 0.45186276187760605, 0.274068619061197},
    {0.45186276187760605, 0.274068619061197, 0.274068619061197},
    {0.274068619061197, 0.45186276187760605, 0.274068619061197},
    {0.45186276187760605, 0.274068619061197, 0.274068619061197},
    {0.274068619061197, 0.45186276187760605, 0.274068619061197},
    {0.45186276187760605, 0.274068619061197, 0.274068619061197},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.45186276187760605, 0.274068619061197, 0.274068619061197},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.45186276187760605, 0.274068619061197, 0.274068619061197},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.3643993344354261, 0.35535153915212864, 0.2802491264124453},
    {0.3434616805887696, 0.280052679711792, 0.3764856396994383},
    {0.3434616805887696, 0.3764856396994383, 0.280052679711792},
    {0.274068619061197, 0.45186276187760605, 0.274068619061197}};
// Half of the six rounds the test asks for: the boosting must stop by itself after three learners,
// and the model must report the learners it kept, not the number requested.
const std::size_t kLinearRounds = 3;
// With two learners a row takes one of two forms. Either both vote alike, giving 0.4519, or the
// votes split by weight, about 0.40 against 0.60, giving 0.3424 and 0.3775 with 0.2800 for the
// class without a vote.
const std::vector<std::vector<double>> kQuadraticProbabilities{
    {0.45186276187760605, 0.274068619061197, 0.274068619061197},
    {0.3424375659896264, 0.3775373003235367, 0.280025133686837},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.3424375659896264, 0.3775373003235367, 0.280025133686837},
    {0.45186276187760605, 0.274068619061197, 0.274068619061197},
    {0.3424375659896264, 0.3775373003235367, 0.280025133686837},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.45186276187760605, 0.274068619061197, 0.274068619061197},
    {0.3775373003235367, 0.3424375659896264, 0.280025133686837},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.274068619061197, 0.45186276187760605, 0.274068619061197},
    {0.3424375659896264, 0.3775373003235367, 0.280025133686837},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.274068619061197, 0.45186276187760605, 0.274068619061197},
    {0.3775373003235367, 0.3424375659896264, 0.280025133686837},
    {0.274068619061197, 0.45186276187760605, 0.274068619061197},
    {0.45186276187760605, 0.274068619061197, 0.274068619061197},
    {0.280025133686837, 0.3775373003235367, 0.3424375659896264},
    {0.45186276187760605, 0.274068619061197, 0.274068619061197},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.3775373003235367, 0.3424375659896264, 0.280025133686837},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.45186276187760605, 0.274068619061197, 0.274068619061197},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.3424375659896264, 0.3775373003235367, 0.280025133686837},
    {0.274068619061197, 0.274068619061197, 0.45186276187760605},
    {0.3424375659896264, 0.3775373003235367, 0.280025133686837},
    {0.3424375659896264, 0.3775373003235367, 0.280025133686837}};
// Matches the two rounds requested. The longer fit at the end of the resampling test uses the same
// number as its lower bound.
const std::size_t kQuadraticRounds = 2;
const std::vector<std::vector<double>> kNeighboursProbabilities{
    {0.7310585786300049, 0.26894142136999516}, {0.26894142136999516, 0.7310585786300049},
    {0.3458620316229091, 0.6541379683770909},  {0.26894142136999516, 0.7310585786300049},
    {0.7310585786300049, 0.26894142136999516}, {0.26894142136999516, 0.7310585786300049},
    {0.26894142136999516, 0.7310585786300049}, {0.26894142136999516, 0.7310585786300049},
    {0.26894142136999516, 0.7310585786300049}, {0.6497371036446269, 0.35026289635537317},
    {0.6541379683770909, 0.3458620316229091},  {0.3458620316229091, 0.6541379683770909},
    {0.3630824226504545, 0.6369175773495455},  {0.3252746952833556, 0.6747253047166444},
    {0.26894142136999516, 0.7310585786300049}, {0.26894142136999516, 0.7310585786300049},
    {0.6541379683770909, 0.3458620316229091},  {0.26894142136999516, 0.7310585786300049},
    {0.7310585786300049, 0.26894142136999516}, {0.26894142136999516, 0.7310585786300049},
    {0.7310585786300049, 0.26894142136999516}, {0.26894142136999516, 0.7310585786300049},
    {0.6541379683770909, 0.3458620316229091},  {0.26894142136999516, 0.7310585786300049},
    {0.7310585786300049, 0.26894142136999516}, {0.26894142136999516, 0.7310585786300049},
    {0.6113978528147187, 0.3886021471852813},  {0.26894142136999516, 0.7310585786300049},
    {0.3252746952833556, 0.6747253047166444},  {0.26894142136999516, 0.7310585786300049}};
const std::size_t kNeighboursRounds = 6;
// Regression targets of the same 30 points. Their mean is 0.96737, the value from which the
// expected predictions below start.
const std::vector<double> kTargets{-0.696, 4.818,  -3.378, 3.866,  -0.66,  8.882,  -4.136, -1.066,
                                   -1.677, -3.983, 3.375,  -4.506, 4.375,  1.604,  -0.158, 4.392,
                                   3.358,  5.843,  -2.073, 6.906,  -0.853, -2.884, 2.208,  -5.027,
                                   2.184,  -0.293, 1.263,  0.608,  1.004,  5.725};
// Predictions start at the target mean, and each of the four rounds adds half of the average
// residual of the two nearest points, the point itself included. Rows 6 and 11 are each other's
// nearest neighbour, so they share one result: their targets average -4.321, the first gap is
// 5.28837, and after four halvings 0.33052 of it is left, giving -3.99048.
const std::vector<double> kResidualPredictions{
    -0.5414341145833332, 4.377647916666667,   -2.8748520833333333, 2.624522916666667,
    -0.6487583333333333, 7.446983854166666,   -3.9904770833333334, -1.2943833333333332,
    -2.5293169270833333, -3.3845161458333335, 3.2165541666666666,  -3.9904770833333334,
    4.760800260416667,   2.624522916666667,   0.2713979166666667,  4.377647916666667,
    3.2165541666666666,  5.522276822916667,   -1.6146763020833332, 5.569507291666667,
    -0.6487583333333333, -2.8748520833333333, 1.923519010416667,   -4.346629427083333,
    2.4140151041666664,  0.17911276041666668, 1.1231166666666668,  0.2713979166666667,
    1.1231166666666668,  5.683651822916667};

// Class numbers become text labels, so the classifiers treat them as categories and not as
// quantities.
DataFrameColumn classColumn(const std::vector<int>& classes) {
  StringVector labels;
  for (int label : classes) labels.push_back(std::to_wstring(label));
  return DataFrameColumn(L"class", labels);
}

// Builds a fresh frame on each call; the column order a, b is the same for fitting, predicting and
// reading back.
DataFrame points() { return vexaro_test::numbers({{L"a", kPointsA}, {L"b", kPointsB}}); }

// Compares a model's posteriors with a table, whose column k must be the model's k-th class. The
// classes first appear in the order 0, 1, 2 in the data, which is also their sorted order.
void expectProbabilities(const BoostedModel& model, const DataFrame& X,
                         const std::vector<std::vector<double>>& expected) {
  const DataFrame probabilities = model.posteriorProbabilities(X);
  // A fatal assertion leaves just this helper, not the calling test. It is still needed, since the
  // loops below would index rows or columns that are not there.
  ASSERT_EQ(probabilities.getNumRows(), expected.size());
  for (std::size_t row = 0; row < expected.size(); ++row) {
    ASSERT_EQ(probabilities.getNumCols(), expected[row].size());
    for (std::size_t k = 0; k < expected[row].size(); ++k)
      EXPECT_NEAR(probabilities(row, k).toDouble(), expected[row][k], 1e-9) << row << " " << k;
  }
}

TEST(BoostingTest, NaiveBayesBoostsAsScikitLearnsSamme) {
  const DataFrame X = vexaro_test::numbers(
      {{L"c1", kCategories[0]}, {L"c2", kCategories[1]}, {L"c3", kCategories[2]}});
  Classification::Boosting::Estimator boosting;
  // The base estimator is handed over with its own default settings; the boosting setters return
  // the estimator, which lets the calls be chained.
  boosting.setBaseEstimator(Classification::NaiveBayes::Estimator()).setNumWeakLearners(5);
  // The text names just the learning rate. The test counts on the base learner and the number of
  // rounds set before it being left as they were.
  boosting.fromKelvoString(L"{\"learningRate\": 1}");
  const BoostedModel model = boosting.fit(X, classColumn(kCategoryClasses));
  EXPECT_EQ(static_cast<std::size_t>(model.getNumWeakLearners()), kNaiveBayesRounds);
  expectProbabilities(model, X, kNaiveBayesProbabilities);
}

// Runs three base learners through one loop, comparing learner count, probabilities and the JSON
// round trip. The tables were made with the library's own way of drawing rows, so a change in the
// resampling, even an equally valid one, changes the expected values.
TEST(BoostingTest, LearnersWithoutWeightsBoostOnWeightedResamples) {
  Classification::DiscriminantAnalysis::Estimator linear;
  Classification::DiscriminantAnalysis::Estimator quadratic;
  quadratic.setQuadratic(true);
  Classification::KNearestNeighbors::Estimator neighbours;
  neighbours.setNumNeighbors(3);
  std::vector<int> twoClasses = kPointClasses;
  // Folds class 2 into class 1, which turns the labels 0, 1, 2 into 0, 1, 1.
  for (int& label : twoClasses) label = std::min(label, 1);
  // The class lists and tables are held by reference, so twoClasses has to be declared before this
  // array and outlive it.
  const struct {
    const char* name;
    Classification::Boosting::Estimator boosting;
    // Rounds requested, as opposed to the learners expected below: the linear case asks for 6 and
    // keeps 3.
    int rounds;
    const std::vector<int>& classes;
    std::size_t learners;
    const std::vector<std::vector<double>>& probabilities;
  } cases[] = {
      {"linear", Classification::Boosting::Estimator().setBaseEstimator(linear), 6, kPointClasses,
       kLinearRounds, kLinearProbabilities},
      {"quadratic", Classification::Boosting::Estimator().setBaseEstimator(quadratic), 2,
       kPointClasses, kQuadraticRounds, kQuadraticProbabilities},
      {"neighbours", Classification::Boosting::Estimator().setBaseEstimator(neighbours), 6,
       twoClasses, kNeighboursRounds, kNeighboursProbabilities},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases are const, so the estimator is copied before its setters are called.
    Classification::Boosting::Estimator boosting = c.boosting;
    boosting.setNumWeakLearners(c.rounds);
    boosting.fromKelvoString(L"{\"learningRate\": 1}");
    const BoostedModel model = boosting.fit(points(), classColumn(c.classes));
    EXPECT_EQ(static_cast<std::size_t>(model.getNumWeakLearners()), c.learners);
    expectProbabilities(model, points(), c.probabilities);
    // The model document reads back as the same ensemble.
    const std::shared_ptr<Supervised::Modelable> read = supervisedModelFromJSON(model.toJSON());
    // Comparing the printed text demands the same probabilities as displayed after writing and
    // reading, with no numeric tolerance.
    EXPECT_EQ(read->posteriorProbabilities(points()).toString(),
              model.posteriorProbabilities(points()).toString());
  }
  // Later resamples leave a class too few rows for its own covariance: the
  // boosting ends with the learners it has.
  Classification::Boosting::Estimator longer;
  // Six rounds are asked for, but the fit must return a model instead of throwing when a later
  // learner cannot be fitted. At least two learners are expected because the quadratic case above
  // fits two on the same data.
  longer.setBaseEstimator(quadratic).setNumWeakLearners(6);
  EXPECT_GE(longer.fit(points(), classColumn(kPointClasses)).getNumWeakLearners(), 2);
}

// Follows a regression ensemble from fit to prediction, through JSON, and out as frames.
TEST(BoostingTest, RegressionLearnersBoostTheirResiduals) {
  Regression::KNearestNeighbors::Estimator neighbours;
  neighbours.setNumNeighbors(2);
  Regression::Boosting::Estimator boosting;
  // The step size of 0.5 halves what each learner adds, and four rounds leave a sixteenth of the
  // first gap where the neighbours are the same pair throughout. The expected table depends on
  // these two numbers and on two neighbours.
  boosting.setBaseEstimator(neighbours).setNumWeakLearners(4).setStepSize(0.5);
  const BoostedModel model = boosting.fit(points(), DataFrameColumn(L"t", Vector(kTargets)));
  const DataFrame predicted = model.predict(points());
  for (std::size_t row = 0; row < kResidualPredictions.size(); ++row)
    EXPECT_NEAR(predicted(row, 0).toDouble(), kResidualPredictions[row], 1e-9) << row;
  const std::shared_ptr<Supervised::Modelable> read = supervisedModelFromJSON(model.toJSON());
  EXPECT_EQ(read->predict(points()).toString(), predicted.toString());
  // One frame comes back for each of the four learners. Their indices run from 0 to 3, so asking
  // for index 4 must throw.
  EXPECT_EQ(model.toDataFrameVector().size(), 4u);
  EXPECT_THROW(model.toDataFrameVector(4), Exception);
}

// A network learns a separable set alone; more rounds of residuals fit a
// line closer.
TEST(BoostingTest, NetworksBoost) {
  // Two well separated clumps, 0.1 to 0.5 and 4.1 to 4.5, with four rows in each.
  const DataFrame X = vexaro_test::numbers({{L"a", {0.1, 0.4, 0.2, 0.5, 4.1, 4.4, 4.2, 4.5}}});
  const DataFrameColumn labels(L"label",
                               StringVector({L"n", L"n", L"n", L"n", L"y", L"y", L"y", L"y"}));
  Classification::Boosting::Estimator classes;
  classes.setBaseEstimator(Classification::NeuralNetwork::Estimator()).setNumWeakLearners(3);
  const BoostedModel classifier = classes.fit(X, labels);
  // The predictions are checked on the training rows themselves, so this tests learning and not
  // generalisation.
  EXPECT_EQ(classifier.predict(X)(Util::all, std::size_t{0}).toStringVector(),
            labels.toStringVector());

  // Fits a new ensemble for the given number of rounds and returns its sum of squared errors over
  // the eight training rows.
  const auto trainingError = [](int rounds) {
    Regression::Boosting::Estimator numbers;
    // Training is kept to 20 epochs so that a single network can leave residuals for the later
    // rounds to work on.
    numbers.setBaseEstimator(Regression::NeuralNetwork::Estimator().setNumEpochs(20))
        .setNumWeakLearners(rounds);
    const BoostedModel model =
        numbers.fit(vexaro_test::lineX(), vexaro_test::lineY()(Util::all, std::size_t{0}));
    const DataFrame predicted = model.predict(vexaro_test::lineX());
    double sum = 0.0;
    for (std::size_t row = 0; row < 8; ++row)
      sum += std::pow(predicted(row, 0).toDouble() - vexaro_test::lineY()(row, 0).toDouble(), 2);
    return sum;
  };
  // Just the order of the two errors is tested, since their size depends on how the networks
  // train.
  EXPECT_LT(trainingError(4), trainingError(1));
}

}  // namespace
