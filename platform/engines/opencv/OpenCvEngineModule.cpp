// The OpenCV engine module: OpenCV's ml module and k-means behind the
// estimators' OpenCvEngine interface. All OpenCV calls stay in this file.

#include "platform/os/EngineModule.h"
#include "platform/vexarosdk/OpenCvEngine.h"

#include <opencv2/core.hpp>
#include <opencv2/ml.hpp>

#include <algorithm>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace Vexaro {
namespace {

// Rows as OpenCV's single-precision sample matrix.
cv::Mat sampleMatrix(const NumericRows& data) {
  cv::Mat samples(static_cast<int>(data.rows), static_cast<int>(data.cols), CV_32F);
  for (std::size_t row = 0; row < data.rows; ++row) {
    for (std::size_t col = 0; col < data.cols; ++col) {
      samples.at<float>(static_cast<int>(row), static_cast<int>(col)) =
          static_cast<float>(data.at(row, col));
    }
  }
  return samples;
}

// A single-precision matrix's rows as numbers.
std::vector<std::vector<double>> matrixRows(const cv::Mat& matrix) {
  std::vector<std::vector<double>> rows(static_cast<std::size_t>(matrix.rows),
                                        std::vector<double>(static_cast<std::size_t>(matrix.cols)));
  for (int row = 0; row < matrix.rows; ++row) {
    for (int k = 0; k < matrix.cols; ++k)
      rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)] = matrix.at<float>(row, k);
  }
  return rows;
}

// A weight matrix's columns (one per neuron) as numbers.
std::vector<std::vector<double>> matrixColumns(const cv::Mat& weights) {
  std::vector<std::vector<double>> columns(static_cast<std::size_t>(weights.cols));
  for (int col = 0; col < weights.cols; ++col) {
    for (int row = 0; row < weights.rows; ++row)
      columns[static_cast<std::size_t>(col)].push_back(weights.at<double>(row, col));
  }
  return columns;
}

std::string savedLearner(const cv::ml::StatModel& model) {
  cv::FileStorage storage(".yml", cv::FileStorage::WRITE | cv::FileStorage::MEMORY);
  storage << model.getDefaultName() << "{";
  model.write(storage);
  storage << "}";
  return storage.releaseAndGetString();
}

class Network : public OpenCvNetwork {
 public:
  Network(const NumericRows& X, const std::vector<std::vector<double>>& targets,
          const NetworkSetup& setup) {
    const int outputs = targets.empty() ? 0 : static_cast<int>(targets.front().size());
    responses_.create(static_cast<int>(X.rows), outputs, CV_32F);
    for (std::size_t row = 0; row < X.rows; ++row) {
      for (int k = 0; k < outputs; ++k)
        responses_.at<float>(static_cast<int>(row), k) = static_cast<float>(targets[row][k]);
    }
    network_ = cv::ml::ANN_MLP::create();
    std::vector<int> layers{static_cast<int>(X.cols)};
    layers.insert(layers.end(), setup.hiddenNeurons.begin(), setup.hiddenNeurons.end());
    layers.push_back(outputs);
    network_->setLayerSizes(layers);
    static const int codes[] = {cv::ml::ANN_MLP::IDENTITY, cv::ml::ANN_MLP::SIGMOID_SYM,
                                cv::ml::ANN_MLP::GAUSSIAN, cv::ml::ANN_MLP::RELU,
                                cv::ml::ANN_MLP::LEAKYRELU};
    network_->setActivationFunction(codes[static_cast<int>(setup.activation)]);
    // Identity and rectifier units have no bounded output range to rescale
    // the targets into (the engine would divide by that empty range), so
    // their outputs stay unscaled.
    if (setup.activation == NetworkActivation::Identity ||
        setup.activation == NetworkActivation::ReLU ||
        setup.activation == NetworkActivation::LeakyReLU)
      scaleFlags_ = cv::ml::ANN_MLP::NO_OUTPUT_SCALE;
    network_->setTrainMethod(cv::ml::ANN_MLP::BACKPROP, setup.learningRate, setup.momentum);
    network_->setTermCriteria(cv::TermCriteria(cv::TermCriteria::COUNT, 1, 0));
    samples_ = sampleMatrix(X);
  }

