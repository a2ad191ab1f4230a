/*
 * Trains a multi-layer perceptron by minibatch gradient descent with momentum, scores rows with
 * it, and converts it to and from JSON text. The trainer's constructor derives the input and
 * output scalings, stores the training data on the network's scale and sets the start weights;
 * each runEpoch then passes once over that data and changes the weights in place. Training and
 * scoring share neuronSums and activatedValues, so both compute the same function. Throughout, a
 * neuron is a list of its incoming weights with the bias last, and a layer is a list of neurons.
 */
#include "platform/vexarosdk/NetworkTrainer.h"

#include "platform/vexarosdk/FitSteps.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace Vexaro {
namespace {

// Probabilities are kept this far from 0 and 1 inside the logarithms.
constexpr double kProbabilityFloor = 1e-10;

using Values = std::vector<double>;

// The gradient with respect to a layer's sums z, given the gradient g with
// respect to its values a.
Values backThroughActivation(NetworkActivation activation, const Values& z, const Values& a,
                             const Values& g) {
  // Softmax needs its own branch because each output depends on every sum. Its derivative reduces
  // to a[j] * (g[j] - sum of g[k] a[k]): with a = {0.75, 0.25} and g = {1, 0}, inner is 0.75 and
  // dz is {0.1875, -0.1875}.
  Values dz(z.size());
  if (activation == NetworkActivation::Softmax) {
    double inner = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k) inner += g[k] * a[k];
    for (std::size_t j = 0; j < a.size(); ++j) dz[j] = a[j] * (g[j] - inner);
    return dz;
  }
  for (std::size_t j = 0; j < z.size(); ++j) {
    double slope = 1.0;
    // Slopes are written in terms of the value a where possible, which saves computing the
    // activation again. The Gaussian also needs z, since a has lost its sign. The default is the
    // logistic, as softmax has already returned.
    switch (activation) {
      case NetworkActivation::Identity: break;
      case NetworkActivation::SymmetricSigmoid: slope = 1.0 - a[j] * a[j]; break;
      case NetworkActivation::Gaussian: slope = -2.0 * z[j] * a[j]; break;
      case NetworkActivation::ReLU: slope = z[j] > 0.0 ? 1.0 : 0.0; break;
      case NetworkActivation::LeakyReLU: slope = z[j] > 0.0 ? 1.0 : kLeakyRectifierSlope; break;
      default: slope = a[j] * (1.0 - a[j]); break;
    }
    dz[j] = g[j] * slope;
  }
  return dz;
}

// The values of an activation's range that a bounded response is mapped
// onto; unbounded activations have none.
bool boundedRange(NetworkActivation activation, double& low, double& high) {
  // On false, low and high are left as they were, so a caller may use them only after true.
  switch (activation) {
    case NetworkActivation::SymmetricSigmoid: low = -1.0; high = 1.0; return true;
    case NetworkActivation::Gaussian:
    case NetworkActivation::Logistic: low = 0.0; high = 1.0; return true;
    default: return false;
  }
}

// values is one longer than sums: values[i] enters layer i, sums[i] is what its neurons add up,
// and values[i + 1] is the activation of sums[i]. runEpoch's backward loop depends on this offset.
struct Pass {
  std::vector<Values> sums;    // per layer
  std::vector<Values> values;  // the inputs, then per layer
};

// Expects an input that is already standardised and returns outputs on the network's scale;
// callers undo or apply the scalings. The intermediate results are kept because the backward pass
// needs them.
Pass forward(const TrainedNetwork& network, const Values& input) {
  Pass pass;
  pass.values.push_back(input);
  for (std::size_t layer = 0; layer < network.layers.size(); ++layer) {
    Values z = neuronSums(network.layers[layer], pass.values.back());
    Values a = activatedValues(
        layer + 1 == network.layers.size() ? network.outputActivation : network.hiddenActivation,
        z);
    pass.sums.push_back(std::move(z));
    pass.values.push_back(std::move(a));
  }
  return pass;
}

Values standardisedRow(const TrainedNetwork& network, const NumericRows& X, std::size_t row) {
  Values input(X.cols);
  for (std::size_t col = 0; col < X.cols; ++col)
    input[col] = X.at(row, col) * network.inputScales[col] + network.inputShifts[col];
  return input;
}

