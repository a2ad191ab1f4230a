/*
 * Classifies a row by a weighted vote of its nearest training rows. Fitting checks and stores the
 * rows, labels and weights, and the constructor derives one factor per class that corrects the
 * votes for the priors. Prediction and both forms of kSearch find neighbour lists first and pass
 * them to neighbourShares, so a k is judged by the same vote that later predicts with it. A search
 * replaces the model's k and its log.
 */
#include "platform/vexarosdk/Classification/KNearestNeighbors.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vexaro::Classification::KNearestNeighbors {
using ::Vexaro::KNearestNeighbors::requireNeighbourCount;

Model::Model(ClassifierFacts facts, NumericRows training, std::vector<int> labels,
             std::vector<double> rowWeights, SearchSettings settings)
    : ClassifierModel(std::move(facts)),
      training_(std::move(training)),
      labels_(std::move(labels)),
      rowWeights_(std::move(rowWeights)),
      settings_(settings) {
  const std::size_t classes = this->facts().classes.size();
  if (rowWeights_.empty()) rowWeights_.assign(training_.rows, 1.0);
  bool consistent = training_.cols == getColNames().size() && labels_.size() == training_.rows &&
                    rowWeights_.size() == training_.rows;
  // Training shares are counted by rows, without the row weights.
  std::vector<double> shares(classes, 0.0);
  for (int label : labels_) {
    // Once a check fails, consistent stays false, so a label out of range is not used as an index
    // below.
    consistent = consistent && label >= 0 && static_cast<std::size_t>(label) < classes;
    if (consistent)
      shares[static_cast<std::size_t>(label)] += 1.0 / static_cast<double>(labels_.size());
  }
  for (std::size_t c = 0; c < classes && consistent; ++c) {
    // A class without training rows would make the division below divide by zero, so it counts as
    // inconsistent.
    consistent = shares[c] > 0.0;
    // Undoes the effect of uneven class sizes: with priors of 0.5 each, a class with share 0.8
    // gets 0.625 and one with share 0.2 gets 2.5.
    classFactors_.push_back(consistent ? this->facts().priors[c] / shares[c] : 0.0);
  }
  if (!consistent)
    throwBadModelInput("The nearest-neighbour model's rows, classes and weights do not match.");
  // Goes through the setter so that k is held against the stored row count; training_ must be
  // filled by then.
  setNumNeighbors(settings_.numNeighbors);
  settings_.setWeighting(settings_.weighting);
}

Model& Model::setNumNeighbors(int k) {
  requireNeighbourCount(k, training_.rows);
  settings_.numNeighbors = k;
  return *this;
}

// Multiplies three weights per vote and divides by their total. Neighbours of classes A, A and B
// with plain weights of 1 and class factors 0.625 and 2.5 give 1.25 against 2.5, so B wins with
// 2/3 despite having fewer rows.
std::vector<double> Model::neighbourShares(const std::vector<Neighbour>& neighbours,
                                           std::size_t k) const {
  std::vector<double> shares(classFactors_.size(), 0.0);
  double total = 0.0;
  for (const ::Vexaro::KNearestNeighbors::Vote& vote :
       ::Vexaro::KNearestNeighbors::votes(neighbours, k, settings_)) {
    const auto c = static_cast<std::size_t>(labels_[vote.row]);
    const double weight = vote.weight * rowWeights_[vote.row] * classFactors_[c];
    shares[c] += weight;
    total += weight;
  }
  for (double& share : shares) share /= total;
  return shares;
}

std::vector<std::vector<double>> Model::classProbabilities(const DataFrame& features) const {
  const NumericRows query = numericRows(modelColumns(features, getColNames()), "data to predict");
  std::vector<std::vector<double>> result;
  // The same k sets both the length of the search and the number of votes.
  const auto k = static_cast<std::size_t>(settings_.numNeighbors);
  for (const std::vector<Neighbour>& neighbours :
       nearestNeighbours(training_, query, k, settings_.includeTies, settings_.stable)) {
    result.push_back(neighbourShares(neighbours, k));
  }
  return result;
}

void Model::chooseK(const std::vector<std::vector<Neighbour>>& neighbours,
                    const std::vector<int>& truth) {
  std::vector<double> ks;
  std::vector<double> rates;
  int best = 1;
  // Starting at infinity lets k = 1 take the lead with whatever rate it has.
  double bestRate = std::numeric_limits<double>::infinity();
  // The neighbour lists were built for the current k, and smaller values use their front part, so
  // one search serves all of them. That is why k may not exceed the current one here.
  for (int k = 1; k <= settings_.numNeighbors; ++k) {
    double errors = 0.0;
    for (std::size_t row = 0; row < truth.size(); ++row) {
      if (chosenClass(neighbourShares(neighbours[row], static_cast<std::size_t>(k))) !=
          static_cast<std::size_t>(truth[row])) {
        ++errors;
      }
    }
    const double rate = errors / static_cast<double>(truth.size());
    ks.push_back(k);
    rates.push_back(rate);
    // The strict comparison keeps the earlier k on a tie: rates 0.2, 0.1 and 0.1 choose k = 2.
    if (rate < bestRate) {
      bestRate = rate;
      best = k;
    }
  }
  searchLog_ = withNumberColumns(DataFrame(), {{L"k", ks}, {L"errorRate", rates}});
  // Set after the loop, whose bound it is. A later search tries no k above this one unless
  // setNumNeighbors raises it first.
  settings_.numNeighbors = best;
}

