#pragma once
// Multi-layer perceptrons for classification (one output per class) and
// regression, trained by the project's own minibatch gradient descent
// (NetworkTrainer.h) one epoch at a time until a stopping rule holds:
// "numEpochs" (100), an error at most "errorTolerance", a relative change
// of the error below "minRelativeErrorChange" or, against the null model's
// error, below "minRelativeErrorChangeComparedToNullModel",
// "maxNumEpochsWithNoImprovement" epochs without a better error (early
// stopping: the best epoch's weights are kept), or "maxTrainingTimeSeconds"
// (each 0: off). The error is the cost function's mean over the training
// rows (the squared error in the responses' units, or the cross entropy),
// or, when validation rows are given, over them or over the training and
// validation rows together, as "dataForErrorComputation" says.
// "weightInitSeed" draws the start weights; rows come in the data's order
// ("learningOrder" sequential) or shuffled each epoch by
// "learningOrderSeed"; "minibatchSize" rows share each update;
// "weightDecay" adds weightDecay * W / (rows in the batch) to the weights'
// gradient; "responseCorrection" (in [0, 0.5)) keeps that share of a
// bounded output activation's range free at either end when a numeric
// response is mapped onto it. The output layer has its own activation;
// the cross entropy needs the logistic or softmax output activation.
// "numNeurons" gives the neurons of each hidden layer (one count for all,
// or a list of a count per layer), "numHiddenLayers" how many there are.

#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/IntVector.h"
#include "platform/vexarosdk/FitSettings.h"
#include "platform/vexarosdk/NetworkModel.h"
#include "platform/vexarosdk/PriorProbabilities.h"

#include <type_traits>

namespace Vexaro::NeuralNetworks {

enum class ActivationType {
  Identity = 0,
  SymmetricSigmoid = 1,
  Gaussian = 2,
  ReLU = 3,
  LeakyReLU = 4,
  Logistic = 5,
  Softmax = 6
};
enum class ErrorFunction { SquaredError = 0, CrossEntropy = 1 };
enum class LearningOrder { Random = 0, Sequential = 1 };
namespace StoppingRule {
enum class DataForErrorComputation { Training = 0, Validation = 1, TrainingAndValidation = 2 };
enum class Type {
  MaxEpochs = 0,
  ErrorTolerance = 1,
  RelativeErrorChange = 2,
  RelativeErrorChangeComparedToNullModel = 3,
  NoImprovement = 4,
  MaxTrainingTime = 5
};
enum class Partition { Training = 0, Validation = 1, TrainingAndValidation = 2 };
}  // namespace StoppingRule

// The display name of an activation; an unknown one throws.
WString activationName(ActivationType type);

struct NetworkSettings {
  ErrorFunction costFunction = ErrorFunction::SquaredError;
  StoppingRule::DataForErrorComputation dataForErrorComputation =
      StoppingRule::DataForErrorComputation::Training;
  double errorTolerance = 0.0;
  ActivationType hiddenLayerActivation = ActivationType::SymmetricSigmoid;
  ActivationType outputLayerActivation = ActivationType::SymmetricSigmoid;
  LearningOrder learningOrder = LearningOrder::Random;
  int learningOrderSeed = 12345;
  double learningRate = 0.1;
  int maxNumEpochsWithNoImprovement = 0;
  double maxTrainingTimeSeconds = 0.0;
  double minRelativeErrorChange = 0.0;
  double minRelativeErrorChangeComparedToNullModel = 0.0;
  int minibatchSize = 1;
  int numEpochs = 100;
  double responseCorrection = 0.0;
  double weightDecay = 0.0;
  int weightInitSeed = 12345;
  double weightMomentum = 0.1;
  IntVector numNeurons{10};
};

// Each value in range (enumerations known, counts and rates not negative,
// at least one epoch, a learning rate above 0, neurons at least 1); any
// other throws.
void checkNetworkSettings(const NetworkSettings& settings);

struct NetworkRun {
  std::string engineText;
  DataFrame log;  // "epoch", "trainingError", "validationError"
  int epochs = 0;
  StoppingRule::Type reason = StoppingRule::Type::MaxEpochs;
  StoppingRule::Partition partition = StoppingRule::Partition::Training;
  double seconds = 0.0;
  DataFrameVector weights;
};

class NeuralNetworkModel : public TrainedNetworkModel, public DataFrameVectorExportable {
 public:
  VEXARO_MODEL_NAMED_AS(NeuralNetworkModel)
  NeuralNetworkModel(StringVector colNames, WString targetName, StringVector classes,
                     std::vector<double> priors, NetworkRun run);

