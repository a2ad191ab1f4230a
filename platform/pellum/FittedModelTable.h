#pragma once
// Fitted models stored in worksheet tables: the model's text (a PMML or JSON
// document) split over the table's cells, read row by row, left to right.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/WString.h"

namespace Vexaro::Util {

// The texts of the table's non-empty cells joined in reading order; a table
// without a non-empty cell throws Vexaro::Exception.
WString dfToFittedModel(const DataFrame& table);
// That text as the one cell of a one-column frame named "Model".
DataFrame dfToFittedModelDF(const DataFrame& table);

}  // namespace Vexaro::Util
