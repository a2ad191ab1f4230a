/*
 * Trains a sequence of weak learners, each shaped by the errors of those before it, and combines
 * their predictions. sammeEnsemble handles classes by reweighting misclassified rows,
 * residualEnsemble handles numbers by fitting what is still unexplained. Both fill the same
 * structure, in which learners and says are parallel and an empty class list means regression.
 * ensembleScores relies on that to choose between soft-max probabilities and a plain sum. The text
 * functions store the ensemble with its learners as nested model documents and check on reading
 * that the parts fit together.
 */
#include "platform/vexarosdk/BoostedEnsemble.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/FitSteps.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/Scoring/SupervisedModelReader.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/WeightedFitting.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Vexaro {
namespace {

// Multiples of the golden ratio's fraction spread evenly over 0 to 1, so successive rounds get
// well-separated draw offsets without a random generator.
constexpr double kGoldenFraction = 0.6180339887498949;
constexpr const char* kEnsembleKey = "boostedEnsemble";

// Runs before anything else in both trainers, which divide by the number of rows and index the
// target by the rows of X.
void checkTraining(const DataFrame& X, const DataFrameColumn& y) {
  if (X.empty() || X.getNumCols() == 0) throwBadModelInput("The training data is empty.");
  if (y.size() != X.getNumRows())
    throwBadModelInput("The target column and the training data differ in their number of rows.");
}

// n rows drawn systematically by their weights (which sum to 1).
std::vector<std::size_t> resampledRows(const std::vector<double>& weights, double offset) {
  const std::size_t n = weights.size();
  std::vector<std::size_t> rows;
  double cumulative = weights[0];
  std::size_t row = 0;
  // The draw points ascend, so one pass over the cumulative weights is enough. Weights 0.6, 0.2,
  // 0.2 with offset 0.5 give the points 0.17, 0.5 and 0.83 and the rows 0, 0, 2: heavy rows repeat
  // and light ones may drop out. The bound on row keeps the last row in use if rounding leaves the
  // cumulative sum just below 1.
  for (std::size_t i = 0; i < n; ++i) {
    const double point = (offset + static_cast<double>(i)) / static_cast<double>(n);
    while (point >= cumulative && row + 1 < n) cumulative += weights[++row];
    rows.push_back(row);
  }
  return rows;
}

// Per row, the index of the predicted class among classes (classes.size()
// for a label the ensemble does not know).
std::vector<std::size_t> predictedClasses(const Supervised::Modelable& learner, const DataFrame& X,
                                          const StringVector& classes) {
  const DataFrame predicted = learner.predict(X);
  std::vector<std::size_t> indices;
  for (std::size_t row = 0; row < X.getNumRows(); ++row) {
    // Labels are matched by their text. An unknown one gets an index no real class has, so
    // training counts it as wrong and ensembleScores gives it no vote.
    const WString label = predicted(row, 0).toString();
    indices.push_back(static_cast<std::size_t>(std::find(classes.begin(), classes.end(), label) -
                                               classes.begin()));
  }
  return indices;
}

std::vector<double> predictedNumbers(const Supervised::Modelable& learner, const DataFrame& X) {
  return numericValues(learner.predict(X)(Util::all, std::size_t{0}), "predictions");
}

}  // namespace

