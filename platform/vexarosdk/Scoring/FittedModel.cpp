/*
 * Describes a fitted model from its document and scores data with such a document. The first
 * character that is not blank tells the format: a brace means JSON and an angle bracket PMML.
 * Parsing fills the record's fields, while scoring ignores those fields and works from the model
 * text it is given. It finds the kind of model, loads the matching scorer and returns the result
 * frame as JSON text.
 */
#include "platform/vexarosdk/Scoring/FittedModel.h"

#include "platform/pellum/Parse.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/Scoring/Predictor.h"
#include "platform/vexarosdk/Scoring/UnsupervisedScorers.h"
#include "platform/vexarosdk/Scoring/Util.h"
#include "platform/vexarosdk/SdkErrors.h"

namespace Vexaro::Scoring {
namespace {

// The first character of the document, or 0 for a blank text.
wchar_t documentStart(const WString& text) {
  // A blank text gives 0, which matches neither format's opening character, so parse rejects it.
  const auto first = text.find_first_not_of(L" \t\r\n");
  return first == WString::npos ? L'\0' : text[first];
}

// Declared noreturn because score ends in this call without returning a value.
[[noreturn]] void throwNoModelDocument() {
  throwBadModelInput("The text is no JSON or PMML model document.");
}

// A scorer with the model document loaded in its own format.
template <typename Scorer>
Scorer loadedScorer(const WString& model) {
  Scorer scorer;
  // Only an opening brace selects JSON; any other text goes to the PMML reader.
  if (documentStart(model) == L'{')
    scorer.fromJSONString(model);
  else
    scorer.fromPMMLString(model);
  return scorer;
}

DataFrame forecastsFrame(const std::vector<double>& forecasts, int count) {
  // The count must be at least 1 and at most the number held: with 12 forecasts, 3 gives the first
  // three and 13 throws. The copy below relies on this to stay within the vector.
  if (count < 1 || static_cast<std::size_t>(count) > forecasts.size())
    throwBadModelInput("The forecaster holds " + std::to_string(forecasts.size()) +
                       " forecasts, not " + std::to_string(count) + ".");
  DataFrame frame;
  frame.append(DataFrameColumn(
      L"forecast", Vector(std::vector<double>(forecasts.begin(), forecasts.begin() + count))));
  return frame;
}

}  // namespace

void FittedModel::parse(const WString& text) {
  // Fields are collected in a separate record, so an exception while reading leaves this one
  // untouched.
  FittedModel record;
  const wchar_t start = documentStart(text);
  if (start == L'{') {
    const web::json::value document = parsedModelDocument(text);
    record.iFormat = L"JSON";
    record.iType = documentText(document, "type");
    record.iAlgorithm = documentText(document, "algorithm");
    record.iModelName = documentText(document, "modelName");
    record.iFeatureNames = documentTexts(document, "colNames");
    // The target is optional in JSON; without it the name stays empty, as do the feature types,
    // which this branch does not set.
    if (document.has_field("targetName")) record.iTargetName = documentText(document, "targetName");
  } else if (start == L'<') {
    PmmlSummary summary = readPmmlSummary(text);
    record.iFormat = L"PMML";
    record.iType = summary.functionName;
    record.iAlgorithm = summary.algorithm;
    record.iModelName = summary.modelName;
    record.iFeatureNames = std::move(summary.fieldNames);
    record.iFeatureTypes = std::move(summary.fieldTypes);
    record.iTargetName = summary.targetName;
  } else {
    throwNoModelDocument();
  }
  // Every field is replaced, including those the format did not supply, so nothing of an earlier
  // document remains. A new field needs its own line here.
  iModelName = std::move(record.iModelName);
  iFormat = std::move(record.iFormat);
  iType = std::move(record.iType);
  iAlgorithm = std::move(record.iAlgorithm);
  iFeatureNames = std::move(record.iFeatureNames);
  iFeatureTypes = std::move(record.iFeatureTypes);
  iTargetName = std::move(record.iTargetName);
}

WString FittedModel::toJSON() const {
  // The argument true keeps the fields in the order they are added instead of sorting them by
  // name.
  web::json::value document = web::json::value::object(true);
  document["modelName"] = web::json::value::string(toUtf8(iModelName));
  document["format"] = web::json::value::string(toUtf8(iFormat));
  document["type"] = web::json::value::string(toUtf8(iType));
  document["algorithm"] = web::json::value::string(toUtf8(iAlgorithm));
  document["featureNames"] = jsonTexts(iFeatureNames);
  document["featureTypes"] = jsonTexts(iFeatureTypes);
  document["targetName"] = web::json::value::string(toUtf8(iTargetName));
  return serializedDocument(document);
}

WString FittedModel::score(const WString& model, const WString& data, int numForecasts,
                           bool posteriors) const {
  // Handled before the data is parsed, since a forecaster does not use it and the text may then be
  // anything.
  if (Util::isForecaster(model))
    return forecastsFrame(loadedScorer<Forecaster>(model).forecasts(), numForecasts).toJson();
  const DataFrame features = Parse::toDataFrame(data);
  if (Util::isClassifier(model)) {
    const Classifier classifier = loadedScorer<Classifier>(model);
    DataFrame result = classifier.predict(features);
    if (posteriors) {
      const DataFrame probabilities = classifier.posteriorProbability(features);
      // The probability columns go after the prediction columns, in the classifier's order. Util
      // is spelled out in full because the plain name means Scoring::Util here.
      for (std::size_t col = 0; col < probabilities.getNumCols(); ++col)
        result.append(probabilities(Vexaro::Util::all, col));
    }
    return result.toJson();
  }
  if (Util::isRegressor(model)) return loadedScorer<Predictor>(model).predict(features).toJson();
  // Classifiers and regressors have already returned, so any other predictor is loaded as a
  // cluster model. This test has to stay after those two.
  if (Util::isPredictor(model)) return loadedScorer<Clusterizer>(model).predict(features).toJson();
  if (Util::isTransformer(model))
    return loadedScorer<Transformer>(model).transform(features).toJson();
  throwNoModelDocument();
}

// Throws on every call, so the parameters are left unnamed.
WString FittedModel::generateScoringModel(const WString&, const WString&, const WString&,
                                          const WString&) const {
  throw Exception(
      "generateScoringModel is not offered: a fitted model's own JSON or PMML document (toJSON, "
      "toPMML) is its "
      "scoring model, which score takes as it is.",
      Unsupported);
}

}  // namespace Vexaro::Scoring
