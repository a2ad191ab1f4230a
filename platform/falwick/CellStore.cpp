/*
 * Stores a column's cells as 64-bit payloads, with text held in one shared pool. Appending counts
 * the kinds seen, dataType derives the column type from those counts, and value converts each cell
 * to that type.
 */
#include "platform/falwick/CellStore.h"

#include "platform/pellum/Utf8.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace Falwick {

void CellStore::append(Kind kind, std::uint64_t payload) {
  // Kinds are listed per row only once they differ. After integers 1 and 2, a null fills in
  // Integer twice before adding its own.
  if (payloads_.empty()) firstKind_ = kind;
  else if (kinds_.empty() && kind != firstKind_) kinds_.assign(payloads_.size(), firstKind_);
  if (!kinds_.empty()) kinds_.push_back(kind);
  payloads_.push_back(payload);
}

CellStore::Kind CellStore::kindOf(std::size_t row) const {
  return kinds_.empty() ? firstKind_ : kinds_[row];
}

void CellStore::appendNull() { append(Kind::Null, 0); }

void CellStore::appendInteger(std::int64_t value) {
  append(Kind::Integer, std::bit_cast<std::uint64_t>(value));
  ++integers_;
}

void CellStore::appendReal(double value) {
  append(Kind::Real, std::bit_cast<std::uint64_t>(value));
  ++reals_;
}

void CellStore::appendText(std::string_view utf8) {
  if (!Vexaro::isValidUtf8(utf8))
    throw std::runtime_error("The query result holds text that is not UTF-8.");
  // Offset and length are kept as 32-bit numbers, so the pool must not outgrow them.
  if (textPool_.size() + utf8.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("The query result holds too much text.");
  const TextPlace place{static_cast<std::uint32_t>(textPool_.size()),
                        static_cast<std::uint32_t>(utf8.size())};
  textPool_ += utf8;
  append(Kind::Text, std::bit_cast<std::uint64_t>(place));
  ++texts_;
}

// Nulls count towards no type. Integers mixed with reals make a real column; one text, or nothing
// but nulls, makes it OtherType.
int CellStore::dataType() const {
  if (texts_ == 0 && reals_ == 0 && integers_ > 0) return IntegerType;
  if (texts_ == 0 && reals_ > 0) return RealType;
  return OtherType;
}

Value CellStore::value(std::size_t row, int dataType) const {
  const std::uint64_t payload = payloads_[row];
  Value number;
  switch (kindOf(row)) {
    case Kind::Null: return std::monostate();
    case Kind::Text: {
      const auto place = std::bit_cast<TextPlace>(payload);
      std::wstring text;
      Vexaro::decodeUtf8(std::string_view(textPool_).substr(place.offset, place.length), text);
      return text;
    }
    case Kind::Integer: {
      const auto integer = std::bit_cast<std::int64_t>(payload);
      number = dataType == RealType ? Value(static_cast<double>(integer)) : Value(integer);
      break;
    }
    case Kind::Real: number = std::bit_cast<double>(payload); break;
  }
  // In a column of other type numbers become text, so its non-null cells share one type.
  return dataType == OtherType ? Value(textForm(number)) : number;
}

}  // namespace Falwick