// Each round fits a learner, measures its weighted error on all of X, gives it a say and raises
// the weights of the rows it got wrong. The weights sum to 1 at the start of each round, which the
// resampling and the error limit both depend on.
BoostedEnsemble sammeEnsemble(const DataFrame& X, const DataFrameColumn& y,
                              const WeakLearner& learner, const BoostingRounds& rounds) {
  checkTraining(X, y);
  const ClassLabels labels = classLabels(y);
  const std::size_t n = X.getNumRows();
  const double K = static_cast<double>(labels.classes.size());
  if (labels.classes.size() < 2) throwBadModelInput("The target column holds only one class.");
  BoostedEnsemble ensemble{labels.classes, {}, {}, 0.0};
  const std::unique_ptr<Supervised::Estimatable> estimator = learner.make(true);
  // Null when the learner cannot take weights, which selects the resampling branch below.
  const auto* weighted = dynamic_cast<const WeightedFitting*>(estimator.get());
  const DataFrame Y(y);
  std::vector<double> weights(n, 1.0 / static_cast<double>(n));
  for (int round = 0; round < rounds.rounds; ++round) {
    fitStep("round", static_cast<std::size_t>(round), static_cast<std::size_t>(rounds.rounds));
    std::shared_ptr<Supervised::Modelable> model;
    if (weighted) {
      // Scaled from a sum of 1 to a sum of n, so that an average row weighs 1. The copy leaves the
      // round's own weights untouched for the error below.
      std::vector<double> counts = weights;
      for (double& count : counts) count *= static_cast<double>(n);
      model = weighted->weightedFit(X, y, counts);
    } else {
      // Seed 12345 gives about 0.630 in round 0 and 0.248 in round 1, so the same seed repeats the
      // same draws. A negative seed makes fmod negative, and adding 1 brings the offset back
      // between 0 and 1: -0.618 becomes 0.382.
      const double offset =
          std::fmod(static_cast<double>(rounds.seed + round) * kGoldenFraction, 1.0);
      const std::vector<std::size_t> rows =
          resampledRows(weights, offset < 0 ? offset + 1.0 : offset);
      try {
        model = estimator->fit(frameRows(X, rows), DataFrame(), frameRows(Y, rows), DataFrame());
      } catch (const Exception&) {
        // A resample the learner cannot fit (a class with too few rows)
        // ends the boosting.
        if (ensemble.learners.empty()) throw;
        break;
      }
    }
    // Predicts the original rows, not the resample, so the error covers rows that were not drawn
    // as well.
    const std::vector<std::size_t> predicted = predictedClasses(*model, X, labels.classes);
    std::vector<bool> wrong(n);
    double error = 0.0;
    for (std::size_t row = 0; row < n; ++row) {
      wrong[row] = predicted[row] != static_cast<std::size_t>(labels.indices[row]);
      if (wrong[row]) error += weights[row];
    }
    // An error of 0 would divide by zero in the say formula, hence the fixed say.
    if (error <= 0.0) {
      ensemble.learners.push_back(model);
      ensemble.says.push_back(1.0);
      break;
    }
    // At this limit the say reaches 0, and beyond it turns negative. For K = 3 the limit is 2/3,
    // where ln(0.5) + ln(2) = 0.
    if (error >= 1.0 - 1.0 / K) {
      if (ensemble.learners.empty())
        throwBadModelInput(
            "The weak learner is no better than chance on the training rows; boosting cannot "
            "start.");
      break;
    }
    // With K = 3, an error of 0.25 and rate 1 the say is ln(3) + ln(2) = 1.79, so wrong rows gain
    // the factor 6. Their share grows from 0.25 to 1.5 / 2.25 = 2/3, exactly chance level, which
    // pushes the next learner towards them.
    const double say = rounds.rate * (std::log((1.0 - error) / error) + std::log(K - 1.0));
    ensemble.learners.push_back(model);
    ensemble.says.push_back(say);
    // No learner follows the last round, so the new weights would go unused.
    if (round + 1 == rounds.rounds) break;
    for (std::size_t row = 0; row < n; ++row) {
      if (wrong[row]) weights[row] *= std::exp(say);
    }
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    for (double& weight : weights) weight /= total;
  }
  return ensemble;
}

// Keeps a running prediction for each training row and fits each learner to the remaining
// differences. The seed plays no part here, since no rows are drawn.
BoostedEnsemble residualEnsemble(const DataFrame& X, const DataFrameColumn& y,
                                 const WeakLearner& learner, const BoostingRounds& rounds) {
  checkTraining(X, y);
  const std::vector<double> targets = numericValues(y, "target");
  BoostedEnsemble ensemble;
  ensemble.start =
      std::accumulate(targets.begin(), targets.end(), 0.0) / static_cast<double>(targets.size());
  std::vector<double> fitted(targets.size(), ensemble.start);
  const std::unique_ptr<Supervised::Estimatable> estimator = learner.make(false);
  for (int round = 0; round < rounds.rounds; ++round) {
    fitStep("round", static_cast<std::size_t>(round), static_cast<std::size_t>(rounds.rounds));
    std::vector<double> residuals(targets.size());
    for (std::size_t row = 0; row < targets.size(); ++row)
      residuals[row] = targets[row] - fitted[row];
    const std::shared_ptr<Supervised::Modelable> model =
        estimator->fit(X, DataFrame(), numberColumnFrame(y.getName(), residuals), DataFrame());
    const std::vector<double> step = predictedNumbers(*model, X);
    // Must use the same rate that is stored as the say, so that fitted equals what ensembleScores
    // returns for these rows. With target 10, fitted 6, rate 0.5 and a predicted step of 4, fitted
    // becomes 8 and the next residual is 2.
    for (std::size_t row = 0; row < targets.size(); ++row) fitted[row] += rounds.rate * step[row];
    ensemble.learners.push_back(model);
    ensemble.says.push_back(rounds.rate);
  }
  return ensemble;
}

