/*
 * Predicts a number as the weighted mean of the targets of the nearest training rows. Fitting only
 * checks and stores the rows, targets and weights; the neighbour search happens at prediction. The
 * same averaging serves kSearch, which tries each k up to the current setting, keeps the one with
 * the least mean squared error and logs them all. Changes to the neighbour count are checked
 * against the number of training rows.
 */
#include "platform/vexarosdk/Regression/KNearestNeighbors.h"

#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <limits>

namespace Vexaro::Regression::KNearestNeighbors {

using ::Vexaro::KNearestNeighbors::requireNeighbourCount;

Model::Model(StringVector colNames, NumericRows training, std::vector<double> targets,
             std::vector<double> rowWeights, SearchSettings settings)
    : colNames_(std::move(colNames)),
      training_(std::move(training)),
      targets_(std::move(targets)),
      rowWeights_(std::move(rowWeights)),
      settings_(settings) {
  // No weights means equal weights. Filling them in here lets the later code index rowWeights_
  // without a special case, and it must precede the size check below.
  if (rowWeights_.empty()) rowWeights_.assign(training_.rows, 1.0);
  if (training_.cols != colNames_.size() || targets_.size() != training_.rows ||
      rowWeights_.size() != training_.rows)
    throwBadModelInput("The nearest-neighbour model's rows, targets and weights do not match.");
  // Runs the count through the setter for its check, which needs training_ to be in place already.
  setNumNeighbors(settings_.numNeighbors);
  settings_.setWeighting(settings_.weighting);
}

Model& Model::setNumNeighbors(int k) {
  requireNeighbourCount(k, training_.rows);
  settings_.numNeighbors = k;
  return *this;
}

// Each neighbour's vote weight is multiplied by the weight of its training row, and the sum is
// divided by the total of these products. Votes of 1 and 0.5 on rows weighted 1 and 2 with targets
// 10 and 20 both weigh 1, giving 30 / 2 = 15.
double Model::prediction(const std::vector<Neighbour>& neighbours, std::size_t k) const {
  double sum = 0.0;
  double total = 0.0;
  for (const ::Vexaro::KNearestNeighbors::Vote& vote :
       ::Vexaro::KNearestNeighbors::votes(neighbours, k, settings_)) {
    const double weight = vote.weight * rowWeights_[vote.row];
    sum += weight * targets_[vote.row];
    total += weight;
  }
  return sum / total;
}

DataFrame Model::predict(const DataFrame& features) const {
  const NumericRows query = numericRows(modelColumns(features, colNames_), "data to predict");
  const auto k = static_cast<std::size_t>(settings_.numNeighbors);
  std::vector<double> predictions;
  for (const std::vector<Neighbour>& neighbours :
       nearestNeighbours(training_, query, k, settings_.includeTies, settings_.stable)) {
    predictions.push_back(prediction(neighbours, k));
  }
  return numberColumnFrame(L"predictions", std::move(predictions));
}

// Tries every k on the same neighbour lists, so the costly search is done once, for the largest k.
// neighbours[row] must belong to truth[row]. The current numNeighbors is the upper limit and is
// then replaced by the winner, so a second search covers only the k up to that winner unless the
// count is raised again.
void Model::chooseK(const std::vector<std::vector<Neighbour>>& neighbours,
                    const std::vector<double>& truth) {
  std::vector<double> ks;
  std::vector<double> errors;
  int best = 1;
  double bestError = std::numeric_limits<double>::infinity();
  for (int k = 1; k <= settings_.numNeighbors; ++k) {
    double squares = 0.0;
    for (std::size_t row = 0; row < truth.size(); ++row) {
      const double error = prediction(neighbours[row], static_cast<std::size_t>(k)) - truth[row];
      squares += error * error;
    }
    const double meanSquare = squares / static_cast<double>(truth.size());
    ks.push_back(k);
    errors.push_back(meanSquare);
    // The strict comparison keeps the smallest k among equals: errors of 4, 2 and 2 choose k = 2.
    // If no error is below infinity, as with NaN, k falls to 1.
    if (meanSquare < bestError) {
      bestError = meanSquare;
      best = k;
    }
  }
  // Replaces the log of an earlier search; it has one row for each k tried.
  searchLog_ = withNumberColumns(DataFrame(), {{L"k", ks}, {L"meanSquaredError", errors}});
  settings_.numNeighbors = best;
}

// Scores the training rows against their own targets. Each row's neighbours are found with the row
// itself left out, since it would otherwise be its own nearest neighbour and k = 1 would look
// perfect.
Model& Model::kSearch() {
  chooseK(::Vexaro::KNearestNeighbors::leaveOneOutNeighbours(training_, settings_), targets_);
  return *this;
}

Model& Model::kSearch(const DataFrame& X, const DataFrameColumn& y) {
  const NumericRows query = numericRows(modelColumns(X, colNames_), "search data");
  const std::vector<double> truth = numericValues(y, "target");
  // chooseK pairs lists and targets by position, so the counts must agree before the search
  // starts.
  if (truth.size() != query.rows)
    throwBadModelInput("The target column and the search data differ in rows.");
  chooseK(nearestNeighbours(training_, query, static_cast<std::size_t>(settings_.numNeighbors),
                            settings_.includeTies, settings_.stable),
          truth);
  return *this;
}

Model& Model::kSearch(const DataFrame& X, const DataFrame& Y) {
  return kSearch(X, Supervised::targetColumn(Y));
}

WString Model::toKelvo() const {
  web::json::value document = web::json::value::object();
  settings_.write(document);
  return serializedDocument(document);
}

// Works on a copy and checks the count against this model's training rows before assigning, so
// text that is rejected leaves the settings unchanged.
void Model::fromKelvoString(const WString& text) {
  SearchSettings read = settings_;
  read.read(KelvoSettings(text));
  requireNeighbourCount(read.numNeighbors, training_.rows);
  settings_ = read;
}

WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::REGRESSION, Kelvo::ModelAlgorithm::NEAREST_NEIGHBORS,
                    getName(), getModelName(), colNames_);
  settings_.write(document);
  document["training"] = jsonNumbers(training_.values);
  document["targets"] = jsonNumbers(targets_);
  document["rowWeights"] = jsonNumbers(rowWeights_);
  return serializedDocument(document);
}

