#pragma once
// The fitted supervised models read back from the documents they export:
// JSON documents of every supervised model; PMML regression equations
// (linear, binary logistic), decision trees, naive Bayes, nearest
// neighbours, networks and ensembles (bagged by equal votes, boosted by
// weighted votes or sums, or boosted margins chained into their link).

#include "platform/vexarosdk/Supervised.h"

#include <memory>

namespace Vexaro {

std::shared_ptr<Supervised::Modelable> supervisedModelFromJSON(const WString& content);
std::shared_ptr<Supervised::Modelable> supervisedModelFromPMML(const WString& content);

}  // namespace Vexaro
