/*
 * Turns collected rows into the engine's inline form and finds a stage's dataset parameter by
 * name.
 */
#include "dagkelvo/model/WorkflowRecords.h"

#include "kelvomod/runtime/AsciiCase.h"

Vexaro::InlineRows inlineRowsOf(const ValueRows& rows) {
  Vexaro::InlineRows inlineRows;
  inlineRows.reserve(rows.size());
  for (const std::vector<RowCell>& row : rows) {
    std::vector<Vexaro::InlineCell>& cells = inlineRows.emplace_back();
    cells.reserve(row.size());
    // Only kind 6 gets a text pointer, borrowed from the cell's string, so rows must also stay
    // unmodified while the result is used.
    for (const RowCell& cell : row)
      cells.push_back({cell.kind, cell.number, cell.kind == 6 ? cell.text.c_str() : nullptr});
  }
  return inlineRows;
}

const DatasetParameter* StageRecord::findDatasetParameter(const std::wstring& name) const {
  for (const DatasetParameter& parameter : datasetParameters)
    if (kelvo::equalsIgnoringAsciiCase(parameter.name, name)) return &parameter;
  return nullptr;
}
