/*
 * Holds how a classifier weighs its classes beforehand and turns that choice into one prior per
 * class. The method and the map of custom priors are kept apart, so custom values survive a change
 * of method and are consulted only while the method is Custom. The setters check every value, and
 * read goes through them, so a document passes the same checks as a direct call.
 */
#include "platform/vexarosdk/PriorProbabilities.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/SdkErrors.h"

namespace Vexaro {

void PriorProbabilities::setPriorProbMethod(PriorProbMethodType method) {
  switch (method) {
    case PriorProbMethodType::Empirical:
    case PriorProbMethodType::Uniform:
    case PriorProbMethodType::Custom:
      method_ = method;
      return;
  }
  throwBadModelInput("Unknown prior probability method " +
                     std::to_string(static_cast<int>(method)) + ".");
}

double PriorProbabilities::getPriorProb(const WString& className) const {
  const auto found = custom_.find(className);
  return found == custom_.end() ? 0.0 : found->second;
}

void PriorProbabilities::setPriorProb(const WString& className, double prior) {
  // The negated test also rejects NaN, which fails both comparisons. As 0 can never be stored,
  // getPriorProb's 0 always means that no prior is set.
  if (!(prior > 0.0 && prior < 1.0))
    throwBadModelInput("A prior probability must lie between 0 and 1.");
  custom_[className] = prior;
}

std::vector<double> PriorProbabilities::priorsOf(const StringVector& classes,
                                                 const std::vector<double>& trainingShares) const {
  if (method_ == PriorProbMethodType::Empirical) return trainingShares;
  std::vector<double> priors;
  double sum = 0.0;
  for (const WString& name : classes) {
    double prior = 1.0;
    if (method_ == PriorProbMethodType::Custom) {
      prior = getPriorProb(name);
      if (prior == 0.0)
        throwBadModelInput("No prior probability for the class " + toUtf8(name) + ".");
    }
    priors.push_back(prior);
    sum += prior;
  }
  // Custom priors of 0.2 and 0.6 sum to 0.8 and become 0.25 and 0.75; four Uniform classes get 1/4
  // each. Without classes the loop doesn't run, so nothing is divided by 0.
  for (double& prior : priors) prior /= sum;
  return priors;
}

void PriorProbabilities::write(web::json::value& document) const {
  document["priorProbMethod"] = web::json::value::number(static_cast<int>(method_));
  web::json::value custom = web::json::value::object();
  for (const auto& [name, prior] : custom_) custom[toUtf8(name)] = web::json::value::number(prior);
  document["priorProbs"] = custom;
}

void PriorProbabilities::read(const KelvoSettings& settings) {
  int method = static_cast<int>(method_);
  settings.readWord(L"priorProbMethod", method);
  // The number read is cast unchecked; the setter's switch is what turns away a value outside the
  // enumeration.
  setPriorProbMethod(static_cast<PriorProbMethodType>(method));
  // A model names them "priorProb" ([class, prior] pairs); the library's
  // documents store "priorProbs".
  std::map<WString, double> custom;
  settings.read(L"priorProbs", custom);
  settings.readShares(L"priorProb", custom);
  // Priors are merged into custom_: classes that the document doesn't name keep the prior they
  // had.
  for (const auto& [name, prior] : custom) setPriorProb(name, prior);
}

}  // namespace Vexaro
