#pragma once
// What the estimators ask of OpenCV's ml module and k-means, done by the
// OpenCV engine module (platform/engines/opencv), which is loaded the first
// time an estimator needs it. Rows go to the engine in its single precision.
// A failure the engine reports while training or predicting throws
// std::runtime_error with the engine's message.

#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/NetworkTrainer.h"
#include "platform/vexarosdk/PrunedTree.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vexaro {

// One k-means start from a state of the engine's random generator.
struct KMeansStart {
  double withinSS = 0.0;
  std::vector<int> labels;      // per row, the engine's cluster number
  std::vector<float> centres;   // cluster after cluster
  std::uint64_t nextState = 0;  // the generator's state after the start
};

// A multi-layer perceptron being trained (NetworkTrainer).
class OpenCvNetwork {
 public:
  virtual ~OpenCvNetwork() = default;
  // One pass over the training rows in the given order; the first pass
  // draws the initial weights, later ones update them. False when the
  // engine could not train on the rows.
  virtual bool train(const std::vector<int>& order, bool updateWeights) = 0;
  virtual std::vector<std::vector<double>> outputs(const NumericRows& X) const = 0;
  virtual std::string engineText() const = 0;
  // Per layer after the input, per neuron: its weights, the bias last.
  virtual std::vector<std::vector<std::vector<double>>> layerWeights() const = 0;
};

class OpenCvEngine {
 public:
  // Per query row, the training rows of its k nearest neighbours by the
  // engine's brute-force search, nearest first.
  virtual std::vector<std::vector<int>> nearestTrainingRows(const NumericRows& training,
                                                            const NumericRows& query,
                                                            int k) const = 0;
  // k-means++ starts, stopping after at most maxIterations iterations.
  virtual KMeansStart kmeansStart(const NumericRows& rows, int numClusters, int maxIterations,
                                  std::uint64_t state) const = 0;
  // The outputs per row of the network saved in an engine text.
  virtual std::vector<std::vector<double>> networkOutputs(const std::string& engineText,
                                                          const NumericRows& query) const = 0;
  // As grownTreeSplits (OpenCvLearners.h); false when the engine grew no tree.
  virtual bool growTree(const NumericRows& rows, const std::vector<double>& targets,
                        const std::vector<double>& weights, bool classifier, int maxDepth,
                        int minSplit, std::vector<TreeNode>& grown) const = 0;
  // A network on the rows and their targets (one row of outputs per row).
  virtual std::unique_ptr<OpenCvNetwork> network(const NumericRows& X,
                                                 const std::vector<std::vector<double>>& targets,
                                                 const NetworkSetup& setup) const = 0;
  // The network held in an engine text; false when it holds none.
  virtual bool readNetwork(const std::string& engineText, TrainedNetwork& network) const = 0;

 protected:
  ~OpenCvEngine() = default;
};

// The loaded engine; a module that cannot be loaded throws
// platform::os::EngineModuleMissing.
const OpenCvEngine& openCvEngine();

}  // namespace Vexaro
