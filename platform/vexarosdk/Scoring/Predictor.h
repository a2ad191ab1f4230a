#pragma once
// Scoring with a fitted model loaded from its JSON or PMML document, and the
// format tests that tell what a document (a path or the content itself)
// holds.

#include "platform/vexarosdk/Reporter.h"
#include "platform/vexarosdk/Scoring/ModelSource.h"
#include "platform/vexarosdk/Scoring/ScorerFrames.h"
#include "platform/vexarosdk/Supervised.h"

#include <memory>

namespace Vexaro {

namespace Scoring {

// A loaded supervised model of the kind the scorer takes (regressor or
// classifier); loading a model of the other kind throws.
class SupervisedScorer : public NamedObject,
                         public Kelvo::Portable,
                         public ModelSource,
                         public ScorerFrames {
 public:
  // The loaded model's predictions; throws when nothing is loaded.
  virtual DataFrame predict(const DataFrame& features) const;
  // The loaded model's feature columns (none before loading); no column
  // indexes the rows.
  const StringVector& getColNames() const { return colNames_; }
  const StringVector& getIndexColNames() const { return indexColNames_; }
  // The frames "features" and "coefficients" (the loaded model's own
  // table, empty for a model without one); none before loading.
  DataFrameVector toDataFrameVector() const override;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString& text) override;

 protected:
  explicit SupervisedScorer(bool classifier) : classifier_(classifier) {}
  const std::shared_ptr<Supervised::Modelable>& loaded() const;
  void setColNames(StringVector colNames) { colNames_ = std::move(colNames); }

 private:
  // Told the target's name of a model just loaded.
  virtual void modelLoaded(const WString&) {}
  void load(std::shared_ptr<Supervised::Modelable> model, StringVector colNames,
            const WString& targetName);
  void loadJSON(const WString& content) override;
  void loadPMML(const WString& content) override;

  bool classifier_;
  std::shared_ptr<Supervised::Modelable> model_;
  StringVector colNames_;
  StringVector indexColNames_;
};

class Predictor : public SupervisedScorer {
 public:
  VEXARO_NAMED_AS(Predictor)
  Predictor() : SupervisedScorer(false) {}
  // The regression report of the loaded model (Reporter::regression).
  WString kelvoReportPredictor(const Kelvo::ExportList& exports, const WString& reportName,
                               Database::IDatabase* database, const DataFrame& X,
                               const DataFrame& Y, const WString& simulationText) const;
};

class Classifier : public SupervisedScorer {
 public:
  VEXARO_NAMED_AS(Classifier)
  Classifier() : SupervisedScorer(true) {}
  // The loaded model's class probabilities, one column per class.
  DataFrame posteriorProbability(const DataFrame& features) const;
  // With a success class set, a row whose probability of that class is at
  // least the success probability (0.5) is predicted as that class, any
  // other row as its most probable other class; without one, as the
  // loaded model predicts.
  DataFrame predict(const DataFrame& features) const override;
  // The target's name in the loaded document (empty when it names none).
  const WString& getTargetColName() const { return targetColName_; }
  const WString& getSuccessClass() const { return successClass_; }
  Classifier& setSuccessClass(const WString& successClass) {
    successClass_ = successClass;
    return *this;
  }
  double getSuccessProbability() const { return successProbability_; }
  // Outside [0, 1] throws.
  Classifier& setSuccessProbability(double probability);
  // The classification report of the loaded model (Reporter::classification).
  WString kelvoReportClassifier(const Kelvo::ExportList& exports, const WString& reportName,
                                Database::IDatabase* database, const DataFrame& X,
                                const DataFrame& Y, const WString& simulationText) const;

 private:
  void modelLoaded(const WString& targetName) override { targetColName_ = targetName; }

  WString targetColName_;
  WString successClass_;
  double successProbability_ = 0.5;
};

}  // namespace Scoring

namespace JSONModel {

// Each test takes a file path or the document itself; an unreadable or
// malformed document answers false.
struct Importable {
  static bool isClassifier(const WString& source);
  static bool isRegressor(const WString& source);
  static bool isClusterizer(const WString& source);
  static bool isTransformer(const WString& source);
  static bool isForecaster(const WString& source);
};

}  // namespace JSONModel

namespace PMML {

struct Importable {
  static bool isClassifier(const WString& source);
  static bool isRegressor(const WString& source);
  static bool isClusterizer(const WString& source);
  static bool isTransformer(const WString& source);
  static bool isForecaster(const WString& source);
};

}  // namespace PMML

}  // namespace Vexaro
