/*
 * Trains small regression networks through the flat C exports that the C# binding calls, and
 * checks their models, predictions, logs and failures. A test usually takes an estimator from
 * newNetwork, changes a few settings, fits it on the shared line data and reads the model back.
 * Estimators and models sit in smart pointers that call the exported delete functions, while
 * returned frames and strings are owned by plain unique_ptr. A refused call yields null and leaves
 * a message in the recorded reports. Those reports add up within a test, so the order of the calls
 * and the checks on them matters.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/NeuralNetworkExports.h"
#include "platform/vexarosdk/Scaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace neural_network_exports {

using namespace Vexaro;
using namespace Vexaro::NeuralNetworks;
namespace RN = Regression::NeuralNetwork;

using EstimatorPtr = std::unique_ptr<RN::Estimator, void (*)(RN::Estimator*)>;
using ModelPtr = std::unique_ptr<RN::Model, void (*)(RN::Model*)>;

// Hands the new estimator straight to a pointer that frees it through the exported delete
// function, so a failed assertion cannot leak it. The epoch count is the cap on training, which a
// stopping rule may cut short.
EstimatorPtr newNetwork(int epochs) {
  EstimatorPtr network(CSharp_new_Vexaro_Regression_NeuralNetwork_Estimator__SWIG_0(),
                       CSharp_delete_Vexaro_Regression_NeuralNetwork_Estimator);
  CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setNumEpochs(network.get(), epochs);
  return network;
}

// The estimator is const here, so one estimator can be fitted repeatedly and each result has its
// own owner. A failed fit gives an empty pointer, for which unique_ptr does not call the deleter,
// so callers test for null before use.
ModelPtr fitLine(const RN::Estimator* network) {
  return {CSharp_Vexaro_Regression_NeuralNetwork_Estimator_fit__SWIG_4(network, &lineX(), &lineY()),
          CSharp_delete_Vexaro_Regression_NeuralNetwork_Model};
}

// Returns the text by value because the exported string is deleted when this function ends. The
// result is dereferenced unchecked, so the model must be one that can be written as JSON.
WString json(const RN::Model* model) {
  const std::unique_ptr<WString> text(
      CSharp_Vexaro_Regression_NeuralNetwork_Model_toJSON__SWIG_1(model));
  return *text;
}

// Adds nothing to its base; googletest takes the suite name from this class. The exact report
// counts below rely on the list being empty when a test starts.
class NeuralNetworkExports : public RecordingCallbacks {};

// Each comparison changes one thing: the first two fits share all settings, the third differs from
// them in the weight seed, and the fourth differs from the third in the learning order seed.
// Comparing the fourth with the first would not show which seed had the effect.
TEST_F(NeuralNetworkExports, EpochsAreLoggedAndTheSameSeedsGiveTheSameNetwork) {
  EstimatorPtr network = newNetwork(5);
  const IntVector neurons{4, 3};
  // Besides setting two hidden layers, this checks that the call returns the very estimator it was
  // given, which lets calls be chained.
  EXPECT_EQ(
      CSharp_Vexaro_Regression_NeuralNetwork_Estimator_iSetNumNeurons(network.get(), &neurons),
      network.get());
  EXPECT_EQ(CSharp_Vexaro_Regression_NeuralNetwork_Estimator_getNumHiddenLayers(network.get()), 2);
  const ModelPtr first = fitLine(network.get());
  ModelPtr second = fitLine(network.get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(json(first.get()), json(second.get()));
  CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setWeightInitSeed(network.get(), 99);
  const ModelPtr reseeded = fitLine(network.get());
  EXPECT_NE(json(first.get()), json(reseeded.get()));
  CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setLearningOrderSeed(network.get(), 77);
  const ModelPtr reordered = fitLine(network.get());
  EXPECT_NE(json(reseeded.get()), json(reordered.get()));

  // Two fits are separate models: with the estimator and one of them
  // deleted, the other still predicts.
  network.reset();
  second.reset();
  const std::unique_ptr<DataFrame> predicted(
      CSharp_Vexaro_Regression_NeuralNetwork_Model_predict(first.get(), &lineX()));
  EXPECT_EQ(predicted->getNumRows(), 8u);

  // All 5 allowed epochs ran and the reason is the cap itself, so no other stopping rule ended the
  // training early. The log then has one row per epoch, numbered from 1.
  EXPECT_EQ(CSharp_Vexaro_Regression_NeuralNetwork_Model_getNumEpochsUsed(first.get()), 5);
  EXPECT_EQ(CSharp_Vexaro_Regression_NeuralNetwork_Model_getStoppingReason(first.get()),
            static_cast<int>(StoppingRule::Type::MaxEpochs));
  const std::unique_ptr<DataFrame> log(
      CSharp_Vexaro_Regression_NeuralNetwork_Model_getTrainingLog(first.get()));
  expectNumbersNear(frameColumn(*log, L"epoch"), {1, 2, 3, 4, 5}, 0);
  EXPECT_GE(CSharp_Vexaro_Regression_NeuralNetwork_Model_getTrainingTime(first.get()), 0.0);
  // Weights per layer after the input: a row per input and the bias, a
  // column per neuron.
  const std::unique_ptr<DataFrameVector> weights(
      CSharp_Vexaro_Regression_NeuralNetwork_Model_getNeuronWeights(first.get()));
  // Hidden layers of 4 and 3 neurons and one output give three matrices. The first has 2 rows, for
  // the single input x and the bias, and 4 columns.
  ASSERT_EQ(weights->size(), 3u);
  EXPECT_EQ((*weights)[0].getNumCols(), 4u);
  EXPECT_EQ((*weights)[0].getNumRows(), 2u);
  EXPECT_EQ((*weights)[1].getNumCols(), 3u);
  EXPECT_EQ((*weights)[2].getNumCols(), 1u);
  EXPECT_TRUE(reports().exceptions.empty());
}

// An error tolerance of 1e9 is met after the first epoch, so training ends at 1 of 50 epochs. The
// wide gap between those numbers keeps this stop distinct from reaching the cap.
TEST_F(NeuralNetworkExports, AToleranceOnTheValidationRowsStopsAtOnce) {
  const EstimatorPtr network = newNetwork(50);
  CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setErrorTolerance(network.get(), 1e9);
  // Enumerations cross the C interface as plain integers, hence the casts here and in the
  // comparisons below.
  CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setDataForErrorComputation(
      network.get(), static_cast<int>(StoppingRule::DataForErrorComputation::Validation));
  const DataFrame validX = numbers({{L"x", {9, 10}}});
  const DataFrame validY = numbers({{L"y", {19.0, 21.0}}});
  // This overload takes both predictor frames first and then both responses, training before
  // validation in each pair. Swapped frames would still compile, as all four have the same type.
  const ModelPtr model(CSharp_Vexaro_Regression_NeuralNetwork_Estimator_fit__SWIG_3(
                           network.get(), &lineX(), &validX, &lineY(), &validY),
                       CSharp_delete_Vexaro_Regression_NeuralNetwork_Model);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(CSharp_Vexaro_Regression_NeuralNetwork_Model_getNumEpochsUsed(model.get()), 1);
  EXPECT_EQ(CSharp_Vexaro_Regression_NeuralNetwork_Model_getStoppingReason(model.get()),
            static_cast<int>(StoppingRule::Type::ErrorTolerance));
  // The model also records which partition's error met the tolerance; it must be the one chosen in
  // the estimator's settings.
  EXPECT_EQ(CSharp_Vexaro_Regression_NeuralNetwork_Model_getPartitionCausedStopping(model.get()),
            static_cast<int>(StoppingRule::Partition::Validation));
}

TEST_F(NeuralNetworkExports, EveryTrainingOptionTrains) {
  // The lambdas capture nothing, so they convert to plain function pointers. Each entry is one
  // configuration to be trained by itself.
  const std::vector<void (*)(RN::Estimator*)> options{
      [](RN::Estimator* e) {
        CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setWeightDecay(e, 0.1);
      },
      [](RN::Estimator* e) {
        CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setMinibatchSize(e, 4);
      },
      [](RN::Estimator* e) {
        CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setLearningOrder(
            e, static_cast<int>(LearningOrder::Sequential));
      },
      [](RN::Estimator* e) {
        CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setResponseCorrection(e, 0.05);
      },
      [](RN::Estimator* e) {
        // These two settings belong together: with the cross entropy alone the fit is refused, as
        // the end of this test shows.
        CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setCostFunction(
            e, static_cast<int>(ErrorFunction::CrossEntropy));
        CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setOutputLayerActivation(
            e, static_cast<int>(ActivationType::Logistic));
      },
      [](RN::Estimator* e) {
        CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setOutputLayerActivation(
            e, static_cast<int>(ActivationType::Identity));
      },
  };
  for (const auto configure : options) {
    // A fresh estimator for each option keeps settings from piling up, so a failure points to one
    // configuration.
    const EstimatorPtr network = newNetwork(2);
    configure(network.get());
    const ModelPtr model = fitLine(network.get());
    ASSERT_NE(model, nullptr);
    const std::unique_ptr<DataFrame> predicted(
        CSharp_Vexaro_Regression_NeuralNetwork_Model_predict(model.get(), &lineX()));
    // Two epochs promise no accuracy, so the check asks just for finite numbers and would catch a
    // NaN or an infinity.
    for (const double value : frameColumn(*predicted, L"predictions"))
      EXPECT_TRUE(std::isfinite(value));
  }
  // This has to come before the failing case below, which adds a message to the same list.
  EXPECT_TRUE(reports().exceptions.empty());
  // The cross entropy needs outputs that are probabilities.
  const EstimatorPtr network = newNetwork(2);
  CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setCostFunction(
      network.get(), static_cast<int>(ErrorFunction::CrossEntropy));
  // The null result and the single message show that the combination is refused as a whole, with
  // nothing else reported along the way.
  EXPECT_EQ(fitLine(network.get()), nullptr);
  EXPECT_EQ(reports().exceptions,
            std::vector<std::string>{
                "The cross entropy needs the logistic or the softmax output activation."});
}

// Identity and rectifier units have no bounded output range, so their
// outputs are not rescaled; a network of them still predicts numbers.
TEST_F(NeuralNetworkExports, UnboundedActivationsPredictNumbers) {
  for (const ActivationType activation : {ActivationType::Identity, ActivationType::ReLU}) {
    const EstimatorPtr network = newNetwork(5);
    CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setLearningRate(network.get(), 0.01);
    CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setHiddenLayerActivation(
        network.get(), static_cast<int>(activation));
    CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setOutputLayerActivation(
        network.get(), static_cast<int>(activation));
    const ModelPtr model = fitLine(network.get());
    // ASSERT_NE leaves the test at once, so a null model never reaches the predict call; the
    // streamed number tells which activation was being tried.
    ASSERT_NE(model, nullptr) << static_cast<int>(activation);
    const std::unique_ptr<DataFrame> predicted(
        CSharp_Vexaro_Regression_NeuralNetwork_Model_predict(model.get(), &lineX()));
    ASSERT_NE(predicted, nullptr);
    for (const double value : frameColumn(*predicted, L"predictions"))
      EXPECT_TRUE(std::isfinite(value)) << static_cast<int>(activation);
  }
  EXPECT_TRUE(reports().exceptions.empty());
}

// Refused values return null where an accepted one returns the estimator. The reports are not
// cleared in between, so the expected count grows from 3 after the setters to 4 after the string
// lookup.
TEST_F(NeuralNetworkExports, EnumerationsOutsideTheirValuesFail) {
  const EstimatorPtr network = newNetwork(2);
  EXPECT_EQ(CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setCostFunction(network.get(), 7),
            nullptr);
  EXPECT_EQ(
      CSharp_Vexaro_Regression_NeuralNetwork_Estimator_setHiddenLayerActivation(network.get(), -1),
      nullptr);
  // The cost function was never set successfully, so this reads the default and shows that the
  // refused 7 did not replace it.
  EXPECT_EQ(CSharp_Vexaro_Regression_NeuralNetwork_Estimator_getCostFunction(network.get()),
            static_cast<int>(ErrorFunction::SquaredError));
  // An empty list of layer sizes is refused too, which makes the third report.
  const IntVector none;
  EXPECT_EQ(CSharp_Vexaro_Regression_NeuralNetwork_Estimator_iSetNumNeurons(network.get(), &none),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 3u);
  const std::unique_ptr<WString> relu(
      CSharp_Vexaro_Regression_NeuralNetwork_Estimator_getActivationString(
          static_cast<int>(ActivationType::ReLU)));
  EXPECT_EQ(*relu, L"relu");
  EXPECT_EQ(CSharp_Vexaro_Regression_NeuralNetwork_Estimator_getActivationString(9), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 4u);
}

// The network learns on the rescaled line; its PMML file takes raw x
// through the scaler's field. tests/bindings/csharp/reference/pmml-scorer.py
// on the written file scores x = 2.5 and 9 as the values below, which the
// model predicts for the rescaled rows.
TEST_F(NeuralNetworkExports, PmmlFileScoresAsTheNetworkPredicts) {
  // One scaler serves the training rows, the queries and both PMML exports. The network knows
  // rescaled x alone, so a different scaler at any of these places would break the agreement
  // between the file and the predictions.
  const Scaler::Model scaler(StringVector{L"x"}, L"standardize", {4.5}, {2.0});
  const DataFrame scaledX = scaler.transform(lineX());
  const EstimatorPtr network = newNetwork(30);
  const ModelPtr model(CSharp_Vexaro_Regression_NeuralNetwork_Estimator_fit__SWIG_4(
                           network.get(), &scaledX, &lineY()),
                       CSharp_delete_Vexaro_Regression_NeuralNetwork_Model);
  ASSERT_NE(model, nullptr);
  const DataFrame queries = scaler.transform(numbers({{L"x", {2.5, 9.0}}}));
  const std::unique_ptr<DataFrame> predicted(
      CSharp_Vexaro_Regression_NeuralNetwork_Model_predict(model.get(), &queries));
  ASSERT_NE(predicted, nullptr);
  // These figures come from a fit with default settings apart from the 30 epochs. A changed
  // default, such as a seed or the learning rate, moves them far beyond 1e-9, and the reference
  // values must then be produced again.
  EXPECT_NEAR(frameColumn(*predicted, L"predictions")[0], 5.765115670441388, 1e-9);
  EXPECT_NEAR(frameColumn(*predicted, L"predictions")[1], 16.624854358687575, 1e-9);

  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "neural-network-export-test.pmml";
  // A file left by an earlier run would make the existence check below pass without anything being
  // written. Removing a file that is not there is no error.
  std::filesystem::remove(file);
  const WString path(file.wstring());
  CSharp_Vexaro_Regression_NeuralNetwork_Model_iToPMML__SWIG_4(model.get(), &path, &scaler);
  EXPECT_TRUE(std::filesystem::exists(file));
  // The overload without a path returns the document as text, so its content can be searched
  // without reading the file.
  const std::unique_ptr<WString> pmml(
      CSharp_Vexaro_Regression_NeuralNetwork_Model_iToPMML__SWIG_2(model.get(), &scaler));
  ASSERT_NE(pmml, nullptr);
  EXPECT_NE(pmml->find(L"<NormContinuous field=\"normalized(x)\">"), WString::npos);
  EXPECT_NE(pmml->find(L"<NeuralLayer numberOfNeurons=\"1\" activationFunction=\"identity\">"),
            WString::npos);
  EXPECT_TRUE(reports().exceptions.empty());
}

}  // namespace neural_network_exports
