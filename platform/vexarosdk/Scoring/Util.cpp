/*
 * Tells which scorer a model document needs from its first non-blank character, which picks the
 * JSON or the PMML importer to ask. The tests pass documentIs a pair of importer functions, and
 * isPredictor joins the regressor and cluster tests.
 */
#include "platform/vexarosdk/Scoring/Util.h"

#include "platform/vexarosdk/Scoring/Predictor.h"

namespace Vexaro::Scoring {
namespace {

// The format test of the document's own format; false for anything else.
bool documentIs(const WString& model, bool (*json)(const WString&), bool (*pmml)(const WString&)) {
  const auto first = model.find_first_not_of(L" \t\r\n");
  // Empty or blank text must leave here, before model[first] is read with npos.
  if (first == WString::npos) return false;
  if (model[first] == L'{') return json(model);
  if (model[first] == L'<') return pmml(model);
  return false;
}

}  // namespace

bool Util::isClassifier(const WString& model) {
  return documentIs(model, JSONModel::Importable::isClassifier, PMML::Importable::isClassifier);
}

bool Util::isRegressor(const WString& model) {
  return documentIs(model, JSONModel::Importable::isRegressor, PMML::Importable::isRegressor);
}

bool Util::isPredictor(const WString& model) {
  // The cluster test runs only when the text is not a regressor.
  return isRegressor(model) ||
         documentIs(model, JSONModel::Importable::isClusterizer, PMML::Importable::isClusterizer);
}

bool Util::isTransformer(const WString& model) {
  return documentIs(model, JSONModel::Importable::isTransformer, PMML::Importable::isTransformer);
}

bool Util::isForecaster(const WString& model) {
  return documentIs(model, JSONModel::Importable::isForecaster, PMML::Importable::isForecaster);
}

}  // namespace Vexaro::Scoring
