#pragma once
// The description of a fitted model read from its JSON or PMML document
// (name, format "JSON" or "PMML", type, algorithm, feature names and types,
// target name; feature types from PMML only), and the scoring of a frame by
// a model document. Documents are taken as content only, never as paths.

#include "platform/pellum/StringExportable.h"
#include "platform/pellum/StringVector.h"

namespace Vexaro::Scoring {

struct FittedModel : public virtual StringExportable {
  WString iModelName;
  WString iFormat;
  WString iType;
  WString iAlgorithm;
  StringVector iFeatureNames;
  StringVector iFeatureTypes;
  WString iTargetName;

  FittedModel() = default;
  // The record of the model document text.
  explicit FittedModel(const WString& text) { parse(text); }

  // Fills every field from the model document text; a text that is no
  // JSON or PMML model document throws and leaves the record as it was.
  void parse(const WString& text);
  // The fields as a JSON object.
  WString toJSON() const;
  WString toString() const override { return toJSON(); }
  // The frame (JSON text, as a frame writes itself) scored by the model
  // document's scorer: predictions of a regressor or a cluster model; a
  // classifier's predictions, followed by its class probabilities when
  // posteriors is true; a transformation's result; the first numForecasts
  // forecasts of a forecaster (the data then unused). The result is the
  // JSON text of the result frame.
  WString score(const WString& model, const WString& data, int numForecasts,
                bool posteriors = false) const;
  // Not offered, as nothing asks for more than the documents the fitted
  // models write themselves (toJSON, toPMML), which score takes as they
  // are: throws Unsupported with that reason.
  WString generateScoringModel(const WString& model, const WString& data, const WString& target,
                               const WString& settings) const;
};

}  // namespace Vexaro::Scoring