// Both arguments must be on the same scale. Under cross entropy an output of 0 for a target of 1
// is clamped to 1e-10 and costs about 23.03 where the plain logarithm would be infinite. Logistic
// outputs are separate yes-or-no answers, so each also pays for 1 - t; softmax outputs compete, so
// the t term alone suffices.
double rowCost(NetworkCost cost, NetworkActivation output, const Values& o, const Values& t) {
  double sum = 0.0;
  for (std::size_t k = 0; k < t.size(); ++k) {
    if (cost == NetworkCost::SquaredError) {
      sum += (o[k] - t[k]) * (o[k] - t[k]);
      continue;
    }
    const double p = std::clamp(o[k], kProbabilityFloor, 1.0 - kProbabilityFloor);
    sum -= t[k] * std::log(p);
    if (output == NetworkActivation::Logistic) sum -= (1.0 - t[k]) * std::log(1.0 - p);
  }
  return sum;
}

// Nests three levels: layers, their neurons, and each neuron's weights with the bias last.
// networkOfText reads the same nesting.
web::json::value layersDocument(const NetworkLayers& layers) {
  web::json::value document = web::json::value::array(layers.size());
  for (std::size_t layer = 0; layer < layers.size(); ++layer)
    document[layer] = jsonNumberLists(layers[layer]);
  return document;
}

NetworkActivation activationOfDocument(const web::json::value& document, const char* key) {
  const double code = documentNumber(document, key);
  // The code is the enumeration's number, so reordering NetworkActivation would change the meaning
  // of texts already stored. Fractions and values out of range are refused before the cast, which
  // would otherwise turn 2.5 into 2.
  if (code != std::floor(code) || code < 0 ||
      code > static_cast<double>(NetworkActivation::Softmax))
    throwBadModelInput("The network text holds an unknown activation.");
  return static_cast<NetworkActivation>(static_cast<int>(code));
}

}  // namespace

std::vector<double> neuronSums(const NetworkLayers::value_type& neurons,
                               const std::vector<double>& previous) {
  std::vector<double> sums;
  sums.reserve(neurons.size());
  for (const std::vector<double>& neuron : neurons) {
    // The sum starts from the bias. Neuron {2, -1, 0.5} on values {3, 4} gives 0.5 + 6 - 4 = 2.5.
    // A neuron must hold one weight more than previous has values; the shape checks made when a
    // network is built or read ensure this.
    double sum = neuron.back();
    for (std::size_t from = 0; from < previous.size(); ++from) sum += neuron[from] * previous[from];
    sums.push_back(sum);
  }
  return sums;
}

std::vector<double> activatedValues(NetworkActivation activation, const std::vector<double>& z) {
  std::vector<double> a(z.size());
  if (activation == NetworkActivation::Softmax) {
    // Subtracting the largest sum leaves the shares unchanged but keeps each exponential at 1 or
    // below, so sums {1000, 1000} give {0.5, 0.5} without overflow. The largest contributes
    // exactly 1, hence total cannot be 0. z must not be empty.
    const double top = *std::max_element(z.begin(), z.end());
    double total = 0.0;
    for (std::size_t j = 0; j < z.size(); ++j) total += a[j] = std::exp(z[j] - top);
    for (double& value : a) value /= total;
    return a;
  }
  for (std::size_t j = 0; j < z.size(); ++j) {
    switch (activation) {
      case NetworkActivation::Identity: a[j] = z[j]; break;
      case NetworkActivation::SymmetricSigmoid: a[j] = std::tanh(z[j]); break;
      case NetworkActivation::Gaussian: a[j] = std::exp(-z[j] * z[j]); break;
      case NetworkActivation::ReLU: a[j] = std::max(0.0, z[j]); break;
      case NetworkActivation::LeakyReLU:
        a[j] = z[j] > 0.0 ? z[j] : kLeakyRectifierSlope * z[j];
        break;
      default: a[j] = 1.0 / (1.0 + std::exp(-z[j])); break;
    }
  }
  return a;
}

std::vector<std::vector<double>> networkOutputs(const TrainedNetwork& network,
                                                const NumericRows& X) {
  if (X.cols != network.inputScales.size())
    throwBadModelInput("The data does not match the network's inputs.");
  std::vector<std::vector<double>> outputs;
  for (std::size_t row = 0; row < X.rows; ++row) {
    // The network answers on the scale it was trained on, and the loop below takes it back to the
    // responses, the inverse of networkTargets. With scale 4 and shift 10, a response of 18 was
    // trained as 2, and an output of 2 returns as 18.
    Values output = forward(network, standardisedRow(network, X, row)).values.back();
    for (std::size_t k = 0; k < output.size(); ++k)
      output[k] = output[k] * network.outputScales[k] + network.outputShifts[k];
    outputs.push_back(std::move(output));
  }
  return outputs;
}