  // With a success class set, by the success rule (SuccessRule.h).
  DataFrame predict(const DataFrame& features) const override;
  DataFrame posteriorProbability(const DataFrame& features) const {
    return posteriorProbabilities(features);
  }
  WString toString() const override { return FittedModel::toString(); }
  // The training log and the neuron weights.
  DataFrameVector toDataFrameVector() const override;
  void validate() const;

  const StringVector& getColNames() const { return colNames_; }
  const StringVector& getIndexColNames() const { return indexColNames_; }
  const WString& getTargetColName() const { return targetName_; }
  const WString& getSuccessClass() const { return successClass_; }
  double getSuccessProbability() const { return successProbability_; }
  NeuralNetworkModel& setSuccessClass(const WString& className);
  NeuralNetworkModel& setSuccessProbability(double probability);
  DataFrame priorProbability() const;
  const IntVector& getCategoricalFeaturesOffsets() const { return categoricalOffsets_; }
  const StringVector& getCategoricalFeaturesNames() const { return categoricalNames_; }
  DataFrame getCategoricalFeaturesInfo() const { return CategoricalFeatures().info(); }

  DataFrameVector getNeuronWeights() const { return run_.weights; }
  int getNumEpochsUsed() const { return run_.epochs; }
  StoppingRule::Type getStoppingReason() const { return run_.reason; }
  StoppingRule::Partition getPartitionCausedStopping() const { return run_.partition; }
  DataFrame getTrainingLog() const { return run_.log; }
  double getTrainingTime() const { return run_.seconds; }

 private:
  // The network's PMML once trained.
  WString modelPMML() const override;

  StringVector colNames_;
  StringVector indexColNames_;
  WString targetName_;
  StringVector classes_;
  std::vector<double> priors_;
  NetworkRun run_;
  WString successClass_;
  double successProbability_ = 0.5;
  IntVector categoricalOffsets_;
  StringVector categoricalNames_;
};

class NeuralNetworkEstimator : public Supervised::Estimatable {
 public:
  NeuralNetworkModel fit(const DataFrame& X, const DataFrameColumn& y) const;
  NeuralNetworkModel fit(const DataFrame& X, const DataFrame& Y) const;
  NeuralNetworkModel fit(const DataFrame& trainX, const DataFrame& validX,
                         const DataFrameColumn& trainY, const DataFrameColumn& validY) const;
  NeuralNetworkModel fit(const DataFrame& trainX, const DataFrame& validX, const DataFrame& trainY,
                         const DataFrame& validY) const;
  using Supervised::Estimatable::fit;

  const NetworkSettings& settings() const { return settings_; }
  int getNumHiddenLayers() const { return static_cast<int>(settings_.numNeurons.size()); }
  const IntVector& getNumNeurons() const { return settings_.numNeurons; }
  const StringVector& getCategoricalFeaturesNames() const { return categorical_.getNames(); }
  const IntVector& getCategoricalFeaturesOffsets() const { return categorical_.getOffsets(); }
  DataFrame getCategoricalFeaturesInfo() const { return categorical_.info(); }
  static WString getActivationString(ActivationType type) { return activationName(type); }
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 protected:
  explicit NeuralNetworkEstimator(bool classifier) : classifier_(classifier) {}
  // Sets one setting; a value out of range throws and changes nothing.
  template <typename Value>
  void setNetworkSetting(Value NetworkSettings::*member, std::type_identity_t<Value> value) {
    NetworkSettings changed = settings_;
    changed.*member = value;
    checkNetworkSettings(changed);
    settings_ = changed;
  }
  CategoricalFeatures categorical_;
  PriorProbabilities priors_;

 private:
  std::shared_ptr<Supervised::Modelable> internal_fit(const DataFrame& X,
                                                      const DataFrameColumn& y) const override;
  std::shared_ptr<Supervised::Modelable> validated_fit(const DataFrame& X, const DataFrameColumn& y,
                                                       const DataFrame& validX,
                                                       const DataFrame& validY) const override;
  NeuralNetworkModel trained(const DataFrame& X, const DataFrameColumn& y, const DataFrame* validX,
                             const DataFrameColumn* validY) const;

