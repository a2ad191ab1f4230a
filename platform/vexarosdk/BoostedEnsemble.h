#pragma once
// Boosting over any weak learner.
//
// Classification by SAMME (multi-class AdaBoost): the rows start with equal
// weights; each round fits the learner on the weighted rows (a learner
// with WeightedFitting takes the weights, any other a weighted resample:
// n rows drawn systematically, the draw points (u + i) / n for i < n
// falling on the rows' cumulative weight shares, u the fraction of
// (seed + round) * 0.6180339887498949). Its weighted error e on the
// training rows gives it the say a = rate * (ln((1 - e) / e) + ln(K - 1))
// over K classes, and the rows it misclassifies gain the factor e^a
// before the weights are rescaled to sum to 1. A learner without error
// ends the boosting with the say 1; one no better than chance
// (e >= 1 - 1/K), or a resample the learner cannot fit, ends it without
// that learner (on the first round it throws). A row's class
// is the one with the largest sum of says of the learners predicting it,
// its probabilities the soft-max of those sums / (total say * (K - 1)).
//
// Regression by boosting the residuals: starting from the targets' mean,
// each round fits the learner to what the ensemble leaves and adds it,
// times the step size.

#include "platform/vexarosdk/Supervised.h"
#include "platform/vexarosdk/WeakLearner.h"

#include <memory>
#include <string>
#include <vector>

namespace Vexaro {

struct BoostedEnsemble {
  StringVector classes;  // empty for a regression
  std::vector<std::shared_ptr<Supervised::Modelable>> learners;
  std::vector<double> says;  // per learner: its say, or the step size
  double start = 0.0;        // a regression's first prediction
};

struct BoostingRounds {
  int rounds = 100;
  double rate = 1.0;  // the learning rate, or the step size
  int seed = 12345;
};

BoostedEnsemble sammeEnsemble(const DataFrame& X, const DataFrameColumn& y,
                              const WeakLearner& learner, const BoostingRounds& rounds);
BoostedEnsemble residualEnsemble(const DataFrame& X, const DataFrameColumn& y,
                                 const WeakLearner& learner, const BoostingRounds& rounds);

// Per row: the class probabilities, or the one prediction.
std::vector<std::vector<double>> ensembleScores(const BoostedEnsemble& ensemble,
                                                const DataFrame& X);

// The ensemble as text (a JSON document holding the learners' model
// documents) and back; ensembleText marks it so that isEnsembleText tells
// it from other engine texts. A text that holds no ensemble throws.
std::string ensembleText(const BoostedEnsemble& ensemble);
bool isEnsembleText(const std::string& text);
BoostedEnsemble ensembleOfText(const std::string& text);

}  // namespace Vexaro
