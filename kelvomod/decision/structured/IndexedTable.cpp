/*
 * Finds the record of an indexed table that belongs to the current positions of its fields, and
 * keeps the marks and positions of one query over it. The positions are kept per slot outside the
 * query, so TableQuery saves them when it is built and restores them when it is destroyed. Lookups
 * by name yield fields to mark, and the marks then decide which list a field appears in.
 */
#include "kelvomod/decision/structured/IndexedTable.h"

#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>

namespace kelvo {
namespace {

// The false for a second mark lets a caller notice a field named twice. The two marks are
// independent: a field can carry both, and groupedFields still lists it.
bool mark(TableField* field, bool TableField::*which) {
  if (!field || field->*which) return false;
  field->*which = true;
  return true;
}

}  // namespace

TableIndex* fieldIndexOf(const Value& table) {
  if (table.kind != kind::array || !table.array || !table.array->tableCube) return nullptr;
  TableIndex* index = table.array->tableCube;
  return index->indexSets.empty() && index->dimensions.empty() ? nullptr : index;
}

Value* recordValueAt(Value& table, const TableIndex& index, std::int32_t slot) {
  const std::int32_t row = index.rowOf(slot);
  if (row < 0 || row >= table.array->rows || table.array->columns < 1) return nullptr;
  return &table.array->at(row, 0);
}

// startPositions_ runs parallel to fields_, and the destructor pairs them by index, so fields_
// must not be reordered or resized in between.
TableQuery::TableQuery(const TableIndex& index, std::int32_t threadSlot)
    : slot(threadSlot), fields_(fieldsOf(index)) {
  for (const TableField& field : fields_) startPositions_.push_back(field.position(slot));
}

TableQuery::~TableQuery() {
  for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i].setPosition(startPositions_[i], slot);
}

TableField* TableQuery::find(const std::wstring& name) {
  const auto found = std::find_if(fields_.begin(), fields_.end(), [&](const TableField& field) {
    return equalsIgnoringAsciiCase(field.name(), name);
  });
  return found == fields_.end() ? nullptr : &*found;
}

bool TableQuery::fix(TableField* field) { return mark(field, &TableField::fixed); }

bool TableQuery::aggregate(TableField* field) { return mark(field, &TableField::aggregated); }

bool TableQuery::allFixed() const {
  return std::all_of(fields_.begin(), fields_.end(),
                     [](const TableField& field) { return field.fixed; });
}

// The pointers lead into fields_ and are valid only while the query lives.
std::vector<TableField*> TableQuery::all() {
  std::vector<TableField*> list;
  for (TableField& field : fields_) list.push_back(&field);
  return list;
}

std::vector<TableField*> TableQuery::freeFields() {
  std::vector<TableField*> list;
  for (TableField& field : fields_)
    if (!field.fixed && !field.aggregated) list.push_back(&field);
  return list;
}

std::vector<TableField*> TableQuery::groupedFields() {
  std::vector<TableField*> list;
  for (TableField& field : fields_)
    if (field.aggregated) list.push_back(&field);
  return list;
}

}  // namespace kelvo
