#pragma once
// A multi-layer perceptron trained epoch by epoch by backpropagation on
// OpenCV's ANN_MLP: each epoch passes once over the training rows, updating
// the weights row by row. The engine draws its initial weights itself; the
// rows reach it in a seeded order, the first epoch's by weightSeed.

#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/ModelData.h"

#include <memory>
#include <string>
#include <vector>

namespace Vexaro {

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
  struct Engine;
  std::unique_ptr<Engine> engine_;
  int epochs_ = 0;
  int firstSeed_;
  int orderSeed_;
};

}  // namespace Vexaro