// Each training row is judged without itself as a neighbour, since it would otherwise vote for its
// own class at distance 0. The class factors still come from all training rows.
Model& Model::kSearch() {
  chooseK(::Vexaro::KNearestNeighbors::leaveOneOutNeighbours(training_, settings_), labels_);
  return *this;
}

Model& Model::kSearch(const DataFrame& X, const DataFrameColumn& y) {
  const NumericRows query = numericRows(modelColumns(X, getColNames()), "search data");
  const ClassLabels given = classLabels(y);
  if (given.indices.size() != query.rows)
    throwBadModelInput("The target column and the search data differ in rows.");
  // classLabels numbers the classes of y on its own, so indices are translated by name into the
  // model's. If the model has A, B, C and given.classes is B, C, then index 0 becomes 1.
  std::vector<int> truth;
  for (int index : given.indices) {
    const WString& name = given.classes[static_cast<std::size_t>(index)];
    const auto found = std::find(facts().classes.begin(), facts().classes.end(), name);
    if (found == facts().classes.end())
      throwBadModelInput("The class " + quoted(name) + " is no class of the model.");
    truth.push_back(static_cast<int>(found - facts().classes.begin()));
  }
  chooseK(nearestNeighbours(training_, query, static_cast<std::size_t>(settings_.numNeighbors),
                            settings_.includeTies, settings_.stable),
          truth);
  return *this;
}

Model& Model::kSearch(const DataFrame& X, const DataFrame& Y) {
  return kSearch(X, Supervised::targetColumn(Y));
}

WString Model::modelPMML() const {
  // Row weights are compared exactly, but class factors get a tolerance because the shares behind
  // them are sums of 1/n: adding 0.1 three times already gives slightly more than 0.3.
  const bool plainVotes =
      !settings_.includeTies &&
      std::all_of(rowWeights_.begin(), rowWeights_.end(), [](double w) { return w == 1.0; }) &&
      std::all_of(classFactors_.begin(), classFactors_.end(),
                  [](double f) { return std::abs(f - 1.0) < 1e-12; });
  if (!plainVotes) {
    throw Exception(
        "PMML holds no row weights, prior factors or ties of a nearest-neighbour model.",
        Unsupported);
  }
  PmmlNearestNeighbors knn{getModelName(), L"classification", getColNames(), facts().classes,
                           training_, labels_, {}, settings_.numNeighbors,
                           settings_.weighting == WeightingScheme::InverseDistance};
  return nearestNeighborPmml(knn);
}

// The class factors are not written, since the constructor derives them from the priors and
// labels.
WString Model::modelJSON() const {
  web::json::value document = classifierDocument(Kelvo::ModelAlgorithm::NEAREST_NEIGHBORS);
  settings_.write(document);
  document["training"] = jsonNumbers(training_.values);
  document["labels"] = jsonNumbers(std::vector<double>(labels_.begin(), labels_.end()));
  document["rowWeights"] = jsonNumbers(rowWeights_);
  return serializedDocument(document);
}

// The count is checked against this model's rows before the assignment, so settings that are
// refused leave the old ones in place.
void Model::readSettings(const KelvoSettings& settings) {
  SearchSettings read = settings_;
  read.read(settings);
  requireNeighbourCount(read.numNeighbors, training_.rows);
  settings_ = read;
}

Model Estimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  NumericRows training = numericRows(X, "training data");
  ClassLabels labels = classLabels(y);
  if (labels.classes.size() < 2) throwBadModelInput("The target column holds only one class.");
  if (labels.indices.size() != training.rows)
    throwBadModelInput("The target column and the training data differ in rows.");
  // Checked here for a message that names the setting, before the model is built.
  if (static_cast<std::size_t>(settings_.numNeighbors) > training.rows) {
    throwBadModelInput("numNeighbors exceeds the number of rows.");
  }
  // Must be built before the labels are moved into the model, because classShares still reads
  // them.
  ClassifierFacts facts{X.getColNames(), y.getName(), labels.classes,
                        priors_.priorsOf(labels.classes, classShares(labels))};
  std::vector<double> rowWeights = weights_.forRows(training.rows);
  Model model(std::move(facts), std::move(training), std::move(labels.indices),
              std::move(rowWeights), settings_);
  model.setName(getName());
  return model;
}

Model Estimator::fit(const DataFrame& X, const DataFrame& Y) const {
  return fit(X, Supervised::targetColumn(Y));
}

std::shared_ptr<Supervised::Modelable> Estimator::internal_fit(const DataFrame& X,
                                                               const DataFrameColumn& y) const {
  return std::make_shared<Model>(fit(X, y));
}

// Writes the three groups of settings that fromKelvoString reads back.
WString Estimator::toKelvo() const {
  web::json::value document = web::json::value::object();
  settings_.write(document);
  weights_.write(document);
  priors_.write(document);
  return serializedDocument(document);
}

// Reads into a copy first, so that a bad value leaves the settings as
// they were.
void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  // Starting from the current estimator gives each reader the present values to work on.
  Estimator read = *this;
  read.settings_.read(settings);
  read.weights_.read(settings.parameters());
  read.priors_.read(settings);
  *this = read;
}

}  // namespace Vexaro::Classification::KNearestNeighbors
