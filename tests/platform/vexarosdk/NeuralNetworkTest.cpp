/*
 * Checks the neural network at two levels: the trainer itself, driven epoch by epoch on a small
 * fixed data set, and the classification and regression estimators built from text settings. The
 * trainer tests turn shared constants into rows, targets and start weights, run epochs, and
 * compare the weights or the mean error that result. The estimator tests read settings, fit, and
 * then look at predictions, the training log, the weight frames or the saved document. Exact
 * agreement is asked for where reference numbers exist; elsewhere the tests check properties such
 * as a falling error, bounded outputs or a refusal by exception.
 */
#include "VexaroTestFrames.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/NetworkTrainer.h"
#include "platform/vexarosdk/NeuralNetwork.h"

#include <cmath>

namespace {

using namespace Vexaro;

// scikit-learn's MLPClassifier (sgd, momentum 0, rows in order), one epoch
// from the start weights below: reference/network-reference.py prints
// these values (reference/network-reference.txt).
const std::vector<std::vector<double>> kInputs{{0.2, 1.1}, {1.4, 0.3}, {2.2, 2.9}, {0.9, 1.8},
                                               {3.1, 0.4}, {1.7, 2.2}, {0.1, 0.2}, {2.6, 1.9},
                                               {1.2, 3.3}, {2.9, 2.7}, {0.5, 2.5}, {1.9, 0.8}};
// Class of each row of kInputs, matched by position, so both lists need the same length. The
// values index the three outputs and must stay within 0 to 2.
const std::vector<int> kClasses{0, 1, 2, 0, 1, 2, 0, 1, 2, 2, 0, 1};

// One training setup together with the state expected after a single pass over kInputs.
struct EpochCase {
  const char* name;
  NetworkActivation hidden;
  std::vector<int> neurons;
  int minibatch;
  double weightDecay;
  double learningRate;
  // Expected weights, indexed by layer, then neuron, then weight; each neuron has one weight more
  // than it has inputs.
  NetworkLayers after;
  // Mean error over all the rows, measured with the weights reached at the end of the epoch, not
  // averaged while they were still changing.
  double crossEntropy;
};

// The minibatch sizes split the 12 rows differently: 4 gives three equal steps, 5 leaves a short
// last batch of 2, 1 updates after every row, and 12 makes the epoch a single step. The relu case
// also has two hidden layers, so errors must pass back through more than one. A change to kInputs,
// kClasses or startWeights makes these numbers invalid.
const std::vector<EpochCase>& epochCases() {
  static const std::vector<EpochCase> cases{
      {"tanh",
       NetworkActivation::SymmetricSigmoid,
       {3},
       4,
       0.0,
       0.1,
       {{{0.38341293312109154, 0.5063475932888497, 0.3439543975724897},
         {0.37353522524941324, 0.12077828484521319, -0.26591499676134656},
         {-0.18108306048382716, -0.40863518407673893, -0.514553952862821}},
        {{-0.02907214114996657, -0.3537156852377627, -0.46300135885421567, -0.4188588270093069},
         {-0.4774320020584316, -0.44077528183100695, -0.22071918165551102, 0.10149250379939712},
         {-0.22384933381853345, 0.08392928285879091, 0.3271389120332379, 0.4824706620810433}}},
       1.1986999779604697},
      {"logistic",
       NetworkActivation::Logistic,
       {4},
       5,
       0.01,
       0.2,
       {{{0.395210484361433, 0.5033924901638709, 0.3439629226267885},
         {0.37403521506223597, 0.0928189801941605, -0.2807339635234607},
         {-0.19400761214851747, -0.43271032516415325, -0.5120252058713959},
         {-0.4537016855014509, -0.3005957747118279, -0.020330935030561794}},
        {{0.06623066956589892, -0.2749888389057283, -0.42790498692199375, -0.3506669684793294,
          -0.065473825667595},
         {-0.45252278701530607, -0.43087361802517854, -0.20208244403170564, 0.1281216569074086,
          0.4460812909058765},
         {-0.34274742434135735, -0.0034208982730209447, 0.27404730714715797, 0.3873526211068349,
          0.228531690582922}}},
       1.2280081253567663},
      {"relu",
       NetworkActivation::ReLU,
       {3, 2},
       1,
       0.1,
       0.05,
       {{{0.3887341910827684, 0.4711568355685525, 0.34342006061282004},
         {0.3510865175102618, 0.06644090905055575, -0.26491807045424665},
         {-0.21440120662127782, -0.43133937812443823, -0.476633274960542}},
        {{0.01957665003689707, -0.2880696723510965, -0.46023232661957436, -0.44172732786007673},
         {-0.4495650890774037, -0.4358841099279902, -0.21895136056892736, 0.08351364398944715}},
        {{-0.4159405263503921, -0.17288195325067557, 0.1744069311440906},
         {0.10128094350331796, 0.3734631813736608, 0.4532783056718559},
         {0.47012559384865327, 0.37299809358283004, 0.1390010729107525}}},
       1.1103001940868955},
      {"identity",
       NetworkActivation::Identity,
       {2},
       12,
       0.5,
       0.3,
       {{{0.36141027065055786, 0.4919568460424886, 0.34261015233030606},
         {0.3662994790563168, 0.11737735774676507, -0.2820777228285216}},
        {{-0.040241898199813345, -0.3572584712654627, -0.46245102396908916},
         {-0.46011756498771655, -0.4324056495407638, -0.21776492319014112},
         {-0.220864595376565, 0.08798445764887246, 0.3236343186827415}}},
       1.1289245093870515},
  };
  return cases;
}

// Lays the inputs out column by column: the value of a row and column is at col * 12 + row. Row 3
// of column 1, for example, is values[15], which is 1.8.
NumericRows inputRows() {
  NumericRows rows;
  rows.rows = kInputs.size();
  rows.cols = 2;
  for (std::size_t col = 0; col < 2; ++col) {
    for (const std::vector<double>& input : kInputs) rows.values.push_back(input[col]);
  }
  return rows;
}

// One target row per input with a 1 at the class index and 0 elsewhere, so class 2 becomes {0, 0,
// 1}.
std::vector<std::vector<double>> classIndicators() {
  std::vector<std::vector<double>> targets;
  for (int label : kClasses) {
    targets.emplace_back(3, 0.0);
    targets.back()[static_cast<std::size_t>(label)] = 1.0;
  }
  return targets;
}

// Builds fixed, repeatable weights for a network of 2 inputs, the given hidden layers and 3
// outputs. With neurons {3, 2} the widths are 2, 3, 2, 3, which gives three weight layers.
NetworkLayers startWeights(const std::vector<int>& neurons) {
  std::vector<int> widths{2};
  widths.insert(widths.end(), neurons.begin(), neurons.end());
  widths.push_back(3);
  NetworkLayers layers;
  for (std::size_t layer = 0; layer + 1 < widths.size(); ++layer) {
    layers.emplace_back();
    // The phase moves with the neuron, the weight and the layer, so neurons of a layer start out
    // different; hidden neurons with equal weights would get equal updates. The first weights of
    // the first neuron are 0.5 * sin(1.0), about 0.421, and 0.5 * sin(1.7), about 0.496.
    for (int n = 0; n < widths[layer + 1]; ++n) {
      layers.back().emplace_back();
      // The bound is inclusive to give each neuron one weight beyond its inputs, for the bias.
      for (int j = 0; j <= widths[layer]; ++j)
        layers.back().back().push_back(
            0.5 * std::sin(1.0 + 0.7 * j + 1.3 * n + 2.1 * static_cast<double>(layer)));
    }
  }
  return layers;
}

TEST(NeuralNetworkTest, OneEpochMatchesScikitLearn) {
  for (const EpochCase& reference : epochCases()) {
    SCOPED_TRACE(reference.name);
    NetworkSetup setup;
    setup.hiddenNeurons = reference.neurons;
    setup.hiddenActivation = reference.hidden;
    // Softmax with cross-entropy over one indicator per class is what scikit-learn's classifier
    // uses for three classes, so the two costs are comparable.
    setup.outputActivation = NetworkActivation::Softmax;
    setup.cost = NetworkCost::CrossEntropy;
    setup.classIndicators = true;
    setup.learningRate = reference.learningRate;
    setup.momentum = 0.0;
    setup.weightDecay = reference.weightDecay;
    setup.minibatchSize = reference.minibatch;
    // Rows must be taken in their given order: with batches smaller than the data, a shuffled
    // order would reach other weights than the reference.
    setup.sequential = true;
    NetworkTrainer trainer(inputRows(), classIndicators(), setup, startWeights(reference.neurons));
    trainer.runEpoch();
    // A reference into the trainer's own network, taken once the epoch has run.
    const NetworkLayers& after = trainer.network().layers;
    // The layer and neuron counts are asserted rather than expected, because the loops index the
    // reference with the sizes of the trained network.
    ASSERT_EQ(after.size(), reference.after.size());
    for (std::size_t layer = 0; layer < after.size(); ++layer) {
      ASSERT_EQ(after[layer].size(), reference.after[layer].size());
      for (std::size_t n = 0; n < after[layer].size(); ++n) {
        for (std::size_t w = 0; w < after[layer][n].size(); ++w)
          EXPECT_NEAR(after[layer][n][w], reference.after[layer][n][w], 1e-10)
              << layer << " " << n << " " << w;
      }
    }
    EXPECT_NEAR(trainer.meanError(inputRows(), classIndicators()), reference.crossEntropy, 1e-10);
  }
}

// Full-batch steps small enough never raise the error, whatever the
// activations and the cost.
TEST(NeuralNetworkTest, SmallFullBatchStepsLowerTheError) {
  // The five pairs mix bounded and unbounded activations with both costs, and include softmax as a
  // hidden activation, where each output depends on all the inputs of its layer.
  const struct {
    NetworkActivation hidden, output;
    NetworkCost cost;
  } cases[] = {
      {NetworkActivation::SymmetricSigmoid, NetworkActivation::Softmax, NetworkCost::CrossEntropy},
      {NetworkActivation::Logistic, NetworkActivation::Logistic, NetworkCost::CrossEntropy},
      {NetworkActivation::Gaussian, NetworkActivation::Softmax, NetworkCost::SquaredError},
      {NetworkActivation::LeakyReLU, NetworkActivation::Identity, NetworkCost::SquaredError},
      {NetworkActivation::Softmax, NetworkActivation::SymmetricSigmoid, NetworkCost::SquaredError}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.hidden) * 10 + static_cast<int>(c.output));
    NetworkSetup setup;
    setup.hiddenNeurons = {4, 3};
    setup.hiddenActivation = c.hidden;
    setup.outputActivation = c.output;
    setup.cost = c.cost;
    setup.classIndicators = true;
    setup.learningRate = 0.02;
    setup.momentum = 0.0;
    setup.weightDecay = 0.01;
    // A batch of all 12 rows makes each epoch one step along the full gradient. Smaller batches
    // could raise the overall error while lowering that of their own rows.
    setup.minibatchSize = static_cast<int>(kInputs.size());
    // No start weights are passed here, so the trainer supplies its own.
    NetworkTrainer trainer(inputRows(), classIndicators(), setup);
    double previous = trainer.meanError(inputRows(), classIndicators());
    const double first = previous;
    for (int epoch = 0; epoch < 40; ++epoch) {
      trainer.runEpoch();
      const double error = trainer.meanError(inputRows(), classIndicators());
      // The slack of 1e-12 allows for rounding once the error has nearly levelled off.
      EXPECT_LE(error, previous + 1e-12) << epoch;
      previous = error;
    }
    // The check on each step would also accept an error that never moves, so the last one must lie
    // strictly below the first.
    EXPECT_LT(previous, first);
  }
}

