#pragma once
// Tables as JSON: the table document ("objectType" "dataFrame", names,
// column types, index columns and the cells column by column), the
// table-list document, and the readers of stored table documents.

#include "kelvomod/engine/input/FrameFromJson.h"
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameVector.h"

#include <cpprest/json.h>

#include <cstddef>

namespace DAG::Kelvo {

// The table document; null for an empty table. Real cells that are not
// finite, text cells "nan" and empty cells are written as null.
web::json::value dataFrameToJson(const Vexaro::DataFrame& frame);

// One cell as the table document writes it, by its column's type code:
// integers, numbers (null when not finite), texts (null for "nan"); an
// empty cell is null.
web::json::value dataFrameCellToJson(const Vexaro::DataFrame& frame, std::size_t row,
                                     std::size_t col);

// The table-list document: one member per table under its name, the k-th
// table of a repeated name under name + " - " + k; null for an empty list.
web::json::value dataFrameVectorToJson(const Vexaro::DataFrameVector& frames);

// The readers are the ones the data-science engine reads parent results
// with: the table document (both orders, bare arrays), the column-records
// document, and readDataFrameDocument trying the first, then the second.
using Vexaro::Kelvo::dataFrameFromColumnsJson;
using Vexaro::Kelvo::dataFrameFromJson;

inline Vexaro::DataFrame readDataFrameDocument(const web::json::value& document) {
  return Vexaro::Kelvo::frameFromJson(document);
}

}  // namespace DAG::Kelvo
