#pragma once
// Scoring with a fitted model loaded from its JSON or PMML document, and the
// format tests that tell what a document (a path or the content itself)
// holds.

#include "platform/vexarosdk/Reporter.h"
#include "platform/vexarosdk/Supervised.h"

#include <memory>

namespace Vexaro {

namespace Scoring {

class Predictor : public NamedObject, public Kelvo::Portable {
 public:
  VEXARO_NAMED_AS(Predictor)

  void fromJSONString(const WString& content);
  void fromJSONFile(const WString& path);
  void fromPMMLString(const WString& content);
  void fromPMMLFile(const WString& path);
  // The loaded model's predictions; throws when nothing is loaded.
  DataFrame predict(const DataFrame& features) const;
  // The regression report of the loaded model (Reporter::regression).
  WString kelvoReportPredictor(const Kelvo::ExportList& exports, const WString& reportName,
                               Database::IDatabase* database, const DataFrame& X, const DataFrame& Y,
                               const WString& simulationText) const;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString& text) override;

 private:
  const Supervised::Modelable& loaded() const;

  std::shared_ptr<Supervised::Modelable> model_;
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
