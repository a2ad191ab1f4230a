#pragma once
// The prior class probabilities that a classifier may be given: the
// training shares (Empirical), equal shares (Uniform) or the shares set
// class by class (Custom).

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/StringVector.h"

#include <cpprest/json.h>

#include <map>
#include <vector>

namespace Vexaro {

class KelvoSettings;

enum class PriorProbMethodType { Empirical = 0, Uniform = 1, Custom = 2 };

class PriorProbabilities {
 public:
  PriorProbMethodType getPriorProbMethod() const { return method_; }
  // A value outside the enumeration throws.
  void setPriorProbMethod(PriorProbMethodType method);
  // The prior set for the class, 0 when none is.
  double getPriorProb(const WString& className) const;
  // A prior must lie in (0, 1).
  void setPriorProb(const WString& className, double prior);
  const std::map<WString, double>& customPriors() const { return custom_; }

  // The priors of classes by the method; trainingShares are the classes'
  // shares in the training rows. Custom priors must name every class and
  // are rescaled to sum to 1.
  std::vector<double> priorsOf(const StringVector& classes,
                               const std::vector<double>& trainingShares) const;

  // Writes and reads "priorProbMethod" and "priorProbs"; a bad value read
  // throws.
  void write(web::json::value& document) const;
  void read(const KelvoSettings& settings);

 private:
  PriorProbMethodType method_ = PriorProbMethodType::Empirical;
  std::map<WString, double> custom_;
};

// Inside an estimator with a PriorProbabilities member priors_: its prior
// members, the setters answering the estimator.
#define VEXARO_PRIOR_PROBABILITIES_AS(Self)                              \
  ::Vexaro::PriorProbMethodType getPriorProbMethod() const {             \
    return priors_.getPriorProbMethod();                                 \
  }                                                                      \
  Self& setPriorProbMethod(::Vexaro::PriorProbMethodType method) {       \
    priors_.setPriorProbMethod(method);                                  \
    return *this;                                                        \
  }                                                                      \
  double getPriorProb(const ::Vexaro::WString& className) const {        \
    return priors_.getPriorProb(className);                              \
  }                                                                      \
  Self& setPriorProb(const ::Vexaro::WString& className, double prior) { \
    priors_.setPriorProb(className, prior);                              \
    return *this;                                                        \
  }

}  // namespace Vexaro
