#pragma once
// PMML 4.4 documents over libxml2: regression models (a linear equation, or
// a binary logistic one with one table per class) and center-based
// clustering models, written and read back. Documents are read without
// network access, DTD loading or entity substitution.

#include "platform/pellum/StringVector.h"

#include <vector>

namespace Vexaro {

struct PmmlRegressionTable {
  WString targetCategory;  // empty for a regression
  double intercept = 0.0;
  StringVector colNames;
  std::vector<double> slopes;
};

struct PmmlRegression {
  WString modelName;
  WString functionName;        // "regression" or "classification"
  WString normalizationMethod;  // "none" or "logit"
  std::vector<PmmlRegressionTable> tables;
};

struct PmmlClustering {
  WString modelName;
  StringVector colNames;
  std::vector<std::vector<double>> centres;
};

// A PMML document holding one RegressionModel; the first table's columns
// are the model's fields.
WString regressionPmml(const PmmlRegression& model);
// The regression model of a PMML text; anything else throws.
PmmlRegression readRegressionPmml(const WString& text);
// A PMML document holding one center-based ClusteringModel with squared
// Euclidean distances.
WString clusteringPmml(const WString& modelName, const StringVector& colNames,
                       const std::vector<std::vector<double>>& centres);
PmmlClustering readClusteringPmml(const WString& text);
// The functionName of the PMML text's first model element, or empty when the
// text is no PMML document.
WString pmmlFunctionName(const WString& text);

}  // namespace Vexaro
