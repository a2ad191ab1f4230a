/*
 * Rebuilds a model text that was split over table cells. Columns are turned to text once, then
 * joined row by row: "ab", "cd" over "ef", "gh" gives "abcdefgh".
 */
#include "platform/pellum/FittedModelTable.h"

#include "platform/pellum/Exception.h"

#include <vector>

namespace Vexaro::Util {

WString dfToFittedModel(const DataFrame& table) {
  std::vector<StringVector> columns;
  for (std::size_t c = 0; c < table.getNumCols(); ++c) columns.push_back(table(Util::All(), c).toStringVector());
  WString model;
  for (std::size_t r = 0; r < table.getNumRows(); ++r) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      // Emptiness is asked of the table, since the converted texts alone may not show it.
      if (!table(Util::All(), c).isEmptyAt(r)) model += columns[c].items()[r];
    }
  }
  if (model.empty()) throw Exception("The table holds no fitted model text.", InvalidData);
  return model;
}

DataFrame dfToFittedModelDF(const DataFrame& table) {
  return DataFrame(DataFrameColumn(L"Model", StringVector{dfToFittedModel(table)}));
}

}  // namespace Vexaro::Util