WString Model::modelPMML() const {
  // An unweighted model passes the exact comparison with 1.0, because the constructor fills in
  // just that value.
  if (settings_.includeTies ||
      std::any_of(rowWeights_.begin(), rowWeights_.end(), [](double w) { return w != 1.0; }))
    throw Exception("PMML holds no row weights or ties of a nearest-neighbour model.", Unsupported);
  return nearestNeighborPmml({getModelName(),
                              L"regression",
                              colNames_,
                              {},
                              training_,
                              {},
                              targets_,
                              settings_.numNeighbors,
                              settings_.weighting == WeightingScheme::InverseDistance});
}

Model Estimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  NumericRows training = numericRows(X, "training data");
  std::vector<double> targets = numericValues(y, "target");
  if (targets.size() != training.rows)
    throwBadModelInput("The target column and the training data differ in rows.");
  // The cast makes both sides unsigned for the comparison; the model's constructor checks the
  // count once more.
  if (static_cast<std::size_t>(settings_.numNeighbors) > training.rows)
    throwBadModelInput("numNeighbors exceeds the number of rows.");
  // Taken before the call below, which moves training away.
  std::vector<double> rowWeights = weights_.forRows(training.rows);
  Model model(X.getColNames(), std::move(training), std::move(targets), std::move(rowWeights),
              settings_);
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

WString Estimator::toKelvo() const {
  web::json::value document = web::json::value::object();
  settings_.write(document);
  weights_.write(document);
  return serializedDocument(document);
}

// Reads into a copy first, so that a bad value leaves the settings as
// they were.
void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  Estimator read = *this;
  read.settings_.read(settings);
  read.weights_.read(settings.parameters());
  *this = read;
}

}  // namespace Vexaro::Regression::KNearestNeighbors
