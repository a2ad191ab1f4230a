#pragma once
// A multi-layer perceptron and its trainer: minibatch gradient descent with
// momentum and weight decay on the squared error or the cross entropy, one
// epoch at a time.
//
// The network standardises its inputs (x * scale + shift: zero mean, unit
// variance over the training rows), passes them through the hidden layers
// (each neuron applies the hidden activation to the weighted sum of the
// previous layer's values plus its bias) and an output layer with its own
// activation, and maps the outputs back to the responses (y * scale +
// shift). Class indicators (0 or 1) need no mapping. A numeric response is
// standardised for an unbounded output activation; for a bounded one its
// training range is mapped onto the activation's range, less the response
// correction's share of that range at either end.
//
// Activations: the symmetric sigmoid is tanh(z), the Gaussian e^(-z^2), the
// logistic 1 / (1 + e^(-z)), the leaky rectifier max(z, 0.01 z), the
// soft-max e^(z_j) / sum_k e^(z_k) over the layer.
//
// Per minibatch the gradient is the mean of the rows' gradients of their
// cost (1/2 sum_k (o_k - t_k)^2, or the cross entropy -sum_k t_k ln o_k of
// a soft-max output and -sum_k (t_k ln o_k + (1 - t_k) ln(1 - o_k)) of
// logistic ones), plus weightDecay * W / (rows in the batch) on the weights
// (not the biases); then v = momentum * v - learningRate * gradient and
// W += v. Rows come in their order, or shuffled each epoch by the order
// seed and the epoch; the last batch of an epoch may be smaller.

#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/ModelData.h"

#include <string>
#include <vector>

namespace Vexaro {

// In the order of the library's activation enumeration.
enum class NetworkActivation {
  Identity,
  SymmetricSigmoid,
  Gaussian,
  ReLU,
  LeakyReLU,
  Logistic,
  Softmax
};
enum class NetworkCost { SquaredError, CrossEntropy };
constexpr double kLeakyRectifierSlope = 0.01;

// Per layer, per neuron: the weights of the previous layer's values, then
// the bias.
using NetworkLayers = std::vector<std::vector<std::vector<double>>>;

struct TrainedNetwork {
  std::vector<double> inputScales, inputShifts;
  NetworkLayers layers;  // the hidden layers, then the output layer
  NetworkActivation hiddenActivation = NetworkActivation::SymmetricSigmoid;
  NetworkActivation outputActivation = NetworkActivation::SymmetricSigmoid;
  std::vector<double> outputScales, outputShifts;
};

// Each neuron's weighted sum of the previous layer's values plus its bias.
std::vector<double> neuronSums(const NetworkLayers::value_type& neurons,
                               const std::vector<double>& previous);
// A layer's values: the activation of each sum (the soft-max over them all).
std::vector<double> activatedValues(NetworkActivation activation, const std::vector<double>& sums);
// The network's outputs per row of X, in the responses' units.
std::vector<std::vector<double>> networkOutputs(const TrainedNetwork& network,
                                                const NumericRows& X);
// The network as text (a JSON document) and back; a text that holds no
// consistent network throws.
std::string networkText(const TrainedNetwork& network);
TrainedNetwork networkOfText(const std::string& text);

struct NetworkSetup {
  std::vector<int> hiddenNeurons;
  NetworkActivation hiddenActivation = NetworkActivation::SymmetricSigmoid;
  NetworkActivation outputActivation = NetworkActivation::SymmetricSigmoid;
  NetworkCost cost = NetworkCost::SquaredError;
  bool classIndicators = false;  // the targets are class indicators
  double learningRate = 0.1;
  double momentum = 0.1;
  double weightDecay = 0.0;
  int minibatchSize = 1;
  bool sequential = false;
  double responseCorrection = 0.0;
  int weightSeed = 12345;
  int orderSeed = 12345;
};

class NetworkTrainer {
 public:
  // targets: one row of responses per training row. The start weights are
  // drawn (seeded) uniformly within +-sqrt(6 / (fan in + fan out)), for
  // logistic neurons +-sqrt(2 / (fan in + fan out)); a cost the output
  // activation cannot carry
  // (the cross entropy needs logistic or soft-max outputs) throws.
  NetworkTrainer(const NumericRows& X, const std::vector<std::vector<double>>& targets,
                 const NetworkSetup& setup);
  // The same, starting from the given weights of the standardised network.
  NetworkTrainer(const NumericRows& X, const std::vector<std::vector<double>>& targets,
                 const NetworkSetup& setup, NetworkLayers start);

  void runEpoch();
  const TrainedNetwork& network() const { return network_; }
  // The mean cost over the rows: the squared error sum_k (y_k - t_k)^2 in
  // the responses' units, or the cross entropy.
  double meanError(const NumericRows& X, const std::vector<std::vector<double>>& targets) const;
  // The mean cost of answering every row with the targets' mean.
  double nullModelError(const std::vector<std::vector<double>>& targets) const;
  // Per layer: its weights, one column per neuron (the last row the bias).
  DataFrameVector layerWeights() const;

 private:
  std::vector<double> networkTargets(const std::vector<double>& responses) const;

  NetworkSetup setup_;
  TrainedNetwork network_;
  NumericRows inputs_;  // standardised
  std::vector<std::vector<double>> targets_;  // in the network's units
  NetworkLayers velocities_;
  int epochs_ = 0;
};

}  // namespace Vexaro
