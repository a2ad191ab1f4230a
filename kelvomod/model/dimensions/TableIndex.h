#pragma once
// Which row of a table holds the element at the current combination of
// positions. In records mode the linear position of the positions over a
// list of index sets or dimensions maps to a record's row; in row/column
// mode the index only links a data object's row and column index sets.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvo {

class Context;
class Dimension;
class IndexSet;
class Symbol;
struct ValueArray;

class TableIndex {
 public:
  TableIndex() = default;
  TableIndex(const TableIndex&) = delete;
  TableIndex& operator=(const TableIndex&) = delete;

  // Resets the index and links both sets; false (nothing changed) for a
  // null context or two null sets.
  bool bindRowColumn(Context* context, IndexSet* rowSet, IndexSet* columnSet);
  // Records of a table whose header row is followed by one row per record,
  // column j naming an element of dimension j. False for a record cell that
  // is no text or names no element, a duplicate record, a column count other
  // than the dimension count, or dimensions whose counts multiply to 1.
  bool buildFromRecords(Context* context, const std::vector<Dimension*>& dims,
                        const ValueArray& table, const wchar_t* header);
  // False when the position has a record already.
  bool addRecord(std::int32_t position, std::int32_t row);
  // The linear position of the current positions (first entry fastest);
  // -1 without sets or dimensions or for a negative position.
  std::int32_t linearIndex(std::int32_t slot) const;
  // The row of the current combination; -1 when it has no record.
  std::int32_t rowOf(std::int32_t slot) const;
  bool hasNoRecords() const { return records.empty(); }
  // Positions the index sets at the index symbols' values; false for a
  // count mismatch or a value that no element has.
  bool selectByValues(const std::vector<Symbol*>& symbols, std::int32_t slot);
  // Marks one of the index sets for the slot; false for a set not the
  // table's or marked already.
  bool markFixed(IndexSet* set, std::int32_t slot);
  bool markAggregated(IndexSet* set, std::int32_t slot);
  bool allFixed(std::int32_t slot) const;
  bool isFixed(IndexSet& set, std::int32_t slot) const;
  bool isAggregated(IndexSet& set, std::int32_t slot) const;
  void clearMarks(std::int32_t slot);
  bool acceptsRow(std::int32_t /*row*/) const { return true; }

  Context* context = nullptr;
  std::uint8_t positional = 1;
  std::int32_t recordCount = 0;
  std::unordered_map<std::int32_t, std::int32_t> records;
  std::vector<Dimension*> dimensions;  // not owned
  std::uint8_t book = 0;
  std::uint8_t sheet = 0;
  std::int32_t row = 0;
  std::int16_t column = 0;
  std::int32_t elementCount = 0;
  std::wstring valueHeader;
  std::vector<IndexSet*> indexSets;  // not owned
  IndexSet* rowSet = nullptr;        // not owned
  IndexSet* columnSet = nullptr;     // not owned

 private:
  bool mark(IndexSet* set, std::int32_t slot, bool aggregated);
};

}  // namespace kelvo
