#pragma once
// One named, typed column of a frame: integers, numbers or texts, any of
// which may be empty.

#include "platform/pellum/DataFrameElement.h"
#include "platform/pellum/Identifiable.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/TypeTrait.h"
#include "platform/pellum/Utf8TextList.h"
#include "platform/pellum/Vector.h"

#include <concepts>
#include <variant>
#include <vector>

namespace Vexaro {

template <typename V>
concept ColumnValues = std::same_as<V, IntVector> || std::same_as<V, Vector> || std::same_as<V, StringVector> ||
                       std::same_as<V, Utf8TextList>;

class DataFrameColumn : public Identifiable {
 public:
  // emptyMask is either empty (no element is empty) or holds one flag per
  // value, true where the element is empty; any other length throws.
  template <ColumnValues V>
  DataFrameColumn(const WString& name, V values, std::vector<bool> emptyMask = {})
      : values_(stored(std::move(values))), emptyMask_(std::move(emptyMask)) {
    setName(name);
    checkMask();
  }

  std::size_t size() const;
  TypeCode getTypeCode() const { return static_cast<TypeCode>(values_.index() + 1); }
  const WString& getTypeName() const { return typeNameOf(getTypeCode()); }
  // The element at row; throws when row is past the end.
  DataFrameElement operator[](std::size_t row) const;
  // Typed access for bulk reads: the stored numbers (integers) when the
  // column holds them, else null; an empty element's stored value is
  // meaningless, so readers check hasEmpty and isEmptyAt.
  const Vector* numbers() const { return std::get_if<Vector>(&values_); }
  const IntVector* integers() const { return std::get_if<IntVector>(&values_); }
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

  Storage values_;
  std::vector<bool> emptyMask_;
};

}  // namespace Vexaro
