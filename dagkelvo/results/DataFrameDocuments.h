#pragma once
// Tables as JSON: the table document ("objectType" "dataFrame", names,
// column types, index columns and the cells column by column), the
// table-list document, and the readers of stored table documents. The
// documents are written as text; their trees are that text read back.

#include "kelvomod/engine/input/FrameFromJson.h"
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameVector.h"

#include <cpprest/json.h>

#include <cstddef>
#include <string>

namespace DAG::Kelvo {

class JsonTextWriter;

// The tree of a JSON text, its objects' members in the text's order.
web::json::value parsedJson(const std::string& text);

// The writers of the documents below; rowNames false leaves out the
// "rowNames" member of every table.
void writeDataFrame(JsonTextWriter& writer, const Vexaro::DataFrame& frame, bool rowNames);
void writeDataFrameCell(JsonTextWriter& writer, const Vexaro::DataFrame& frame, std::size_t row,
                        std::size_t col);
void writeDataFrameVector(JsonTextWriter& writer, const Vexaro::DataFrameVector& frames,
                          bool rowNames);
// The compact table of TableConversions.h (frameToCompactJson).
void writeCompactFrame(JsonTextWriter& writer, const Vexaro::DataFrame& frame);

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
