/*
 * Scores subsets of predictor columns for a two-class target by how well a logistic regression on
 * them explains the classes. The estimator's scorer method supplies a DevianceScorer, whose
 * criterion refits the model for each subset and whose stepStatistic compares two such fits. The
 * estimator's fit wraps the outcome of the inherited search in a Model.
 */
#include "platform/vexarosdk/Classification/FeatureSelection.h"

#include "platform/vexarosdk/Classification/LogisticModel.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/Supervised.h"

#include <cmath>

namespace Vexaro::Classification::FeatureSelection {
namespace {

// Holds the data by reference, so X and y must outlive the scorer. Labels and weights are its own.
class DevianceScorer : public SubsetScorer {
 public:
  DevianceScorer(const DataFrame& X, const DataFrameColumn& y, std::vector<double> weights,
                 bool fitIntercept)
      : X_(X),
        y_(y),
        labels_(classLabels(y)),
        weights_(std::move(weights)),
        fitIntercept_(fitIntercept) {
    // criterion keeps its class shares in arrays of two, which the labels index directly.
    if (labels_.classes.size() != 2)
      throwBadModelInput("Logistic feature selection needs a target of two classes.");
    fit_.setFitIntercept(fitIntercept);
    // The weights are read from the member, since the parameter has been moved from.
    fit_.setWeights(Vector(weights_));
  }

  // -2 times the weighted log-likelihood of the rows' classes.
  double criterion(const std::vector<std::size_t>& columns) const override {
    // The starting 0.5 is the final answer for no columns and no intercept, where the logit is 0.
    // Four rows of weight 1 then have a deviance of 8 ln 2 = 5.545.
    std::vector<double> probabilities(labels_.indices.size(), 0.5);  // of the rows' own classes
    if (columns.empty()) {
      if (fitIntercept_) {
        // With an intercept alone, the best fit gives each row its class's weighted share, so no
        // regression is run. Three rows against one, all of weight 1, give 0.75 and 0.25 and a
        // deviance of 4.499.
        double shares[2] = {0.0, 0.0};
        for (std::size_t row = 0; row < labels_.indices.size(); ++row) {
          shares[labels_.indices[row]] += weights_[row];
        }
        const double total = shares[0] + shares[1];
        for (std::size_t row = 0; row < labels_.indices.size(); ++row) {
          probabilities[row] = shares[labels_.indices[row]] / total;
        }
      }
    } else {
      const DataFrame subset = subsetColumns(X_, columns);
      const DataFrame posteriors = fit_.fit(subset, y_).posteriorProbabilities(subset);
      // Columns are fetched by class name in the order of labels_.classes, so a row's label picks
      // the probability of its own class.
      const Vector shares[2] = {posteriors(Util::all, labels_.classes[0]).toDoubleVector(),
                                posteriors(Util::all, labels_.classes[1]).toDoubleVector()};
      for (std::size_t row = 0; row < probabilities.size(); ++row) {
        probabilities[row] = shares[labels_.indices[row]][row];
      }
    }
    double deviance = 0.0;
    for (std::size_t row = 0; row < probabilities.size(); ++row) {
      deviance -= 2.0 * weights_[row] * std::log(probabilities[row]);
    }
    return deviance;
  }

  // The drop in deviance from the smaller subset to the larger: 12.4 against 8.1 gives 4.3. The
  // third argument is not needed.
  double stepStatistic(double smaller, double larger, std::size_t) const override {
    return smaller - larger;
  }

 private:
  const DataFrame& X_;
  const DataFrameColumn& y_;
  ClassLabels labels_;
  std::vector<double> weights_;
  bool fitIntercept_;
  LogisticModel::Estimator fit_;
};

}  // namespace

std::unique_ptr<SubsetScorer> Estimator::scorer(const DataFrame& X, const DataFrameColumn& y,
                                                std::vector<double> weights) const {
  return std::make_unique<DevianceScorer>(X, y, std::move(weights), search_.fitIntercept);
}

Model Estimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  Model model(X.getColNames(), Kelvo::ModelAlgorithm::FS_LOGISTIC, L"deviance", search(X, y));
  model.setName(getName());
  return model;
}

Model Estimator::fit(const DataFrame& X, const DataFrame& Y) const {
  return fit(X, Supervised::targetColumn(Y));
}

std::shared_ptr<Transformable> Estimator::selectionModel(const DataFrame& X,
                                                         const DataFrameColumn& y) const {
  return std::make_shared<Model>(fit(X, y));
}

}  // namespace Vexaro::Classification::FeatureSelection