// Two groups far apart are learnt under every option.
TEST(NeuralNetworkTest, LearnsASeparableSet) {
  // The first five rows stay at or below 0.5 in both columns and the last five at or above 3.9,
  // which leaves a wide gap between the labels.
  const DataFrame X =
      vexaro_test::numbers({{L"a", {0.1, 0.4, 0.2, 0.5, 0.3, 4.1, 4.4, 4.2, 4.5, 4.3}},
                            {L"b", {0.2, 0.1, 0.5, 0.3, 0.4, 3.9, 4.2, 4.4, 4.0, 4.1}}});
  const DataFrameColumn labels(
      L"label", StringVector({L"n", L"n", L"n", L"n", L"n", L"y", L"y", L"y", L"y", L"y"}));
  const wchar_t* settings[] = {
      L"{\"costFunction\": 1, \"outputLayerActivation\": \"softmax\", \"learningOrder\": 1}",
      L"{\"costFunction\": 1, \"hiddenLayerActivation\": \"logistic\", \"outputLayerActivation\": "
      L"\"logistic\", \"minibatchSize\": 3}",
      L"{\"hiddenLayerActivation\": \"leakyRelu\", \"outputLayerActivation\": \"identity\", "
      L"\"weightDecay\": 0.001}",
      L"{\"hiddenLayerActivation\": \"gaussian\", \"outputLayerActivation\": \"relu\", "
      L"\"numNeurons\": [4, 3]}",
      L"{\"hiddenLayerActivation\": \"softmax\", \"outputLayerActivation\": \"tanh\", "
      L"\"minibatchSize\": 4, \"learningOrder\": 1}"};
  for (const wchar_t* setting : settings) {
    Classification::NeuralNetwork::Estimator estimator;
    estimator.fromKelvoString(setting);
    const NeuralNetworks::NeuralNetworkModel model = estimator.fit(X, labels);
    const DataFrame predicted = model.predict(X);
    // The model predicts its own training rows and must return every label in its original text
    // form.
    for (std::size_t row = 0; row < X.getNumRows(); ++row)
      EXPECT_EQ(predicted(row, 0).toString(), labels[row].toString())
          << toUtf8(setting) << " row " << row;
    // Column 1 of the log is the training error, with one row per epoch; the last must be below
    // the first.
    const DataFrame log = model.getTrainingLog();
    EXPECT_LT(log(log.getNumRows() - 1, 1).toDouble(), log(0, 1).toDouble()) << toUtf8(setting);
  }
}

