#pragma once
// Tables of the result documents in the forms beside the table document: an
// engine frame as a data-library table, and a table as a bare JSON value.

#include "platform/brennix/solvers/CMemoryDataFrame.h"
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameVector.h"

namespace web::json {
class value;
}

namespace DAG::Kelvo {

// The engine frame column by column: booleans as "true"/"false" texts,
// integers, reals (every NaN the quiet NaN), 8-bit and wide texts ("nan"
// for an absent text), time values as local "%d.%m.%Y %H:%M:%S" texts
// ("nan" when not convertible); a column of another kind as "nan" in every
// row; a column without values is left out, name and all. Every failure
// throws Vexaro::ConversionFailure.
Vexaro::DataFrame memoryFrameToDataFrame(const Corvane::Data::CMemoryDataFrame& frame);

// The table as a bare value: null when empty, the cell of a 1×1 table, the
// cells of a single column as an array, else one array per row of its
// non-index cells. Cells as in the table document: integers, numbers
// (null when not finite), texts (null for "nan").
web::json::value frameToCompactJson(const Vexaro::DataFrame& table);

// The table document without its "rowNames" member (null for an empty
// table), and the table-list document without "rowNames" in any of its
// tables.
web::json::value dataFrameToJsonWithoutRowNames(const Vexaro::DataFrame& table);
web::json::value dataFrameVectorToJsonWithoutRowNames(const Vexaro::DataFrameVector& tables);

}  // namespace DAG::Kelvo
