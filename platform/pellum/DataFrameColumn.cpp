#include "platform/pellum/DataFrameColumn.h"

#include "platform/pellum/Utf8.h"

namespace Vexaro {

std::size_t DataFrameColumn::size() const {
  return std::visit([](const auto& values) { return values.size(); }, values_);
}

void DataFrameColumn::checkMask() const {
  if (!emptyMask_.empty() && emptyMask_.size() != size())
    throw Exception("The empty-element flags of column " + quoted(getName()) + " do not match its length.",
                    InvalidData);
}

DataFrameElement DataFrameColumn::operator[](std::size_t row) const {
  if (row >= size()) throwIndexOutOfRange(row, size());
  if (!emptyMask_.empty() && emptyMask_[row]) return DataFrameElement::emptyElement();
  if (auto* integers = std::get_if<IntVector>(&values_)) return DataFrameElement::integer(integers->items()[row]);
  if (auto* numbers = std::get_if<Vector>(&values_)) return DataFrameElement::number(numbers->items()[row]);
  return DataFrameElement::text(std::get<Utf8TextList>(values_)[row]);
}

}  // namespace Vexaro
