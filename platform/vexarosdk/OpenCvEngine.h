#pragma once
// What the estimators ask of OpenCV's ml module and k-means, done by the
// OpenCV engine module (platform/engines/opencv), which is loaded the first
// time an estimator needs it. Rows go to the engine in its single precision.
// A failure the engine reports while training or predicting throws
// std::runtime_error with the engine's message.

#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/PrunedTree.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vexaro {

// A k-means start from a state of the engine's random generator.
struct KMeansStart {
  std::vector<int> labels;      // per row, the engine's cluster number
  std::uint64_t nextState = 0;  // the generator's state after the start
};

class OpenCvEngine {
 public:
  // Per query row, the training rows of its k nearest neighbours by the
  // engine's brute-force search, nearest first.
  virtual std::vector<std::vector<int>> nearestTrainingRows(const NumericRows& training,
                                                            const NumericRows& query,
                                                            int k) const = 0;
  // The engine's k-means++ start: each row's nearest seed, as its k-means
  // leaves the rows after the first of its iterations.
  virtual KMeansStart kmeansStart(const NumericRows& rows, int numClusters,
                                  std::uint64_t state) const = 0;
  // As grownTreeSplits (OpenCvLearners.h); false when the engine grew no tree.
  virtual bool growTree(const NumericRows& rows, const std::vector<double>& targets,
                        const std::vector<double>& weights, bool classifier, int maxDepth,
                        int minSplit, std::vector<TreeNode>& grown) const = 0;

 protected:
  ~OpenCvEngine() = default;
};

// The loaded engine; a module that cannot be loaded throws
// platform::os::EngineModuleMissing.
const OpenCvEngine& openCvEngine();

}  // namespace Vexaro
