/*
 * Turns rows of features into predictions by running a small network held either as serialized
 * text or as PMML layers. NetworkModel does what both have in common: predict and
 * posteriorProbabilities call the virtual networkOutputs and shape its numbers into a frame. The
 * subclasses check in their constructors that layers, columns and classes agree, and scoring
 * relies on that. The text form is parsed again at each use and can be rewritten as PMML; the PMML
 * form keeps its layers and writes them back.
 */
#include "platform/vexarosdk/NetworkModel.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/NetworkTrainer.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cstring>

namespace Vexaro {
namespace {

// The forward pass's activation of a PMML activation name.
NetworkActivation pmmlActivation(const char* name) {
  // Names are compared exactly, case included. Softmax and the leaky rectifier have no entry,
  // because modelPMML writes the first as identity with a softmax normalization and the second as
  // pairs of rectifiers.
  static const std::pair<const char*, NetworkActivation> known[] = {
      {"identity", NetworkActivation::Identity}, {"tanh", NetworkActivation::SymmetricSigmoid},
      {"Gauss", NetworkActivation::Gaussian},    {"rectifier", NetworkActivation::ReLU},
      {"logistic", NetworkActivation::Logistic}};
  for (const auto& [word, activation] : known) {
    if (std::strcmp(word, name) == 0) return activation;
  }
  throwBadModelInput(std::string("The PMML network's activation \"") + name + "\" is not offered.");
}

}  // namespace

NetworkModel::NetworkModel(StringVector colNames, StringVector classes)
    : colNames_(std::move(colNames)), classes_(std::move(classes)) {}

void NetworkModel::checkShape(std::size_t inputs, std::size_t outputs) const {
  // classes_ is empty for a regressor, so comparing with its size alone would demand 0 outputs.
  if (inputs != colNames_.size() || outputs != (isClassifier() ? classes_.size() : 1))
    throwBadModelInput("The network's inputs and outputs do not match its columns and classes.");
}

DataFrame NetworkModel::predict(const DataFrame& features) const {
  const std::vector<std::vector<double>> outputs = networkOutputs(features);
  if (!isClassifier()) {
    std::vector<double> predictions;
    // checkShape has held a regressor to one output, which is the one read here.
    for (const std::vector<double>& row : outputs) predictions.push_back(row.at(0));
    return numberColumnFrame(L"predictions", std::move(predictions));
  }
  return mostLikelyClassFrame(classes_, outputs);
}

DataFrame NetworkModel::posteriorProbabilities(const DataFrame& features) const {
  if (!isClassifier()) return {};
  std::vector<std::vector<double>> shares = networkOutputs(features);
  for (std::vector<double>& row : shares) {
    // Outputs 0.6, 0.2 and -0.1 total 0.8 once clipped and give 0.75, 0.25 and 0. The test on
    // total avoids a division by 0.
    double total = 0.0;
    for (double output : row) total += std::max(0.0, output);
    for (double& output : row)
      output =
          total > 0.0 ? std::max(0.0, output) / total : 1.0 / static_cast<double>(classes_.size());
  }
  return classScoreFrame(classes_, shares);
}

TrainedNetworkModel::TrainedNetworkModel(StringVector colNames, StringVector classes,
                                         std::string networkText)
    : NetworkModel(std::move(colNames), std::move(classes)), networkText_(std::move(networkText)) {
  // Parsed here to fail early: networkOfText throws on a malformed text and returns at least one
  // layer, so back() is valid. The parsed network is then dropped and the text kept.
  const TrainedNetwork network = networkOfText(networkText_);
  checkShape(network.inputScales.size(), network.layers.back().size());
}

std::vector<std::vector<double>> TrainedNetworkModel::networkOutputs(
    const DataFrame& features) const {
  // The qualified name picks the free function, which this member of the same name would otherwise
  // hide. Parsing happens once per call, so many rows are cheaper to score together than one by
  // one.
  return Vexaro::networkOutputs(
      networkOfText(networkText_),
      numericRows(modelColumns(features, networkColNames()), "data to predict"));
}

WString TrainedNetworkModel::modelJSON() const {
  web::json::value document = modelDocument(
      isClassifier() ? Kelvo::ModelType::CLASSIFICATION : Kelvo::ModelType::REGRESSION,
      Kelvo::ModelAlgorithm::NEURAL_NETWORK, getName(), getModelName(), networkColNames());
  document["classes"] = jsonTexts(networkClasses());
  document["engine"] = web::json::value::string(networkText_);
  return serializedDocument(document);
}

WString TrainedNetworkModel::modelPMML() const {
  const TrainedNetwork trained = networkOfText(networkText());
  PmmlNeuralNetwork network{getModelName(),
                            isClassifier() ? L"classification" : L"regression",
                            networkColNames(),
                            networkClasses(),
                            trained.inputScales,
                            trained.inputShifts,
                            {}};
  // PMML has no leaky rectifier: max(z, s z) = relu(z) - s relu(-z), so
  // each such neuron becomes a pair of rectifiers (its weights and their
  // negation) that the next layer reads with the weights w and -s w.
  bool paired = false;
  // Fits one neuron's weights, bias last, to the layer before it. When that layer is paired, {w0,
  // w1, b} becomes {w0, -s w0, w1, -s w1, b}; the bias has no source neuron and stays single. The
  // capture is by reference, so the lambda follows paired as it changes between layers.
  const auto read = [&paired](std::vector<double> weights) {
    if (!paired) return weights;
    std::vector<double> expanded;
    for (std::size_t from = 0; from + 1 < weights.size(); ++from) {
      expanded.push_back(weights[from]);
      expanded.push_back(-kLeakyRectifierSlope * weights[from]);
    }
    expanded.push_back(weights.back());
    return expanded;
  };
  for (std::size_t index = 0; index < trained.layers.size(); ++index) {
    const NetworkActivation activation =
        index + 1 == trained.layers.size() ? trained.outputActivation : trained.hiddenActivation;
    PmmlNeuralLayer layer;
    for (const std::vector<double>& neuron : trained.layers[index]) {
      layer.neurons.push_back(read(neuron));
      if (activation != NetworkActivation::LeakyReLU) continue;
      // Copied after read, so the negation covers the expanded weights and the bias, and the
      // second neuron's sum is -z. It must directly follow its partner, because read expects the
      // two side by side.
      std::vector<double> negated = layer.neurons.back();
      for (double& weight : negated) weight = -weight;
      layer.neurons.push_back(std::move(negated));
    }
    // Indexed by the enumeration's numeric value, so the order here must follow NetworkActivation.
    static const char* const names[] = {"identity",  "tanh",     "Gauss",   "rectifier",
                                        "rectifier", "logistic", "identity"};
    layer.activation = names[static_cast<int>(activation)];
    if (activation == NetworkActivation::Softmax) layer.normalization = "softmax";
    // Set after the neurons are built, since until then paired must still describe the previous
    // layer.
    paired = activation == NetworkActivation::LeakyReLU;
    network.layers.push_back(std::move(layer));
  }
  // The outputs rescaled to the responses (a regression), or the rectifier
  // pairs joined (a classifier's leaky outputs).
  if (!isClassifier() || paired) {
    PmmlNeuralLayer rescaling;
    // Each neuron reads a single network output. With one output, scale 2 and shift 3 it is {2,
    // 3}, or {2, -2s, 3} after a leaky layer.
    for (std::size_t n = 0; n < trained.outputScales.size(); ++n) {
      std::vector<double> weights(trained.outputScales.size() + 1, 0.0);
      weights[n] = trained.outputScales[n];
      weights.back() = trained.outputShifts[n];
      rescaling.neurons.push_back(read(std::move(weights)));
    }
    network.layers.push_back(std::move(rescaling));
  }
  return neuralNetworkPmml(network);
}

PmmlNetworkModel::PmmlNetworkModel(PmmlNeuralNetwork network)
    : NetworkModel(network.colNames, network.classes), network_(std::move(network)) {
  // The base class copied the names before network was moved from, so the body must use network_.
  // width counts the values entering a layer: with 3 inputs, a first layer of 2 neurons needs 4
  // weights per neuron, and the next layer 3.
  std::size_t width = network_.inputScales.size();
  bool consistent = network_.inputShifts.size() == width && !network_.layers.empty();
  for (const PmmlNeuralLayer& layer : network_.layers) {
    // Called for its exception, so an unknown name is refused here and not at the first
    // prediction.
    pmmlActivation(layer.activation);
    for (const std::vector<double>& neuron : layer.neurons)
      consistent = consistent && neuron.size() == width + 1;
    width = layer.neurons.size();
    consistent = consistent && width > 0;
  }
  if (!consistent) throwBadModelInput("The PMML network's layers do not fit together.");
  checkShape(network_.inputScales.size(), width);
}

std::vector<std::vector<double>> PmmlNetworkModel::networkOutputs(const DataFrame& features) const {
  const NumericRows X = numericRows(modelColumns(features, networkColNames()), "data to predict");
  std::vector<std::vector<double>> outputs;
  for (std::size_t row = 0; row < X.rows; ++row) {
    std::vector<double> values(X.cols);
    for (std::size_t col = 0; col < X.cols; ++col)
      values[col] = X.at(row, col) * network_.inputScales[col] + network_.inputShifts[col];
    for (const PmmlNeuralLayer& layer : network_.layers) {
      // The normalization works on activated values, so identity followed by softmax equals the
      // Softmax activation of the sums.
      values = activatedValues(pmmlActivation(layer.activation), neuronSums(layer.neurons, values));
      if (layer.normalization) values = activatedValues(NetworkActivation::Softmax, values);
    }
    outputs.push_back(std::move(values));
  }
  return outputs;
}

WString PmmlNetworkModel::modelJSON() const {
  web::json::value document = modelDocument(
      isClassifier() ? Kelvo::ModelType::CLASSIFICATION : Kelvo::ModelType::REGRESSION,
      Kelvo::ModelAlgorithm::NEURAL_NETWORK, getName(), getModelName(), networkColNames());
  document["classes"] = jsonTexts(networkClasses());
  document["pmml"] = web::json::value::string(toUtf8(modelPMML()));
  return serializedDocument(document);
}

WString PmmlNetworkModel::modelPMML() const {
  // A copy, because the method is const and the name stored with the layers may differ from the
  // model's present one.
  PmmlNeuralNetwork network = network_;
  network.modelName = getModelName();
  return neuralNetworkPmml(network);
}

}  // namespace Vexaro