// A numeric response mapped onto a bounded output activation: the fitted
// line stays within the training range, less the correction's margin.
TEST(NeuralNetworkTest, ResponseCorrectionKeepsTheOutputsInside) {
  for (const double correction : {0.0, 0.1, 0.25}) {
    Regression::NeuralNetwork::Estimator estimator;
    estimator.setOutputLayerActivation(NeuralNetworks::ActivationType::Logistic)
        .setResponseCorrection(correction)
        .setNumEpochs(300)
        .setLearningRate(0.05);
    const NeuralNetworks::NeuralNetworkModel model =
        estimator.fit(vexaro_test::lineX(), vexaro_test::lineY()(Util::all, std::size_t{0}));
    // The logistic output lies between 0 and 1, and the correction c maps the training range onto
    // c to 1 - c. Undoing that map stretches the full output range to span, with a margin of c *
    // span on each side. For c = 0.1 the span is 14.1 / 0.8 = 17.625 and the margin 1.7625, so
    // predictions stay between 1.3375 and 18.9625.
    const double span = (17.2 - 3.1) / (1.0 - 2.0 * correction);
    // Inputs of -100 and 100 push the network towards the ends of its output range, where the
    // bounds matter.
    const DataFrame far = model.predict(vexaro_test::numbers({{L"x", {-100.0, 100.0}}}));
    EXPECT_GT(far(0, 0).toDouble(), 3.1 - correction * span - 1e-9);
    EXPECT_LT(far(1, 0).toDouble(), 17.2 + correction * span + 1e-9);
    // A query at 4.5 checks the mapping back to response units, with a loose tolerance of 2.
    const DataFrame inside = model.predict(vexaro_test::numbers({{L"x", {4.5}}}));
    EXPECT_NEAR(inside(0, 0).toDouble(), 10.0, 2.0) << correction;
  }
}

