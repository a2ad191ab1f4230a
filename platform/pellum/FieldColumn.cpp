#include "platform/pellum/FieldColumn.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/NumberText.h"
#include "platform/pellum/Utf8.h"

#include <optional>

namespace Vexaro {
namespace {

// The column's values read by parse, or nullopt when a non-empty field does
// not read; empty fields are flagged in emptyMask.
template <typename Values, typename Parse>
std::optional<Values> readAll(const FieldColumn& fields, Parse parse, std::vector<bool>& emptyMask) {
  Values values;
  values.reserve(fields.size());
  emptyMask.assign(fields.size(), false);
  bool anyEmpty = false;
  for (std::size_t row = 0; row < fields.size(); ++row) {
    const std::string_view field = fields[row];
    if (field.empty()) {
      emptyMask[row] = anyEmpty = true;
      values.push_back({});
      continue;
    }
    auto value = parse(field);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  if (!anyEmpty) emptyMask.clear();
  return values;
}

bool hasValue(const FieldColumn& fields) {
  for (std::size_t row = 0; row < fields.size(); ++row)
    if (!fields[row].empty()) return true;
  return false;
}

}  // namespace

DataFrameColumn FieldColumn::toColumn(const WString& name, bool textOnly, const WString& path) const {
  std::vector<bool> emptyMask;
  if (!textOnly && hasValue(*this)) {
    if (auto integers = readAll<IntVector>(*this, [](std::string_view f) { return parseInteger(f); }, emptyMask))
      return DataFrameColumn(name, std::move(*integers), std::move(emptyMask));
    if (auto numbers = readAll<Vector>(*this, [](std::string_view f) { return parseNumber(f); }, emptyMask))
      return DataFrameColumn(name, std::move(*numbers), std::move(emptyMask));
  }
  std::wstring text;
  auto decoded = [&](std::string_view field) -> std::optional<WString> {
    if (!decodeUtf8(field, text)) return std::nullopt;
    return WString(text);
  };
  auto texts = readAll<StringVector>(*this, decoded, emptyMask);
  if (!texts)
    throw Exception("Column " + quoted(name) + " of file " + quoted(path) + " holds text that is not valid UTF-8.",
                    InvalidData);
  return DataFrameColumn(name, std::move(*texts), std::move(emptyMask));
}

}  // namespace Vexaro
