#pragma once
// The success rule of a classifier: a row is the success class when its
// probability of that class reaches the success probability; otherwise it
// is the likeliest of the other classes. Without a success class (or with
// one the model does not know) the likeliest class wins, the first on ties.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/StringVector.h"

#include <cstddef>
#include <vector>

namespace Vexaro {

// The index into classes that the row's class shares give.
std::size_t classBySuccessRule(const std::vector<double>& shares, const StringVector& classes,
                               const WString& successClass, double successProbability);
// A success probability must lie in (0, 1); any other throws.
double checkedSuccessProbability(double probability);
// A success class must be one of the classes; any other throws.
const WString& checkedSuccessClass(const StringVector& classes, const WString& className);
// The "predictions" column of the classes that each row's shares (one
// column per class, as posteriorProbabilities gives them) give.
DataFrame predictionsBySuccessRule(const DataFrame& shares, const StringVector& classes,
                                   const WString& successClass, double successProbability);
// "class" and "prior" of each class; an empty frame without classes.
DataFrame priorFrame(const StringVector& classes, const std::vector<double>& priors);

}  // namespace Vexaro