std::string networkText(const TrainedNetwork& network) {
  // Holds everything needed to score, and networkOfText requires each of these keys. The trainer's
  // settings and velocities are not part of it.
  web::json::value document = web::json::value::object();
  document["hiddenActivation"] =
      web::json::value::number(static_cast<int>(network.hiddenActivation));
  document["outputActivation"] =
      web::json::value::number(static_cast<int>(network.outputActivation));
  document["inputScales"] = jsonNumbers(network.inputScales);
  document["inputShifts"] = jsonNumbers(network.inputShifts);
  document["layers"] = layersDocument(network.layers);
  document["outputScales"] = jsonNumbers(network.outputScales);
  document["outputShifts"] = jsonNumbers(network.outputShifts);
  return document.serialize();
}

TrainedNetwork networkOfText(const std::string& text) {
  web::json::value document;
  try {
    document = web::json::value::parse(text);
  } catch (const web::json::json_exception&) {
    throwBadModelInput("The network text is no JSON document.");
  }
  if (!document.is_object() || !document.has_array_field("layers"))
    throwBadModelInput("The network text holds no network.");
  TrainedNetwork network;
  network.hiddenActivation = activationOfDocument(document, "hiddenActivation");
  network.outputActivation = activationOfDocument(document, "outputActivation");
  network.inputScales = documentNumbers(document, "inputScales");
  network.inputShifts = documentNumbers(document, "inputShifts");
  network.outputScales = documentNumbers(document, "outputScales");
  network.outputShifts = documentNumbers(document, "outputShifts");
  web::json::value layers = document.at("layers");
  // width follows the number of values entering each layer. A neuron must have width + 1 weights,
  // and the layer's neuron count becomes the next width. The loop stops at the first layer that
  // does not fit, and the last width must equal the number of output scales and shifts.
  std::size_t width = network.inputScales.size();
  bool consistent = network.inputShifts.size() == width && layers.size() > 0;
  for (std::size_t layer = 0; consistent && layer < layers.size(); ++layer) {
    // documentNumberLists reads a named field, so the unnamed layer is wrapped in an object under
    // a key of its own.
    web::json::value holder = web::json::value::object();
    holder["neurons"] = layers[layer];
    network.layers.push_back(documentNumberLists(holder, "neurons"));
    for (const Values& neuron : network.layers.back())
      consistent = consistent && neuron.size() == width + 1;
    width = network.layers.back().size();
    consistent = consistent && width > 0;
  }
  if (!consistent || network.outputScales.size() != width || network.outputShifts.size() != width)
    throwBadModelInput("The network text's layers do not fit together.");
  return network;
}

// Passes empty start weights, which the other constructor takes as the request to draw them at
// random.
NetworkTrainer::NetworkTrainer(const NumericRows& X,
                               const std::vector<std::vector<double>>& targets,
                               const NetworkSetup& setup)
    : NetworkTrainer(X, targets, setup, {}) {}

