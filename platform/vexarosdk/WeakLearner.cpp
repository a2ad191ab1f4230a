/*
 * Keeps a weak learner as an algorithm word plus settings text, and builds an estimator from them
 * only on demand. set and read fill the pair, make turns it into a fresh estimator, and
 * kelvoMember writes the member that read takes back.
 */
#include "platform/vexarosdk/WeakLearner.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/SupervisedLearners.h"

namespace Vexaro {

void WeakLearner::set(const WString& algorithm, const Supervised::Estimatable& learner) {
  algorithm_ = algorithm;
  parameters_ = learner.toKelvo();
}

std::unique_ptr<Supervised::Estimatable> WeakLearner::make(bool classifier) const {
  std::unique_ptr<Supervised::Estimatable> learner = makeSupervisedLearner(algorithm_, classifier);
  learner->fromKelvoString(parameters_);
  return learner;
}

WString WeakLearner::kelvoMember() const {
  // parameters_ goes in without quotes because it is already an object in text form.
  return L"\"" + Kelvo::Keyword::WEAK_LEARNER + L"\":{\"wlAlgorithm\":\"" + algorithm_ + L"\",\"" +
         Kelvo::Keyword::PARAMETERS + L"\":" + parameters_ + L"}";
}

bool WeakLearner::read(const KelvoSettings& settings, bool classifier) {
  const std::string weakKey = toUtf8(Kelvo::Keyword::WEAK_LEARNER);
  if (!settings.document().has_field(weakKey)) return false;
  const web::json::value& weak = settings.document().at(weakKey);
  if (!weak.is_object()) throwBadModelInput("The weak learner must be an object.");
  // Starting from a copy lets a field that is absent keep its present value.
  WeakLearner read = *this;
  if (weak.has_field("wlAlgorithm")) read.algorithm_ = documentText(weak, "wlAlgorithm");
  const std::string parametersKey = toUtf8(Kelvo::Keyword::PARAMETERS);
  if (weak.has_field(parametersKey)) read.parameters_ = serializedDocument(weak.at(parametersKey));
  // Built only for its exceptions: a bad word or bad parameters throw here, before *this is
  // assigned.
  read.make(classifier);
  *this = read;
  return true;
}

}  // namespace Vexaro
