#pragma once
// The table of SELECT and PIVOT: an array Value whose table index maps the
// combinations of its fields (index sets) to record rows. A record's value
// is the first cell of its row.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class Context;
class IndexSet;
class TableIndex;
class Value;

// The table index with fields that the array carries; null for any other
// Value.
TableIndex* fieldIndexOf(const Value& table);
// The index set of that name (without regard to the case of A-Z) in the
// context's registry; null when there is none.
IndexSet* fieldNamed(Context& context, const std::wstring& name);
// The record value at the fields' current positions for the slot; null
// when that combination has no record.
Value* recordValueAt(Value& table, const TableIndex& index, std::int32_t slot);
// The product of the sets' element counts; false when it does not fit 32
// bits.
bool combinationCount(const std::vector<IndexSet*>& sets, std::int32_t& total);

}  // namespace kelvo