NetworkTrainer::NetworkTrainer(const NumericRows& X,
                               const std::vector<std::vector<double>>& targets,
                               const NetworkSetup& setup, NetworkLayers start)
    : setup_(setup) {
  // The order of the tests matters: front() is reached only once targets is known to have as many
  // rows as X, and at least one. The first row's length sets the number of outputs.
  if (X.rows == 0 || targets.size() != X.rows || targets.front().empty())
    throwBadModelInput("The network needs training rows with their targets.");
  const std::size_t outputs = targets.front().size();
  const bool probabilities = setup.outputActivation == NetworkActivation::Logistic ||
                             setup.outputActivation == NetworkActivation::Softmax;
  // runEpoch uses o - t as the cross entropy's gradient, which holds for these two activations,
  // and rowCost takes logarithms of the outputs as probabilities.
  if (setup.cost == NetworkCost::CrossEntropy && !probabilities)
    throwBadModelInput("The cross entropy needs the logistic or the softmax output activation.");
  // Softmax over a single output is 1 whatever the weights, so nothing could be learned.
  if (setup.outputActivation == NetworkActivation::Softmax && outputs < 2)
    throwBadModelInput("The softmax output activation needs a classification target.");
  TrainedNetwork& network = network_;
  network.hiddenActivation = setup.hiddenActivation;
  network.outputActivation = setup.outputActivation;
  for (std::size_t col = 0; col < X.cols; ++col) {
    double mean = 0.0, squares = 0.0;
    for (std::size_t row = 0; row < X.rows; ++row)
      mean += X.at(row, col) / static_cast<double>(X.rows);
    for (std::size_t row = 0; row < X.rows; ++row) squares += std::pow(X.at(row, col) - mean, 2);
    // Brings the column to mean 0 and deviation 1, dividing by the number of rows. Values 2 and 6
    // have mean 4 and deviation 2, so scale 0.5 and shift -2 map them to -1 and 1. A deviation of
    // 0 keeps scale 1 and avoids a division by 0.
    const double deviation = std::sqrt(squares / static_cast<double>(X.rows));
    network.inputScales.push_back(deviation > 0.0 ? 1.0 / deviation : 1.0);
    network.inputShifts.push_back(-mean * network.inputScales.back());
  }
  // Scale 1 and shift 0 leave targets as they are, and they stay in force for class indicators.
  network.outputScales.assign(outputs, 1.0);
  network.outputShifts.assign(outputs, 0.0);
  double low = 0.0, high = 0.0;
  if (!setup.classIndicators) {
    for (std::size_t k = 0; k < outputs; ++k) {
      double least = targets[0][k], most = targets[0][k], mean = 0.0, squares = 0.0;
      for (const Values& row : targets) {
        least = std::min(least, row[k]);
        most = std::max(most, row[k]);
        mean += row[k] / static_cast<double>(targets.size());
      }
      for (const Values& row : targets) squares += std::pow(row[k] - mean, 2);
      const double deviation = std::sqrt(squares / static_cast<double>(targets.size()));
      if (boundedRange(setup.outputActivation, low, high)) {
        // The margin keeps targets off the ends of the range, which the activation only
        // approaches. For the logistic with a correction of 0.1, margin is 0.1 and span 0.8;
        // responses from 10 to 50 get scale 50 and shift 5, so 10 maps to 0.1 and 50 to 0.9.
        const double margin = setup.responseCorrection * (high - low);
        const double span = (high - low) - 2.0 * margin;
        network.outputScales[k] = most > least ? (most - least) / span : 1.0;
        network.outputShifts[k] = least - (low + margin) * network.outputScales[k];
      } else if (setup.outputActivation == NetworkActivation::ReLU) {
        // A rectifier gives nothing below 0, so the least response maps to 0 and the greatest to
        // 1.
        network.outputScales[k] = most > least ? most - least : 1.0;
        network.outputShifts[k] = least;
      } else {
        network.outputScales[k] = deviation > 0.0 ? deviation : 1.0;
        network.outputShifts[k] = mean;
      }
    }
  }
  inputs_.rows = X.rows;
  inputs_.cols = X.cols;
  // Standardised once here so that epochs need not repeat it. The values are appended column by
  // column, and swapping the loops would transpose the data.
  for (std::size_t col = 0; col < X.cols; ++col) {
    for (std::size_t row = 0; row < X.rows; ++row)
      inputs_.values.push_back(X.at(row, col) * network.inputScales[col] +
                               network.inputShifts[col]);
  }
  // Must follow the loop that sets the output scales and shifts, because networkTargets reads
  // them.
  for (const Values& row : targets) targets_.push_back(networkTargets(row));

  // Neuron counts from the inputs to the outputs. 4 columns, one hidden layer of 3 and 2 outputs
  // give {4, 3, 2}: a layer of 3 neurons with 5 weights each, then one of 2 neurons with 4 each.
  std::vector<std::size_t> widths{X.cols};
  widths.insert(widths.end(), setup.hiddenNeurons.begin(), setup.hiddenNeurons.end());
  widths.push_back(outputs);
  if (start.empty()) {
    // One generator serves all the layers in turn, so the start weights depend on the seed and on
    // the widths and activations.
    std::mt19937 random(static_cast<std::uint32_t>(setup.weightSeed));
    for (std::size_t layer = 1; layer < widths.size(); ++layer) {
      const NetworkActivation activation =
          layer + 1 == widths.size() ? setup.outputActivation : setup.hiddenActivation;
      // The range shrinks as the layer's inputs and outputs grow, which keeps the first sums
      // moderate. With 4 inputs and 2 neurons the bound is sqrt(6 / 6) = 1, or sqrt(2 / 6), about
      // 0.58, for the logistic. Biases are drawn from the same range.
      const double bound = std::sqrt((activation == NetworkActivation::Logistic ? 2.0 : 6.0) /
                                     static_cast<double>(widths[layer - 1] + widths[layer]));
      std::uniform_real_distribution<double> draw(-bound, bound);
      start.emplace_back(widths[layer], Values(widths[layer - 1] + 1));
      for (Values& neuron : start.back()) {
        for (double& weight : neuron) weight = draw(random);
      }
    }
  }
  // Matters for weights handed in by the caller; drawn ones have this shape by construction. A
  // mismatch in the number of layers skips the loop, which would otherwise index past widths.
  bool fits = start.size() + 1 == widths.size();
  for (std::size_t layer = 0; fits && layer < start.size(); ++layer) {
    fits = start[layer].size() == widths[layer + 1];
    for (const Values& neuron : start[layer]) fits = fits && neuron.size() == widths[layer] + 1;
  }
  if (!fits) throwBadModelInput("The start weights do not fit the network's layers.");
  network.layers = std::move(start);
  // Copied for the shape alone and then zeroed, so the first step has no momentum.
  velocities_ = network.layers;
  for (auto& layer : velocities_) {
    for (Values& neuron : layer) std::fill(neuron.begin(), neuron.end(), 0.0);
  }
}

