#pragma once
// PMML 4.4 documents over libxml2: the regression equation of linear models
// and the reading of one back. Documents are read without network access,
// DTD loading or entity substitution.

#include "platform/pellum/StringVector.h"

#include <vector>

namespace Vexaro {

struct PmmlRegression {
  WString modelName;
  WString functionName;  // "regression"
  StringVector colNames;
  double intercept = 0.0;
  std::vector<double> slopes;
};

// A PMML document holding one RegressionModel with one numeric table.
WString linearPmml(const WString& functionName, const WString& modelName, const StringVector& colNames,
                   double intercept, const std::vector<double>& slopes);
// The regression model of a PMML text; anything else throws.
PmmlRegression readRegressionPmml(const WString& text);
// The functionName of the PMML text's first model element, or empty when the
// text is no PMML document.
WString pmmlFunctionName(const WString& text);

}  // namespace Vexaro
