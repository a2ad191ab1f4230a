#pragma once
// The live estimators of a model's estimator descriptions: the family comes
// from the model type, the class from the model algorithm; each new
// estimator is named and configured with the description's parameters
// text. An algorithm without a class of its family creates nothing (an
// empty pointer), which a later fit reports as UnsupportedEstimator.

#include "kelvomod/engine/ModelDescription.h"

#include <memory>

namespace Vexaro::Kelvo {

// A classifier or regressor; a best-model search is configured once with
// {"parameters", "learners"}, any other estimator with text and then, when
// the model has a weak learner, with makeWeakLearner's text.
// InvalidEstimator outside the supervised family.
std::shared_ptr<Supervised::Estimatable> makeSupervisedEstimator(const ModelDescription& engine,
                                                                 const WString& name,
                                                                 const WString& text,
                                                                 const WString& weakLearnerText,
                                                                 const WString& learnersText);

// InvalidEstimator outside the time-series family.
std::shared_ptr<TimeSeries::Estimatable> makeTimeSeriesEstimator(const ModelDescription& engine,
                                                                 const WString& name,
                                                                 const WString& text);

// The transformers, feature selections, text mining, big-data jobs and
// association rules; UnsupportedEstimator outside those families.
std::shared_ptr<Unsupervised::Estimatable> makeTransformationEstimator(
    const ModelDescription& engine, const WString& name, const WString& text);

// The one configuration of a best-model search: {"parameters",
// "learners"}, each only when its text is not empty, cut from its first
// "{" (or "[").
WString makeBestModelConfiguration(const WString& text, const WString& learnersText);

// {"weakLearner": {"wlAlgorithm", "type", "name", "parameters"}} of the
// model's weak learner; the first three only when not empty, the
// parameters cut from the text's first "{" ("{}" when empty).
WString makeWeakLearner(const ModelDescription& engine, const WString& weakLearnerText);

}  // namespace Vexaro::Kelvo