  bool train(const std::vector<int>& order, bool updateWeights) override {
    cv::Mat samples, responses;
    for (int row : order) {
      samples.push_back(samples_.row(row));
      responses.push_back(responses_.row(row));
    }
    const cv::Ptr<cv::ml::TrainData> data =
        cv::ml::TrainData::create(samples, cv::ml::ROW_SAMPLE, responses);
    try {
      return network_->train(data,
                             (updateWeights ? cv::ml::ANN_MLP::UPDATE_WEIGHTS : 0) | scaleFlags_);
    } catch (const cv::Exception& failure) {
      throw std::runtime_error(failure.what());
    }
  }

  std::vector<std::vector<double>> outputs(const NumericRows& X) const override {
    cv::Mat results;
    network_->predict(sampleMatrix(X), results);
    return matrixRows(results);
  }

  std::string engineText() const override { return savedLearner(*network_); }

  std::vector<std::vector<std::vector<double>>> layerWeights() const override {
    std::vector<std::vector<std::vector<double>>> layers;
    const cv::Mat sizes = network_->getLayerSizes();
    // The engine keeps its input scaling before layer 1 and its output
    // scaling after the last layer.
    for (int layer = 1; layer < static_cast<int>(sizes.total()); ++layer)
      layers.push_back(matrixColumns(network_->getWeights(layer)));
    return layers;
  }

 private:
  cv::Ptr<cv::ml::ANN_MLP> network_;
  cv::Mat samples_;
  cv::Mat responses_;
  // Training flags every pass adds.
  int scaleFlags_ = 0;
};

class Engine : public OpenCvEngine {
 public:
  std::vector<std::vector<int>> nearestTrainingRows(const NumericRows& training,
                                                    const NumericRows& query,
                                                    int k) const override {
    // The search answers each neighbour's response, which is its row.
    cv::Ptr<cv::ml::KNearest> search = cv::ml::KNearest::create();
    search->setDefaultK(k);
    cv::Mat responses(static_cast<int>(training.rows), 1, CV_32F);
    for (std::size_t row = 0; row < training.rows; ++row)
      responses.at<float>(static_cast<int>(row)) = static_cast<float>(row);
    search->train(sampleMatrix(training), cv::ml::ROW_SAMPLE, responses);
    cv::Mat results, neighbours;
    search->findNearest(sampleMatrix(query), k, results, neighbours);
    std::vector<std::vector<int>> rows(query.rows, std::vector<int>(static_cast<std::size_t>(k)));
    for (std::size_t row = 0; row < query.rows; ++row) {
      for (int n = 0; n < k; ++n)
        rows[row][n] = static_cast<int>(neighbours.at<float>(static_cast<int>(row), n));
    }
    return rows;
  }