std::vector<std::vector<double>> ensembleScores(const BoostedEnsemble& ensemble,
                                                const DataFrame& X) {
  const std::size_t n = X.getNumRows();
  if (ensemble.classes.empty()) {
    std::vector<std::vector<double>> sums(n, std::vector<double>{ensemble.start});
    for (std::size_t m = 0; m < ensemble.learners.size(); ++m) {
      const std::vector<double> step = predictedNumbers(*ensemble.learners[m], X);
      for (std::size_t row = 0; row < n; ++row) sums[row][0] += ensemble.says[m] * step[row];
    }
    return sums;
  }
  const std::size_t K = ensemble.classes.size();
  std::vector<std::vector<double>> sums(n, std::vector<double>(K, 0.0));
  for (std::size_t m = 0; m < ensemble.learners.size(); ++m) {
    const std::vector<std::size_t> predicted =
        predictedClasses(*ensemble.learners[m], X, ensemble.classes);
    for (std::size_t row = 0; row < n; ++row) {
      if (predicted[row] < K) sums[row][predicted[row]] += ensemble.says[m];
    }
  }
  const double total = std::accumulate(ensemble.says.begin(), ensemble.says.end(), 0.0);
  for (std::vector<double>& row : sums) {
    double top = -INFINITY;
    // Scales each sum in place while finding the largest. Subtracting it below keeps the exponents
    // at or under 0, so exp cannot overflow, and leaves the ratios unchanged. With K = 3 and sums
    // 2, 1, 0 out of a total say of 3, the scaled values 0.33, 0.17, 0 give the probabilities
    // 0.39, 0.33, 0.28.
    for (double& value : row) top = std::max(top, value /= total * static_cast<double>(K - 1));
    double mass = 0.0;
    for (double& value : row) mass += value = std::exp(value - top);
    for (double& value : row) value /= mass;
  }
  return sums;
}

std::string ensembleText(const BoostedEnsemble& ensemble) {
  web::json::value body = web::json::value::object();
  body["classes"] = jsonTexts(ensemble.classes);
  body["says"] = jsonNumbers(ensemble.says);
  body["start"] = web::json::value::number(ensemble.start);
  web::json::value learners = web::json::value::array(ensemble.learners.size());
  for (std::size_t m = 0; m < ensemble.learners.size(); ++m)
    learners[m] = parsedModelDocument(ensemble.learners[m]->toJSON());
  body["learners"] = learners;
  web::json::value document = web::json::value::object();
  document[kEnsembleKey] = body;
  return document.serialize();
}

// Text that is not JSON is an ordinary "no" here, not an error, so callers can probe any engine
// text.
bool isEnsembleText(const std::string& text) {
  try {
    const web::json::value document = web::json::value::parse(text);
    return document.is_object() && document.has_object_field(kEnsembleKey);
  } catch (const web::json::json_exception&) {
    return false;
  }
}

BoostedEnsemble ensembleOfText(const std::string& text) {
  if (!isEnsembleText(text)) throwBadModelInput("The engine text holds no boosted ensemble.");
  const web::json::value body = web::json::value::parse(text).at(kEnsembleKey);
  BoostedEnsemble ensemble{documentTexts(body, "classes"), {}, documentNumbers(body, "says"),
                           documentNumber(body, "start")};
  if (!body.has_array_field("learners"))
    throwBadModelInput("The boosted ensemble lacks its learners.");
  for (const web::json::value& learner : body.at("learners").as_array())
    ensemble.learners.push_back(supervisedModelFromJSON(serializedDocument(learner)));
  // Scoring indexes says by learner, so the counts must agree. A single class is neither a
  // regression nor a usable classification, and K - 1 would make the soft-max divide by zero.
  bool consistent = !ensemble.learners.empty() &&
                    ensemble.learners.size() == ensemble.says.size() &&
                    ensemble.classes.size() != 1;
  // The learners must be classifiers exactly when there are classes, because ensembleScores reads
  // their predictions as labels or as numbers on that basis.
  for (const auto& learner : ensemble.learners)
    consistent = consistent && learner->isClassifier() == !ensemble.classes.empty();
  if (!consistent) throwBadModelInput("The boosted ensemble's learners do not fit together.");
  return ensemble;
}

}  // namespace Vexaro
