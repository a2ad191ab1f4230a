#pragma once
// The kind of scorer a model document needs, told from the document's
// content (JSON or PMML); a text that is neither, or a path, answers false.

#include "platform/pellum/WString.h"

namespace Vexaro::Scoring {

struct Util {
  static bool isClassifier(const WString& model);
  // A regressor or a cluster model: what a Predictor or its Clusterizer takes.
  static bool isPredictor(const WString& model);
  static bool isRegressor(const WString& model);
  static bool isTransformer(const WString& model);
  static bool isForecaster(const WString& model);
};

}  // namespace Vexaro::Scoring
