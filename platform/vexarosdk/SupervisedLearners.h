#pragma once
// The supervised estimators by algorithm word, for the ensembles that fit
// other learners (bagging, the search for the best model).

#include "platform/vexarosdk/Supervised.h"

#include <memory>

namespace Vexaro {

// A new estimator of the algorithm, for classification or for regression;
// an algorithm without such an estimator throws "Unsupported algorithm".
std::unique_ptr<Supervised::Estimatable> makeSupervisedLearner(const WString& algorithm,
                                                               bool classifier);

}  // namespace Vexaro
