#pragma once
// A multi-layer perceptron trained epoch by epoch by backpropagation on
// OpenCV's ANN_MLP: each epoch passes once over the training rows, updating
// the weights row by row. The engine draws its initial weights itself; the
// rows reach it in a seeded order, the first epoch's by weightSeed.

#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/ModelData.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Vexaro {

class OpenCvNetwork;

// The activation codes of the engine that the network can use.
enum class NetworkActivation { Identity, SymmetricSigmoid, Gaussian, ReLU, LeakyReLU };

struct NetworkSetup {
  std::vector<int> hiddenNeurons;
  NetworkActivation activation = NetworkActivation::SymmetricSigmoid;
  double learningRate = 0.1;
  double momentum = 0.1;
  int weightSeed = 12345;
  int orderSeed = 12345;
};

// A trained network as the engine computes it: the inputs rescaled
// (x * scale + shift), each layer's neurons applying the activation to
// their weighted sums, and the outputs rescaled (y * scale + shift). The
// symmetric sigmoid is beta (1 - e^(-alpha z)) / (1 + e^(-alpha z)), the
// Gaussian beta e^(-(alpha z)^2).
struct TrainedNetwork {
  std::vector<double> inputScales, inputShifts;
  // Per layer, per neuron: the weights of the previous layer's values,
  // then the bias.
  std::vector<std::vector<std::vector<double>>> layers;
  NetworkActivation activation = NetworkActivation::SymmetricSigmoid;
  double alpha = 1.0;
  double beta = 1.0;
  std::vector<double> outputScales, outputShifts;
};

// The network held in an engine text (NetworkTrainer::engineText); a text
// the engine cannot read throws.
TrainedNetwork trainedNetwork(const std::string& engineText);

class NetworkTrainer {
 public:
  // targets: one row of outputs per training row.
  NetworkTrainer(const NumericRows& X, const std::vector<std::vector<double>>& targets,
                 const NetworkSetup& setup);
  ~NetworkTrainer();
  NetworkTrainer(const NetworkTrainer&) = delete;
  NetworkTrainer& operator=(const NetworkTrainer&) = delete;

  void runEpoch();
  // The network's outputs per row of X.
  std::vector<std::vector<double>> outputs(const NumericRows& X) const;
  // The engine's serialised form, which OpenCvModel predicts with.
  std::string engineText() const;
  // Per layer after the input: its weights, one column per neuron (the
  // last row the bias).
  DataFrameVector layerWeights() const;

 private:
  std::unique_ptr<OpenCvNetwork> network_;
  std::size_t rows_;
  int epochs_ = 0;
  int firstSeed_;
  int orderSeed_;
};

}  // namespace Vexaro