  KMeansStart kmeansStart(const NumericRows& rows, int numClusters, int maxIterations,
                          std::uint64_t state) const override {
    cv::theRNG().state = state;
    cv::Mat labels, centres;
    KMeansStart start;
    start.withinSS = cv::kmeans(
        sampleMatrix(rows), numClusters, labels,
        cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, maxIterations, 1e-9), 1,
        cv::KMEANS_PP_CENTERS, centres);
    start.nextState = cv::theRNG().state;
    for (int row = 0; row < labels.rows; ++row) start.labels.push_back(labels.at<int>(row));
    start.centres.assign(centres.begin<float>(), centres.end<float>());
    return start;
  }

  std::vector<std::vector<double>> networkOutputs(const std::string& engineText,
                                                  const NumericRows& query) const override {
    cv::Mat outputs;
    try {
      cv::Algorithm::loadFromString<cv::ml::ANN_MLP>(engineText)
          ->predict(sampleMatrix(query), outputs);
    } catch (const cv::Exception& failure) {
      throw std::runtime_error(failure.what());
    }
    return matrixRows(outputs);
  }

  bool growTree(const NumericRows& rows, const std::vector<double>& targets,
                const std::vector<double>& weights, bool classifier, int maxDepth, int minSplit,
                std::vector<TreeNode>& grown) const override {
    cv::Mat responses;
    cv::Mat(targets, true)
        .reshape(1, static_cast<int>(rows.rows))
        .convertTo(responses, classifier ? CV_32S : CV_32F);
    cv::Mat sampleWeights;
    cv::Mat(weights, true).reshape(1, static_cast<int>(rows.rows)).convertTo(sampleWeights, CV_32F);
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
      const auto index = static_cast<int>(grown.size());
      grown.emplace_back();
      grown.back().depth = depth;
      if (node.split < 0 || node.left < 0 || node.right < 0) return index;
      const cv::ml::DTrees::Split& split = splits.at(static_cast<std::size_t>(node.split));
      const int low = addNode(split.inversed ? node.right : node.left, depth + 1);
      const int high = addNode(split.inversed ? node.left : node.right, depth + 1);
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

  std::unique_ptr<OpenCvNetwork> network(const NumericRows& X,
                                         const std::vector<std::vector<double>>& targets,
                                         const NetworkSetup& setup) const override {
    return std::make_unique<Network>(X, targets, setup);
  }

  bool readNetwork(const std::string& engineText, TrainedNetwork& trained) const override {
    const cv::Ptr<cv::ml::ANN_MLP> network =
        cv::Algorithm::loadFromString<cv::ml::ANN_MLP>(engineText);
    cv::FileStorage storage(engineText, cv::FileStorage::READ | cv::FileStorage::MEMORY);
    const cv::FileNode settings = storage[network->getDefaultName()];
    const std::string activation = settings["activation_function"];
    static const std::pair<const char*, NetworkActivation> activations[] = {
        {"IDENTITY", NetworkActivation::Identity},
        {"SIGMOID_SYM", NetworkActivation::SymmetricSigmoid},
        {"GAUSSIAN", NetworkActivation::Gaussian},
        {"RELU", NetworkActivation::ReLU},
        {"LEAKYRELU", NetworkActivation::LeakyReLU}};
    const auto known = std::find_if(std::begin(activations), std::end(activations),
                                    [&](const auto& entry) { return activation == entry.first; });
    const cv::Mat sizes = network->getLayerSizes();
    if (known == std::end(activations) || sizes.total() < 2) return false;
    trained.activation = known->second;
    trained.alpha = static_cast<double>(settings["f_param1"]);
    trained.beta = static_cast<double>(settings["f_param2"]);
    const int layerCount = static_cast<int>(sizes.total());
    // Scale pairs (scale, shift): per input, and per output the one that
    // maps the network's values back to the targets' range.
    const auto pairs = [](const cv::Mat& scaling, std::vector<double>& scales,
                          std::vector<double>& shifts) {
      for (int k = 0; k + 1 < static_cast<int>(scaling.total()); k += 2) {
        scales.push_back(scaling.at<double>(k));
        shifts.push_back(scaling.at<double>(k + 1));
      }
    };
    pairs(network->getWeights(0), trained.inputScales, trained.inputShifts);
    pairs(network->getWeights(layerCount), trained.outputScales, trained.outputShifts);
    for (int layer = 1; layer < layerCount; ++layer)
      trained.layers.push_back(matrixColumns(network->getWeights(layer)));
    return true;
  }
};

}  // namespace
}  // namespace Vexaro

KELVO_ENGINE_MODULE_ENTRY const void* kelvoOpenCvEngine() {
  static const Vexaro::Engine engine;
  return static_cast<const Vexaro::OpenCvEngine*>(&engine);
}