// "numHiddenLayers" layers of "numNeurons" each, or a count per layer; a
// document of one layer, as the estimator wrote it before the setting
// existed, reads back as one layer.
TEST(NeuralNetworkTest, NumHiddenLayersRepeatsTheNeuronsOfALayer) {
  // A single count is repeated for each layer, so 3 with two layers becomes {3, 3}. A list of
  // several counts is kept as it is and must agree with the number of layers, and a missing count
  // falls back to 10.
  const struct {
    const wchar_t* settings;
    IntVector neurons;
  } cases[] = {
      {L"{}", {10}},
      {L"{\"numNeurons\": [4], \"numEpochs\": 30, \"learningRate\": 0.1}", {4}},
      {L"{\"numNeurons\": 4}", {4}},
      {L"{\"numNeurons\": 3, \"numHiddenLayers\": 2}", {3, 3}},
      {L"{\"numNeurons\": [5], \"numHiddenLayers\": 3}", {5, 5, 5}},
      {L"{\"numNeurons\": [4, 2], \"numHiddenLayers\": 2}", {4, 2}},
      {L"{\"numHiddenLayers\": 2}", {10, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.settings));
    Regression::NeuralNetwork::Estimator estimator;
    estimator.fromKelvoString(c.settings);
    EXPECT_EQ(estimator.getNumNeurons(), c.neurons);
    EXPECT_EQ(estimator.getNumHiddenLayers(), static_cast<int>(c.neurons.size()));
    // Writing the settings out and reading them into a fresh estimator must not expand the layers
    // a second time: {5, 5, 5} has to come back as three layers.
    Regression::NeuralNetwork::Estimator reread;
    reread.fromKelvoString(estimator.toKelvo());
    EXPECT_EQ(reread.getNumNeurons(), c.neurons);
  }

  // The fitted layers have the (inputs, neurons) of scikit-learn's
  // MLPRegressor(hidden_layer_sizes=(3, 3)) (reference/network-reference.txt),
  // each with a row of biases, and the saved document holds all three.
  Regression::NeuralNetwork::Estimator twoLayers;
  twoLayers.fromKelvoString(L"{\"numNeurons\": 3, \"numHiddenLayers\": 2, \"numEpochs\": 5}");
  const NeuralNetworks::NeuralNetworkModel model =
      twoLayers.fit(vexaro_test::lineX(), vexaro_test::lineY()(Util::all, std::size_t{0}));
  // Pairs of inputs and neurons for one input column, two hidden layers of 3 and one output.
  const std::vector<std::pair<std::size_t, std::size_t>> peerShapes{{1, 3}, {3, 3}, {3, 1}};
  const DataFrameVector weights = model.getNeuronWeights();
  ASSERT_EQ(weights.size(), peerShapes.size());
  for (std::size_t layer = 0; layer < weights.size(); ++layer) {
    // The weight frames hold one column per neuron and one row per input plus the bias row, so the
    // expected sizes are 2 by 3, 4 by 3 and 4 by 1.
    EXPECT_EQ(weights[layer].getNumRows(), peerShapes[layer].first + 1) << layer;
    EXPECT_EQ(weights[layer].getNumCols(), peerShapes[layer].second) << layer;
  }
  // The engine entry is a string that itself contains JSON, so it has to be parsed a second time
  // to reach the layers.
  const web::json::value saved = web::json::value::parse(toUtf8(model.toJSON()));
  EXPECT_EQ(web::json::value::parse(saved.at("engine").as_string()).at("layers").size(),
            peerShapes.size());
}

