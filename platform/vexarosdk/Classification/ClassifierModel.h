#pragma once
// What every fitted classifier keeps beside its scores: the training
// columns, the target's name, the classes with their prior probabilities,
// and the rule that turns class probabilities into a prediction. Without a
// success class a row is its most probable class; with one, a row is the
// success class when that class's probability reaches the success
// probability, else the most probable of the other classes.

#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/DataFrameVectorExportable.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/Supervised.h"

#include <cpprest/json.h>

#include <vector>

namespace Vexaro {
class KelvoSettings;
}

namespace Vexaro::Classification {

struct ClassifierFacts {
  StringVector colNames;
  WString targetName;
  StringVector classes;        // in order of first appearance in training
  std::vector<double> priors;  // one per class, summing to 1
};

class ClassifierModel : public Supervised::Modelable, public DataFrameVectorExportable {
 public:
  bool isClassifier() const override { return true; }
  // The model's settings: "successClass", "successProbability" and the
  // concrete model's own.
  WString toKelvo() const override;
  // Reads the settings a fitted model can change; the others are ignored.
  // A bad value throws and changes nothing.
  void fromKelvoString(const WString& text) override;
  // Every class's probability, one column per class.
  DataFrame posteriorProbabilities(const DataFrame& features) const override;
  DataFrame posteriorProbability(const DataFrame& features) const {
    return posteriorProbabilities(features);
  }
  // One text column "predictions".
  DataFrame predict(const DataFrame& features) const override;
  // "class" and "prior" of each class.
  DataFrame priorProbability() const;
  // The model holds at least two classes, a prior for each, and columns.
  void validate() const;

  const StringVector& getColNames() const { return facts_.colNames; }
  const StringVector& getIndexColNames() const { return indexColNames_; }
  const WString& getTargetColName() const { return facts_.targetName; }
  const WString& getSuccessClass() const { return successClass_; }
  double getSuccessProbability() const { return successProbability_; }

 protected:
  // Throws when the facts do not hold (see validate).
  explicit ClassifierModel(ClassifierFacts facts);
  const ClassifierFacts& facts() const { return facts_; }
  // An empty name clears the success class; a class the model does not
  // know throws.
  void assignSuccessClass(const WString& className);
  // A probability outside (0, 1) throws.
  void assignSuccessProbability(double probability);
  // The class chosen for one row of probabilities under the success rule.
  std::size_t chosenClass(const std::vector<double>& probabilities) const;
  // The model document with the facts: "classes", "priors", "targetName".
  web::json::value classifierDocument(const WString& algorithm) const;

 private:
  // Per row of features, the probability of each class.
  virtual std::vector<std::vector<double>> classProbabilities(const DataFrame& features) const = 0;
  // The concrete model's own settings in its Kelvo text, and the reading
  // of those it can change (checked before anything changes).
  virtual void writeSettings(web::json::value&) const {}
  virtual void readSettings(const KelvoSettings&) {}

  ClassifierFacts facts_;
  StringVector indexColNames_;
  WString successClass_;
  double successProbability_ = 0.5;
};

// The facts of a model document written by classifierDocument; documents
// without "priors" take fallbackPriors.
ClassifierFacts classifierFactsOfDocument(const web::json::value& document,
                                          std::vector<double> fallbackPriors);

// The classes' shares of the rows whose class indices are given.
std::vector<double> classShares(const ClassLabels& labels);

// Inside a concrete classifier: the success setters answer the class.
#define VEXARO_CLASSIFIER_AS(Self)                            \
  VEXARO_MODEL_NAMED_AS(Self)                                 \
  Self& setSuccessClass(const ::Vexaro::WString& className) { \
    assignSuccessClass(className);                            \
    return *this;                                             \
  }                                                           \
  Self& setSuccessProbability(double probability) {           \
    assignSuccessProbability(probability);                    \
    return *this;                                             \
  }

}  // namespace Vexaro::Classification
