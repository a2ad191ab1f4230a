#include "kelvomod/decision/structured/IndexedTable.h"

#include "kelvomod/model/dimensions/DimensionList.h"
#include "kelvomod/model/dimensions/IndexSet.h"
#include "kelvomod/model/dimensions/IndexSetRegistry.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {

TableIndex* fieldIndexOf(const Value& table) {
  if (table.kind != kind::array || !table.array || !table.array->tableCube) return nullptr;
  TableIndex* index = table.array->tableCube;
  return index->indexSets.empty() ? nullptr : index;
}

IndexSet* fieldNamed(Context& context, const std::wstring& name) {
  return context.indexSets ? context.indexSets->find(name.c_str()) : nullptr;
}

Value* recordValueAt(Value& table, const TableIndex& index, std::int32_t slot) {
  const std::int32_t row = index.rowOf(slot);
  if (row < 0 || row >= table.array->rows || table.array->columns < 1) return nullptr;
  return &table.array->at(row, 0);
}

bool combinationCount(const std::vector<IndexSet*>& sets, std::int32_t& total) {
  total = 1;
  for (const IndexSet* set : sets)
    if (!multiplyElementCounts(total, set->count, total)) return false;
  return true;
}

}  // namespace kelvo
