#include "platform/falwick/CellStore.h"

#include "platform/pellum/Utf8.h"

#include <limits>
#include <stdexcept>

namespace Falwick {

void CellStore::appendNull() {
  Cell cell{Kind::Null, {}};
  cells_.push_back(cell);
}

void CellStore::appendInteger(std::int64_t value) {
  Cell cell{Kind::Integer, {}};
  cell.integer = value;
  cells_.push_back(cell);
  ++integers_;
}

void CellStore::appendReal(double value) {
  Cell cell{Kind::Real, {}};
  cell.real = value;
  cells_.push_back(cell);
  ++reals_;
}

void CellStore::appendText(std::string_view utf8) {
  if (!Vexaro::isValidUtf8(utf8)) throw std::runtime_error("The query result holds text that is not UTF-8.");
  if (textPool_.size() + utf8.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("The query result holds too much text.");
  Cell cell{Kind::Text, {}};
  cell.text = {static_cast<std::uint32_t>(textPool_.size()), static_cast<std::uint32_t>(utf8.size())};
  textPool_ += utf8;
  cells_.push_back(cell);
  ++texts_;
}

int CellStore::dataType() const {
  if (texts_ == 0 && reals_ == 0 && integers_ > 0) return IntegerType;
  if (texts_ == 0 && reals_ > 0) return RealType;
  return OtherType;
}

Value CellStore::value(std::size_t row, int dataType) const {
  const Cell& cell = cells_[row];
  Value number;
  switch (cell.kind) {
    case Kind::Null: return std::monostate();
    case Kind::Text: {
      std::wstring text;
      Vexaro::decodeUtf8(std::string_view(textPool_).substr(cell.text.offset, cell.text.length), text);
      return text;
    }
    case Kind::Integer:
      number = dataType == RealType ? Value(static_cast<double>(cell.integer)) : Value(cell.integer);
      break;
    case Kind::Real: number = cell.real; break;
  }
  return dataType == OtherType ? Value(textForm(number)) : number;
}

}  // namespace Falwick