  bool classifier_;
  NetworkSettings settings_;
};

// The setters every network estimator shares, answering the concrete
// class.
template <typename Self>
class NetworkSetters : public NeuralNetworkEstimator {
 public:
#define VEXARO_NETWORK_PAIR(Name, member, Type)         \
  Type get##Name() const { return settings().member; }  \
  Self& set##Name(Type value) {                         \
    setNetworkSetting(&NetworkSettings::member, value); \
    return static_cast<Self&>(*this);                   \
  }
  VEXARO_NETWORK_PAIR(CostFunction, costFunction, ErrorFunction)
  VEXARO_NETWORK_PAIR(DataForErrorComputation, dataForErrorComputation,
                      StoppingRule::DataForErrorComputation)
  VEXARO_NETWORK_PAIR(ErrorTolerance, errorTolerance, double)
  VEXARO_NETWORK_PAIR(HiddenLayerActivation, hiddenLayerActivation, ActivationType)
  VEXARO_NETWORK_PAIR(LearningOrder, learningOrder, LearningOrder)
  VEXARO_NETWORK_PAIR(LearningOrderSeed, learningOrderSeed, int)
  VEXARO_NETWORK_PAIR(LearningRate, learningRate, double)
  VEXARO_NETWORK_PAIR(MaxNumEpochsWithNoImprovement, maxNumEpochsWithNoImprovement, int)
  VEXARO_NETWORK_PAIR(MaxTrainingTimeSeconds, maxTrainingTimeSeconds, double)
  VEXARO_NETWORK_PAIR(MinRelativeErrorChange, minRelativeErrorChange, double)
  VEXARO_NETWORK_PAIR(MinRelativeErrorChangeComparedToNullModel,
                      minRelativeErrorChangeComparedToNullModel, double)
  VEXARO_NETWORK_PAIR(MinibatchSize, minibatchSize, int)
  VEXARO_NETWORK_PAIR(NumEpochs, numEpochs, int)
  VEXARO_NETWORK_PAIR(OutputLayerActivation, outputLayerActivation, ActivationType)
  VEXARO_NETWORK_PAIR(WeightDecay, weightDecay, double)
  VEXARO_NETWORK_PAIR(WeightInitSeed, weightInitSeed, int)
  VEXARO_NETWORK_PAIR(WeightMomentum, weightMomentum, double)
  VEXARO_NETWORK_PAIR(ResponseCorrection, responseCorrection, double)
#undef VEXARO_NETWORK_PAIR
  Self& setNumNeurons(const IntVector& neurons) {
    setNetworkSetting(&NetworkSettings::numNeurons, neurons);
    return static_cast<Self&>(*this);
  }
  Self& setCategoricalFeaturesNames(const StringVector& names) {
    categorical_.setNames(names);
    return static_cast<Self&>(*this);
  }
  Self& setCategoricalFeaturesOffsets(const IntVector& offsets) {
    categorical_.setOffsets(offsets);
    return static_cast<Self&>(*this);
  }

 protected:
  using NeuralNetworkEstimator::NeuralNetworkEstimator;
};

}  // namespace Vexaro::NeuralNetworks

namespace Vexaro::Classification::NeuralNetwork {
using namespace ::Vexaro::NeuralNetworks;
using Model = NeuralNetworkModel;
class Estimator : public NetworkSetters<Estimator> {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : NetworkSetters(true) {}
  PriorProbMethodType getPriorProbMethod() const { return priors_.getPriorProbMethod(); }
  Estimator& setPriorProbMethod(PriorProbMethodType method) {
    priors_.setPriorProbMethod(method);
    return *this;
  }
  double getPriorProb(const WString& className) const { return priors_.getPriorProb(className); }
  Estimator& setPriorProb(const WString& className, double prior) {
    priors_.setPriorProb(className, prior);
    return *this;
  }
};
}  // namespace Vexaro::Classification::NeuralNetwork

namespace Vexaro::Regression::NeuralNetwork {
using namespace ::Vexaro::NeuralNetworks;
using Model = NeuralNetworkModel;
class Estimator : public NetworkSetters<Estimator> {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : NetworkSetters(false) {}
};
}  // namespace Vexaro::Regression::NeuralNetwork
