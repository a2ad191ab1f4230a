#pragma once
// One named, typed column of a frame: integers, numbers or texts, any of
// which may be empty. A column taken out of a frame is a copy that knows
// its position there and the frame's row names; changing it leaves the
// frame as it is. The values themselves are never changed once stored, so
// copies share them: copying a column (or a frame, or selecting all rows
// of some columns) copies no values, and new values replace them whole.

#include "platform/pellum/DataFrameElement.h"
#include "platform/pellum/DataFrameExportable.h"
#include "platform/pellum/Identifiable.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/RowNames.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/TypeTrait.h"
#include "platform/pellum/Utf8TextList.h"
#include "platform/pellum/Vector.h"

#include <concepts>
#include <memory>
#include <variant>
#include <vector>

namespace Vexaro {

template <typename V>
concept ColumnValues = std::same_as<V, IntVector> || std::same_as<V, Vector> ||
    std::same_as<V, StringVector> || std::same_as<V, Utf8TextList>;

class DataFrameColumn : public DataFrameExportable, public Identifiable {
 public:
  // emptyMask is either empty (no element is empty) or holds one flag per
  // value, true where the element is empty; any other length throws.
  template <ColumnValues V>
  DataFrameColumn(const WString& name, V values, std::vector<bool> emptyMask = {})
      : values_(std::make_shared<const Storage>(stored(std::move(values)))),
        emptyMask_(std::move(emptyMask)) {
    setName(name);
    checkMask();
  }

  std::size_t size() const;
  std::size_t getNumRows() const { return size(); }
  // The position of the column in the frame it was taken from; 0 for a
  // column made on its own.
  int getColIndex() const { return colIndex_; }
  const WString& getColName() const { return getName(); }
  void setColName(const WString& name) { setName(name); }
  const StringVector& getRowNames() const { return rowNames_.list(size()); }
  WString getRowName(std::size_t row) const;
  // Throws when no row has the name.
  std::size_t getRowIndex(const WString& name) const { return rowNames_.position(name, size()); }
  bool isNumeric() const { return getTypeCode() != TextType; }

  // New values of the same length (another length throws and changes
  // nothing); the column takes their type and no element stays empty.
  void set(const IntVector& values);
  void set(const Vector& values);
  void set(const StringVector& values);
  // The values, type and empty elements of other, of the same length.
  void set(const DataFrameColumn& other);
  void swap(DataFrameColumn& other) noexcept;

  // The elements as integers (an empty or unreadable element throws), as
  // numbers (an empty element is NaN) or as texts.
  IntVector toIntVector() const;
  Vector toDoubleVector() const;
  StringVector toStringVector() const;
  // The one-column frame of the column with its row names.
  DataFrame toDataFrame() const override;
  // The name and the elements.
  WString toString() const override;

  // The column of the given rows, which the caller has checked, without row names.
  DataFrameColumn withRows(const std::vector<std::size_t>& rows) const;
  // Marks the column as taken from position of a frame with those row names.
  void placeAt(int position, const RowNames& rowNames);
  TypeCode getTypeCode() const { return static_cast<TypeCode>(values().index() + 1); }
  const WString& getTypeName() const { return typeNameOf(getTypeCode()); }
  // The element at row; throws when row is past the end.
  DataFrameElement operator[](std::size_t row) const;
  // Typed access for bulk reads: the stored numbers (integers) when the
  // column holds them, else null; an empty element's stored value is
  // meaningless, so readers check hasEmpty and isEmptyAt.
  const Vector* numbers() const { return std::get_if<Vector>(&values()); }
  const IntVector* integers() const { return std::get_if<IntVector>(&values()); }
  bool hasEmpty() const { return !emptyMask_.empty(); }
  bool isEmptyAt(std::size_t row) const { return !emptyMask_.empty() && emptyMask_[row]; }

 private:
  using Storage = std::variant<IntVector, Vector, Utf8TextList>;
  static Storage stored(const StringVector& texts) { return Utf8TextList(texts); }
  template <typename V>
  static Storage stored(V values) {
    return values;
  }
  void checkMask() const;
  void replaceValues(std::shared_ptr<const Storage> values);
  // The stored values; none (no integers) once the column was moved from.
  const Storage& values() const { return values_ ? *values_ : noValues(); }
  static const Storage& noValues();

  std::shared_ptr<const Storage> values_;  // shared by the column's copies
  std::vector<bool> emptyMask_;
  int colIndex_ = 0;
  RowNames rowNames_;
};

}  // namespace Vexaro
