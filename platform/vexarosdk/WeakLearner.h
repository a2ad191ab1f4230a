#pragma once
// The weak learner of an ensemble (bagging, boosting): an algorithm word
// and the settings (model-language text) that configure every copy. In
// settings it is the member {"weakLearner": {"wlAlgorithm": WORD,
// "parameters": {...}}}.

#include "platform/vexarosdk/Supervised.h"

#include <memory>

namespace Vexaro {

class KelvoSettings;

class WeakLearner {
 public:
  explicit WeakLearner(WString algorithm) : algorithm_(std::move(algorithm)) {}
  const WString& algorithm() const { return algorithm_; }
  const WString& parameters() const { return parameters_; }
  // The learner becomes a copy of the estimator's settings.
  void set(const WString& algorithm, const Supervised::Estimatable& learner);
  // A new estimator of the algorithm with the settings.
  std::unique_ptr<Supervised::Estimatable> make(bool classifier) const;
  // The settings member, as text.
  WString kelvoMember() const;
  // Reads the settings member when present (true); an algorithm without an
  // estimator of the kind, or parameters it refuses, throw and change
  // nothing.
  bool read(const KelvoSettings& settings, bool classifier);

 private:
  WString algorithm_;
  WString parameters_ = L"{}";
};

}  // namespace Vexaro