std::vector<double> NetworkTrainer::networkTargets(const std::vector<double>& responses) const {
  Values scaled(responses.size());
  // The constructor never leaves a zero scale for a constant response, so the division is defined.
  for (std::size_t k = 0; k < responses.size(); ++k)
    scaled[k] = (responses[k] - network_.outputShifts[k]) / network_.outputScales[k];
  return scaled;
}

// Makes one pass over the training rows: order them, then for each batch average the gradient over
// its rows and step the weights. Calls build on each other through the weights, the velocities and
// the epoch count.
void NetworkTrainer::runEpoch() {
  std::vector<std::size_t> order(inputs_.rows);
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (!setup_.sequential) {
    // A new generator per epoch, seeded with the seed plus the epochs done, gives each epoch its
    // own order yet makes a rerun repeat it. The unsigned addition may wrap without harm.
    std::mt19937 shuffler(static_cast<std::uint32_t>(setup_.orderSeed) +
                          static_cast<std::uint32_t>(epochs_));
    std::shuffle(order.begin(), order.end(), shuffler);
  }
  NetworkLayers& layers = network_.layers;
  const auto batchSize = static_cast<std::size_t>(setup_.minibatchSize);
  for (std::size_t first = 0; first < order.size(); first += batchSize) {
    // Asked between batches, when the weights and velocities are both fully updated.
    stopFitIfRequested();
    // The last batch may be smaller: 10 rows in batches of 4 give 4, 4 and 2. Dividing by rows,
    // the actual count, keeps the gradient a mean for the short batch too.
    const std::size_t last = std::min(order.size(), first + batchSize);
    const auto rows = static_cast<double>(last - first);
    // Taken for its shape; the copied velocities are overwritten with zeros.
    NetworkLayers gradient = velocities_;
    for (auto& layer : gradient) {
      for (Values& neuron : layer) std::fill(neuron.begin(), neuron.end(), 0.0);
    }
    for (std::size_t at = first; at < last; ++at) {
      const std::size_t row = order[at];
      Values input(inputs_.cols);
      for (std::size_t col = 0; col < inputs_.cols; ++col) input[col] = inputs_.at(row, col);
      const Pass pass = forward(network_, input);
      const Values& o = pass.values.back();
      const Values& t = targets_[row];
      Values delta(o.size());
      // For the squared error this is half the derivative of what rowCost sums, as the factor 2 is
      // left out; the learning rate applies to this halved gradient.
      for (std::size_t k = 0; k < o.size(); ++k) delta[k] = o[k] - t[k];
      // The cross entropy's gradient with respect to the sums of logistic
      // or soft-max outputs is o - t itself.
      if (setup_.cost == NetworkCost::SquaredError)
        delta = backThroughActivation(network_.outputActivation, pass.sums.back(), o, delta);
      // Runs from the last layer to the first; the decrement inside the condition lets the
      // unsigned index reach 0 and stop. On entry delta is the gradient with respect to this
      // layer's sums.
      for (std::size_t layer = layers.size(); layer-- > 0;) {
        const Values& previous = pass.values[layer];
        for (std::size_t n = 0; n < layers[layer].size(); ++n) {
          Values& grad = gradient[layer][n];
          for (std::size_t from = 0; from < previous.size(); ++from)
            grad[from] += delta[n] * previous[from] / rows;
          // The bias acts like a weight on a constant input of 1, so its gradient is delta itself.
          grad.back() += delta[n] / rows;
        }
        // The inputs have no layer before them, and sums[layer - 1] would not exist.
        if (layer == 0) break;
        // Collects, for each value of the layer before, its effect on all the neurons it feeds.
        // The bias weight is left out because no value feeds it.
        Values upstream(previous.size(), 0.0);
        for (std::size_t n = 0; n < layers[layer].size(); ++n) {
          for (std::size_t from = 0; from < previous.size(); ++from)
            upstream[from] += layers[layer][n][from] * delta[n];
        }
        delta = backThroughActivation(network_.hiddenActivation, pass.sums[layer - 1], previous,
                                      upstream);
      }
    }
    // Runs after all rows of the batch have been added, so each of them was scored with the same
    // weights.
    for (std::size_t layer = 0; layer < layers.size(); ++layer) {
      for (std::size_t n = 0; n < layers[layer].size(); ++n) {
        Values& weights = layers[layer][n];
        Values& velocity = velocities_[layer][n];
        const Values& grad = gradient[layer][n];
        for (std::size_t w = 0; w < weights.size(); ++w) {
          // Decay pulls weights towards 0 but spares the bias, the last entry. A decay of 0.1 on
          // weight 2 in a batch of 4 adds 0.05 to the gradient.
          const double decay =
              w + 1 < weights.size() ? setup_.weightDecay * weights[w] / rows : 0.0;
          // Velocity carries over between batches and epochs. With momentum 0.9, velocity 0.1,
          // learning rate 0.5 and a gradient with decay of 0.2, the new velocity is 0.09 - 0.1 =
          // -0.01, which is then added to the weight.
          velocity[w] = setup_.momentum * velocity[w] - setup_.learningRate * (grad[w] + decay);
          weights[w] += velocity[w];
        }
      }
    }
  }
  // Raised at the end, as this epoch's shuffle was seeded with the count before it.
  ++epochs_;
}

