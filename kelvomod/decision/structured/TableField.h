#pragma once
// A keyed field of an indexed table: an index set of a table read from a
// data source, or a dimension of a table cube's records. SELECT and PIVOT
// find, position and step either kind through it, and keep the marks of
// their call on it.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class Dimension;
class IndexSet;
class TableIndex;

class TableField {
 public:
  explicit TableField(IndexSet& set) : set_(&set) {}
  explicit TableField(Dimension& dimension) : dimension_(&dimension) {}

  const std::wstring& name() const;
  // The element count that the table index's positions run over.
  std::int32_t count() const;
  std::int32_t position(std::int32_t slot) const;
  void setPosition(std::int32_t position, std::int32_t slot) const;
  // The 0-based position of the element that a clause value names, -1 for
  // none. An index set matches a number or date text by equality and any
  // other text without regard to case; a dimension matches the value as a
  // record cell names its element.
  std::int32_t elementNamed(const std::wstring& value) const;

  // The marks of one query: held at one element, or aggregated over.
  bool fixed = false;
  bool aggregated = false;

 private:
  IndexSet* set_ = nullptr;
  Dimension* dimension_ = nullptr;
};

// The fields of the index in its order: its index sets, else the dimensions
// of its records; none for an index that only links a row and a column.
std::vector<TableField> fieldsOf(const TableIndex& index);

// The product of the fields' element counts (1 for none); false when it
// does not fit 32 bits.
bool combinationCount(const std::vector<TableField*>& fields, std::int32_t& total);

// An odometer over fields, the first fastest. A combination is the fields'
// current positions for the slot.
class FieldOdometer {
 public:
  FieldOdometer(std::vector<TableField*> fields, std::int32_t slot);
  // Puts every field back at position 0.
  void reset() const;
  // The next combination; false when every position wrapped back to 0.
  bool advance() const;

 private:
  std::vector<TableField*> fields_;
  std::int32_t slot_;
};

}  // namespace kelvo
