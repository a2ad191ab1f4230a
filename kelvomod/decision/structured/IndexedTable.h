#pragma once
// The table of SELECT and PIVOT: an array Value whose table index maps the
// combinations of its fields (the index sets of a table read from a data
// source, or the dimensions of a table cube's records) to record rows. A
// record's value is the first cell of its row.

#include "kelvomod/decision/structured/TableField.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class TableIndex;
class Value;

// The table index with fields that the array carries; null for any other
// Value.
TableIndex* fieldIndexOf(const Value& table);
// The record value at the fields' current positions for the slot; null
// when that combination has no record.
Value* recordValueAt(Value& table, const TableIndex& index, std::int32_t slot);

// The fields of one SELECT or PIVOT call with the call's marks. Their
// positions for the slot are the call's working state: the query puts them
// back as it found them when it ends.
class TableQuery {
 public:
  TableQuery(const TableIndex& index, std::int32_t slot);
  ~TableQuery();
  TableQuery(const TableQuery&) = delete;
  TableQuery& operator=(const TableQuery&) = delete;

  // The field of that name (A-Z without regard to case); null for none.
  TableField* find(const std::wstring& name);
  // Marks the field; false for a null field or one marked so already.
  static bool fix(TableField* field);
  static bool aggregate(TableField* field);
  bool allFixed() const;
  // Every field, the fields neither fixed nor aggregated, and the
  // aggregated ones, each in the index's order.
  std::vector<TableField*> all();
  std::vector<TableField*> freeFields();
  std::vector<TableField*> groupedFields();

  const std::int32_t slot;

 private:
  std::vector<TableField> fields_;
  std::vector<std::int32_t> startPositions_;
};

}  // namespace kelvo