double NetworkTrainer::meanError(const NumericRows& X,
                                 const std::vector<std::vector<double>>& targets) const {
  // X and targets come unscaled, as the caller has them. The squared error is measured in the
  // responses' own units, the cross entropy on the network's scale, where outputs are
  // probabilities. Errors are summed over a row's outputs and averaged over rows; weight decay is
  // not included.
  double sum = 0.0;
  if (setup_.cost == NetworkCost::SquaredError) {
    const std::vector<std::vector<double>> outputs = networkOutputs(network_, X);
    for (std::size_t row = 0; row < X.rows; ++row)
      sum +=
          rowCost(NetworkCost::SquaredError, network_.outputActivation, outputs[row], targets[row]);
  } else {
    for (std::size_t row = 0; row < X.rows; ++row) {
      sum += rowCost(NetworkCost::CrossEntropy, network_.outputActivation,
                     forward(network_, standardisedRow(network_, X, row)).values.back(),
                     networkTargets(targets[row]));
    }
  }
  return sum / static_cast<double>(X.rows);
}

double NetworkTrainer::nullModelError(const std::vector<std::vector<double>>& targets) const {
  // The baseline to set beside meanError: the error of answering every row with the mean target,
  // on the same scale for the same cost. Responses 1 and 3 under the squared error have mean 2 and
  // error (1 + 1) / 2 = 1. targets must not be empty.
  Values mean(targets.front().size(), 0.0);
  for (const Values& row : targets) {
    for (std::size_t k = 0; k < row.size(); ++k)
      mean[k] += row[k] / static_cast<double>(targets.size());
  }
  const bool scaled = setup_.cost == NetworkCost::CrossEntropy;
  const Values answer = scaled ? networkTargets(mean) : mean;
  double sum = 0.0;
  for (const Values& row : targets)
    sum +=
        rowCost(setup_.cost, network_.outputActivation, answer, scaled ? networkTargets(row) : row);
  return sum / static_cast<double>(targets.size());
}

DataFrameVector NetworkTrainer::layerWeights() const {
  DataFrameVector frames;
  for (const auto& layer : network_.layers) {
    // One frame per layer and one column per neuron, counted from 1. The rows are the incoming
    // weights in the order of the layer before, with the bias in the last row, so 4 inputs into 3
    // neurons give 5 rows and 3 columns.
    DataFrame frame;
    for (std::size_t n = 0; n < layer.size(); ++n)
      frame.append(DataFrameColumn(L"neuron" + std::to_wstring(n + 1), Vector(layer[n])));
    frames.push_back(std::move(frame));
  }
  return frames;
}

}  // namespace Vexaro