// Covers a list of two counts against three layers, a count of zero, and fractions where whole
// numbers are needed.
TEST(NeuralNetworkTest, RefusesHiddenLayersThatDisagreeWithTheNeurons) {
  for (const wchar_t* settings :
       {L"{\"numNeurons\": [3, 2], \"numHiddenLayers\": 3}", L"{\"numHiddenLayers\": 0}",
        L"{\"numHiddenLayers\": 1.5}", L"{\"numNeurons\": 2.5}"}) {
    SCOPED_TRACE(toUtf8(settings));
    Regression::NeuralNetwork::Estimator estimator;
    EXPECT_THROW(estimator.fromKelvoString(settings), Exception);
    // A refused document must leave the estimator at its default. This matters most for the first
    // case, whose neuron list is valid on its own and could otherwise be stored before the
    // mismatch is found.
    EXPECT_EQ(estimator.getNumNeurons(), IntVector{10});
  }
}

// "train_and_valid" stops on the mean error over the training and the
// validation rows together: the training log gives both means, and the
// tolerance is met first at another epoch than by either alone.
TEST(NeuralNetworkTest, TrainAndValidStopsOnTheErrorOfBothPartitions) {
  const DataFrame validX = vexaro_test::numbers({{L"x", {9, 10}}});
  const DataFrameColumn validY(L"y", Vector({19.0, 21.0}));
  const DataFrameColumn y = vexaro_test::lineY()(Util::all, std::size_t{0});
  // Fits with a separate validation set; the two input frames come first, then the two responses
  // in the same order.
  const auto fitted = [&](const wchar_t* settings) {
    Regression::NeuralNetwork::Estimator estimator;
    estimator.fromKelvoString(settings);
    return estimator.fit(vexaro_test::lineX(), validX, y, validY);
  };
  // The first run has no tolerance set and must complete all 60 epochs, which gives the full error
  // curves to choose a tolerance from.
  const DataFrame log = fitted(L"{\"numEpochs\": 60, \"learningRate\": 0.02}").getTrainingLog();
  ASSERT_EQ(log.getNumRows(), 60u);
  std::vector<double> training, validation, both;
  for (std::size_t epoch = 0; epoch < log.getNumRows(); ++epoch) {
    training.push_back(log(epoch, 1).toDouble());
    validation.push_back(log(epoch, 2).toDouble());
    // The pooled mean weights each partition by its rows, 8 for training and 2 for validation.
    // Means of 0.5 and 1.0 would give 0.6, not 0.75.
    both.push_back((8.0 * training.back() + 2.0 * validation.back()) / 10.0);
  }
  // The first epoch (from 1) whose error is at most the tolerance.
  const auto firstWithin = [](const std::vector<double>& errors, double tolerance) {
    for (std::size_t epoch = 0; epoch < errors.size(); ++epoch)
      if (errors[epoch] <= tolerance) return static_cast<int>(epoch) + 1;
    // Epochs count from 1, so 0 can stand for a tolerance that is never met.
    return 0;
  };
  double tolerance = 0.0;
  for (double error : both) {
    // Raised by a tiny fraction so that rounding, in the sum or in the tolerance's text form,
    // cannot push the stop to a later epoch.
    const double candidate = error * (1.0 + 1e-9);
    const int epoch = firstWithin(both, candidate);
    // Accepts a candidate only if the pooled error meets it after the first epoch and at another
    // epoch than either partition alone. A partition that never meets it yields 0, which also
    // counts as different.
    if (epoch > 1 && epoch != firstWithin(training, candidate) &&
        epoch != firstWithin(validation, candidate)) {
      tolerance = candidate;
      break;
    }
  }
  ASSERT_GT(tolerance, 0.0) << "no tolerance that the partitions meet at different epochs";
  // The second run repeats the first one's settings and adds only the stopping rule, so it must
  // follow the same error curve up to the stop. The comparison relies on training being
  // repeatable.
  const NeuralNetworks::NeuralNetworkModel model =
      fitted((L"{\"numEpochs\": 60, \"learningRate\": 0.02, \"dataForErrorComputation\": "
              L"\"train_and_valid\", \"errorTolerance\": " +
              kelvoNumberText(tolerance) + L"}")
                 .c_str());
  EXPECT_EQ(model.getNumEpochsUsed(), firstWithin(both, tolerance));
  EXPECT_EQ(model.getStoppingReason(), NeuralNetworks::StoppingRule::Type::ErrorTolerance);
  EXPECT_EQ(model.getPartitionCausedStopping(),
            NeuralNetworks::StoppingRule::Partition::TrainingAndValidation);
}

