/*
 * Helpers that put result values into tables and warnings into the document.
 */
#include "dagkelvo/results/ResultColumns.h"

#include "platform/pellum/NameGeneration.h"
#include "platform/pellum/Utf8.h"

#include <cpprest/json.h>

namespace DAG::Kelvo {

void appendNamedColumn(Vexaro::DataFrame& table, const Vexaro::Vector& values,
                       const Vexaro::WString& name) {
  table.append(Vexaro::DataFrameColumn(name, values));
}

void appendValueColumn(Vexaro::DataFrame& table, const Vexaro::WString& tableName,
                       const Vexaro::Vector& values, const Vexaro::WString& name,
                       const Vexaro::WString& rowPrefix) {
  appendNamedColumn(table, values, name);
  table.setName(tableName);
  // Counted after the append, since the new column can be what gives the table its rows. Table
  // name and row names are set again on each call, so those of the last call stay.
  const auto rows = static_cast<int>(table.getNumRows());
  table.setRowNames(Vexaro::Util::generateNames(rowPrefix, 1, rows + 1));
}

Vexaro::Vector matrixToVector(const Corvane::CDoubleMatrix& matrix) {
  return Vexaro::Vector(matrix.get_InternalValues());
}

void addWarnings(web::json::value& document, const std::vector<std::wstring>& warnings) {
  // Without warnings the document gets no "warnings" member at all, rather than an empty array.
  if (warnings.empty()) return;
  auto list = web::json::value::array(warnings.size());
  for (std::size_t i = 0; i < warnings.size(); ++i)
    list[i] = web::json::value::string(Vexaro::toUtf8(warnings[i]));
  document["warnings"] = std::move(list);
}

}  // namespace DAG::Kelvo
