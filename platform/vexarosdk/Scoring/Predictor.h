#pragma once
// Scoring with a fitted model loaded from its JSON or PMML document, and the
// format tests that tell what a document (a path or the content itself)
// holds.

#include "platform/vexarosdk/Reporter.h"
#include "platform/vexarosdk/Scoring/ModelSource.h"
#include "platform/vexarosdk/Supervised.h"

#include <memory>

namespace Vexaro {

namespace Scoring {

// A loaded supervised model of the kind the scorer takes (regressor or
// classifier); loading a model of the other kind throws.
class SupervisedScorer : public NamedObject, public Kelvo::Portable, public ModelSource {
 public:
  // The loaded model's predictions; throws when nothing is loaded.
  DataFrame predict(const DataFrame& features) const;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString& text) override;

 protected:
  explicit SupervisedScorer(bool classifier) : classifier_(classifier) {}
  const std::shared_ptr<Supervised::Modelable>& loaded() const;

 private:
  void load(std::shared_ptr<Supervised::Modelable> model);
  void loadJSON(const WString& content) override;
  void loadPMML(const WString& content) override;

  bool classifier_;
  std::shared_ptr<Supervised::Modelable> model_;
};

class Predictor : public SupervisedScorer {
 public:
  VEXARO_NAMED_AS(Predictor)
  Predictor() : SupervisedScorer(false) {}
  // The regression report of the loaded model (Reporter::regression).
  WString kelvoReportPredictor(const Kelvo::ExportList& exports, const WString& reportName,
                               Database::IDatabase* database, const DataFrame& X, const DataFrame& Y,
                               const WString& simulationText) const;
};

class Classifier : public SupervisedScorer {
 public:
  VEXARO_NAMED_AS(Classifier)
  Classifier() : SupervisedScorer(true) {}
  // The classification report of the loaded model (Reporter::classification).
  WString kelvoReportClassifier(const Kelvo::ExportList& exports, const WString& reportName,
                                Database::IDatabase* database, const DataFrame& X, const DataFrame& Y,
                                const WString& simulationText) const;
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