// The first three settings are read without complaint and refused only by fit; the later checks
// expect the setter or the parser itself to throw.
TEST(NeuralNetworkTest, RefusesSettingsItCannotTrain) {
  Classification::NeuralNetwork::Estimator crossEntropyOfTanh;
  // Cross-entropy takes logarithms of the outputs, and tanh can give negative ones.
  crossEntropyOfTanh.fromKelvoString(L"{\"costFunction\": 1, \"outputLayerActivation\": \"tanh\"}");
  EXPECT_THROW(crossEntropyOfTanh.fit(
                   vexaro_test::lineX(),
                   vexaro_test::texts(L"l", {L"a", L"a", L"a", L"a", L"b", L"b", L"b", L"b"})),
               Exception);
  Regression::NeuralNetwork::Estimator softmaxRegression;
  // Softmax outputs sum to 1, so a lone output would be 1 whatever the input.
  softmaxRegression.fromKelvoString(L"{\"outputLayerActivation\": \"softmax\"}");
  EXPECT_THROW(softmaxRegression.fit(vexaro_test::lineX(), vexaro_test::lineY()), Exception);
  // With identity activations nothing bounds the outputs, and a rate of 1000 makes the steps
  // overshoot further each time. The fit has to end in an exception instead of returning a model.
  Regression::NeuralNetwork::Estimator diverging;
  diverging.fromKelvoString(
      L"{\"hiddenLayerActivation\": \"identity\", \"outputLayerActivation\": \"identity\", "
      L"\"learningRate\": 1000}");
  EXPECT_THROW(diverging.fit(vexaro_test::lineX(), vexaro_test::lineY()), Exception);
  // A correction of 0.5 would leave no output range to map onto, since 1 - 2 * 0.5 is 0.
  EXPECT_THROW(diverging.setResponseCorrection(0.5), Exception);
  // The accepted name for this curve is "logistic", as used in the settings above; an unknown name
  // is refused.
  EXPECT_THROW(diverging.fromKelvoString(L"{\"hiddenLayerActivation\": \"sigmoid\"}"), Exception);
  // A network text without layers is refused when it is read.
  EXPECT_THROW(networkOfText("{\"layers\": []}"), Exception);
}

}  // namespace
