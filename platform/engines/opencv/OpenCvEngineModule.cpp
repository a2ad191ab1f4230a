// The OpenCV engine module: OpenCV's ml module and k-means behind the
// estimators' OpenCvEngine interface. All OpenCV calls stay in this file.

#include "platform/os/EngineModule.h"
#include "platform/vexarosdk/OpenCvEngine.h"

#include <opencv2/core.hpp>
#include <opencv2/ml.hpp>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace Vexaro {
namespace {

// Rows as OpenCV's single-precision sample matrix.
cv::Mat sampleMatrix(const NumericRows& data) {
  // OpenCV's trainers take CV_32F samples, so each double is narrowed to about seven significant
  // digits; values that differ only beyond that become equal here.
  cv::Mat samples(static_cast<int>(data.rows), static_cast<int>(data.cols), CV_32F);
  for (std::size_t row = 0; row < data.rows; ++row) {
    for (std::size_t col = 0; col < data.cols; ++col) {
      samples.at<float>(static_cast<int>(row), static_cast<int>(col)) =
          static_cast<float>(data.at(row, col));
    }
  }
  return samples;
}

// Holds no fields: each call builds its own OpenCV model and copies the answer into plain vectors,
// so one const instance can serve every call. The one state it touches outside a call's locals is
// OpenCV's random generator, in kmeansStart.
class Engine : public OpenCvEngine {
 public:
  std::vector<std::vector<int>> nearestTrainingRows(const NumericRows& training,
                                                    const NumericRows& query,
                                                    int k) const override {
    // The search answers each neighbour's response, which is its row.
    cv::Ptr<cv::ml::KNearest> search = cv::ml::KNearest::create();
    search->setDefaultK(k);
    // Training row i gets the response i, so the responses found for a query are themselves row
    // numbers. A float holds whole numbers exactly up to 16,777,216, which bounds the row numbers
    // this can carry.
    cv::Mat responses(static_cast<int>(training.rows), 1, CV_32F);
    for (std::size_t row = 0; row < training.rows; ++row)
      responses.at<float>(static_cast<int>(row)) = static_cast<float>(row);
    search->train(sampleMatrix(training), cv::ml::ROW_SAMPLE, responses);
    cv::Mat results, neighbours;
    // Only the neighbours matrix, with one line per query row and k entries in it, is used; the
    // predicted results are a required output and are dropped.
    search->findNearest(sampleMatrix(query), k, results, neighbours);
    std::vector<std::vector<int>> rows(query.rows, std::vector<int>(static_cast<std::size_t>(k)));
    for (std::size_t row = 0; row < query.rows; ++row) {
      for (int n = 0; n < k; ++n)
        rows[row][n] = static_cast<int>(neighbours.at<float>(static_cast<int>(row), n));
    }
    return rows;
  }

  KMeansStart kmeansStart(const NumericRows& rows, int numClusters,
                          std::uint64_t state) const override {
    // The k-means++ seeding draws from this generator, which OpenCV keeps per thread. Setting the
    // state first makes the start repeatable for the same rows, and the state read back afterwards
    // lets a caller continue the sequence.
    cv::theRNG().state = state;
    cv::Mat labels;
    // Two iterations, the fewest the engine runs, leave the rows with the
    // seeds they are nearest to.
    cv::kmeans(sampleMatrix(rows), numClusters, labels,
               cv::TermCriteria(cv::TermCriteria::COUNT, 2, 0.0), 1, cv::KMEANS_PP_CENTERS);
    KMeansStart start;
    start.nextState = cv::theRNG().state;
    start.labels.assign(labels.begin<int>(), labels.end<int>());
    return start;
  }

  bool growTree(const NumericRows& rows, const std::vector<double>& targets,
                const std::vector<double>& weights, bool classifier, int maxDepth, int minSplit,
                std::vector<TreeNode>& grown) const override {
    cv::Mat responses;
    // Classification needs whole-number responses, so the targets are class codes then; regression
    // keeps them as floats. The reshape demands exactly one target per row.
    cv::Mat(targets, true)
        .reshape(1, static_cast<int>(rows.rows))
        .convertTo(responses, classifier ? CV_32S : CV_32F);
    cv::Mat sampleWeights;
    cv::Mat(weights, true).reshape(1, static_cast<int>(rows.rows)).convertTo(sampleWeights, CV_32F);
    // One entry per input column plus a last one for the response. Inputs are all ordered; the
    // last entry alone decides whether a classification or a regression tree is grown.
    cv::Mat types(static_cast<int>(rows.cols) + 1, 1, CV_8U, cv::Scalar(cv::ml::VAR_ORDERED));
    types.at<uchar>(static_cast<int>(rows.cols)) =
        classifier ? cv::ml::VAR_CATEGORICAL : cv::ml::VAR_ORDERED;
    const cv::Ptr<cv::ml::TrainData> data =
        cv::ml::TrainData::create(sampleMatrix(rows), cv::ml::ROW_SAMPLE, responses, cv::noArray(),
                                  cv::noArray(), sampleWeights, types);
    cv::Ptr<cv::ml::DTrees> tree = cv::ml::DTrees::create();
    tree->setMaxDepth(maxDepth);
    // The engine leaves a node of at most its minimum sample count unsplit.
    tree->setMinSampleCount(std::max(1, minSplit - 1));
    // Without cross-validation folds OpenCV does not prune, so the tree is kept as grown.
    tree->setCVFolds(0);
    tree->setUseSurrogates(false);
    try {
      if (!tree->train(data)) return false;
    } catch (const cv::Exception& failure) {
      throw std::runtime_error(failure.what());
    }
    const std::vector<cv::ml::DTrees::Node>& nodes = tree->getNodes();
    const std::vector<cv::ml::DTrees::Split>& splits = tree->getSplits();
    // Each engine node and its subtree in depth-first order; an inverted
    // split sends the low values right.
    std::function<int(int, int)> addNode = [&](int engineIndex, int depth) {
      const cv::ml::DTrees::Node& node = nodes.at(static_cast<std::size_t>(engineIndex));
      // Child links are positions in grown. The node takes its place before its children are
      // added, so a parent precedes its subtree; the root gets 0 when grown arrives empty.
      const auto index = static_cast<int>(grown.size());
      grown.emplace_back();
      grown.back().depth = depth;
      // A leaf keeps just its depth; its other fields stay at their defaults.
      if (node.split < 0 || node.left < 0 || node.right < 0) return index;
      const cv::ml::DTrees::Split& split = splits.at(static_cast<std::size_t>(node.split));
      const int low = addNode(split.inversed ? node.right : node.left, depth + 1);
      const int high = addNode(split.inversed ? node.left : node.right, depth + 1);
      // Looked up by index after both recursive calls, because their emplace_back can move the
      // elements and leave an earlier reference dangling.
      TreeNode& added = grown[static_cast<std::size_t>(index)];
      added.field = split.varIdx;
      added.threshold = split.c;
      added.left = low;
      added.right = high;
      return index;
    };
    addNode(tree->getRoots().at(0), 0);
    return true;
  }
};

}  // namespace
}  // namespace Vexaro

KELVO_ENGINE_MODULE_ENTRY const void* kelvoOpenCvEngine() {
  static const Vexaro::Engine engine;
  // Converted to the interface type before it becomes a void pointer, since a reader casting back
  // from void can no longer adjust between derived and base addresses.
  return static_cast<const Vexaro::OpenCvEngine*>(&engine);
}
