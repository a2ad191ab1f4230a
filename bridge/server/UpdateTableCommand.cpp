// UpdateTable(database id, table, key columns, R, C): the column names, the
// cell type codes and R rows arrive on the lines after the request; the
// cells go to the shim in one call, once every field of a number column
// holds a number of its kind or nothing (an empty cell), every field is a
// text of the shim and no row holds more fields than there are columns;
// otherwise the reply is -1 and nothing is written.

#include "bridge/server/ColumnNarrowing.h"
#include "bridge/server/Server.h"
#include "bridge/server/TextConversion.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Ambrell {
namespace {

constexpr std::size_t kUpdateTableArguments = 5;

enum class CellKind { None, Integer, Double, Text };

CellKind cellKindOf(int clientCode) {
  if ((clientCode >= 1 && clientCode <= 9) || clientCode == 16) return CellKind::Integer;
  if (clientCode >= 10 && clientCode <= 12) return CellKind::Double;
  if (clientCode == 13 || clientCode == 14) return CellKind::Text;
  return CellKind::None;
}

int shimCodeOf(int clientCode) {
  switch (cellKindOf(clientCode)) {
    case CellKind::Integer: return Int32Column;
    case CellKind::Double: return DoubleColumn;
    case CellKind::Text: return TextColumn;
    case CellKind::None: break;
  }
  return clientCode;
}

// The cells of the update, each kind in an array of its own sized by
// counting first, and one pointer per cell (null for no cell).
struct UpdateCells {
  std::vector<std::int32_t> integers;
  std::vector<double> doubles;
  std::vector<std::wstring> texts;
  std::vector<const void*> pointers;
};

// Why a field cannot be the cell its column asks for.
std::wstring refusal(std::size_t row, const std::wstring& column, const std::wstring& why) {
  return L"Row " + std::to_wstring(row + 1) + L", column \"" + column + L"\": " + why +
         L"; nothing was written.";
}

// Nothing, with the reason in refused, when a row holds more fields than
// there are columns, a field is no text (see decodeRequestText) or a field
// of a number column holds anything but blanks or one number of its kind.
std::optional<UpdateCells> buildCells(const std::vector<std::vector<std::string>>& rows,
                                      const std::vector<int>& clientCodes,
                                      const std::vector<std::wstring>& names,
                                      std::wstring& refused) {
  const std::size_t columns = clientCodes.size();
  UpdateCells cells;
  std::size_t counts[4] = {};
  for (const auto& row : rows)
    for (std::size_t c = 0; c < columns; ++c)
      if (c < row.size()) ++counts[static_cast<int>(cellKindOf(clientCodes[c]))];
  cells.integers.reserve(counts[static_cast<int>(CellKind::Integer)]);
  cells.doubles.reserve(counts[static_cast<int>(CellKind::Double)]);
  cells.texts.reserve(counts[static_cast<int>(CellKind::Text)]);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<std::string>& row = rows[r];
    if (row.size() > columns) {
      refused = L"Row " + std::to_wstring(r + 1) + L" has " + std::to_wstring(row.size()) +
                L" fields for " + std::to_wstring(columns) + L" columns; nothing was written.";
      return std::nullopt;
    }
    for (std::size_t c = 0; c < columns; ++c) {
      const void* cell = nullptr;
      // A row short of fields leaves its last cells empty, and so does a
      // blank field of a number column.
      std::wstring text;
      if (c < row.size()) {
        if (const auto fault = decodeRequestText(row[c], text)) {
          refused = refusal(r, names[c], L"the field " + *fault);
          return std::nullopt;
        }
      }
      const auto number = [&](auto read, auto& store, const wchar_t* wanted) {
        if (trimLeft(row[c]).empty()) return true;
        if (const auto value = read(row[c])) {
          cell = &store.emplace_back(*value);
          return true;
        }
        refused = refusal(r, names[c], L"\"" + text + L"\" is not " + wanted);
        return false;
      };
      switch (c < row.size() ? cellKindOf(clientCodes[c]) : CellKind::None) {
        case CellKind::Integer:
          if (!number(readInt32, cells.integers, L"a whole number from -2147483648 to 2147483647"))
            return std::nullopt;
          break;
        case CellKind::Double:
          if (!number(readNumber, cells.doubles, L"a decimal number within the range of a double"))
            return std::nullopt;
          break;
        case CellKind::Text: cell = cells.texts.emplace_back(std::move(text)).c_str(); break;
        case CellKind::None: break;
      }
      cells.pointers.push_back(cell);
    }
  }
  return cells;
}

std::vector<const wchar_t*> textPointers(const std::vector<std::wstring>& texts,
                                         std::size_t count) {
  std::vector<const wchar_t*> pointers;
  for (std::size_t i = 0; i < count; ++i) pointers.push_back(texts[i].c_str());
  return pointers;
}

}  // namespace

void updateTable(Server& server, const std::vector<std::string>& arguments, std::string& reply) {
  if (arguments.size() < kUpdateTableArguments) {
    setInvalidArgumentCount(server);
    return writeInt(reply, -1);
  }
  const int databaseId = toInt(arguments[0]);
  const int rowCount = toInt(arguments[3]);
  const int columnCount = toInt(arguments[4]);

  // The rows are kept as they arrive, all of them before anything is
  // refused; nothing is sized from the counts.
  const std::optional<std::string> namesLine = server.input.readLine();
  const std::optional<std::string> typesLine = namesLine ? server.input.readLine() : std::nullopt;
  std::vector<std::vector<std::string>> rows;
  bool ended = !typesLine;
  for (int r = 0; r < rowCount && !ended; ++r) {
    std::optional<std::string> line = server.input.readLine();
    if (line) rows.push_back(splitNarrow(*line, kValueSeparator));
    else ended = true;
  }
  const std::wstring table = widen(arguments[1], L"Argument 2 of UpdateTable");
  const std::vector<std::wstring> keyColumns =
      splitWide(widen(arguments[2], L"Argument 3 of UpdateTable"), L';');
  const std::vector<std::wstring> names =
      splitWide(widen(namesLine.value_or(""), L"The line of column names"), kValueSeparator);
  const std::vector<std::string> typeFields = splitNarrow(typesLine.value_or(""), kValueSeparator);
  const std::size_t columns = static_cast<std::size_t>(std::max(columnCount, 0));
  if (ended || names.size() < columns || typeFields.size() < columns) {
    setInvalidArgumentCount(server);
    return writeInt(reply, -1);
  }

  std::vector<int> clientCodes, shimCodes;
  for (std::size_t c = 0; c < columns; ++c) {
    clientCodes.push_back(toInt(typeFields[c]));
    shimCodes.push_back(shimCodeOf(clientCodes.back()));
  }
  std::wstring refused;
  const std::optional<UpdateCells> cells = buildCells(rows, clientCodes, names, refused);
  if (!cells) {
    server.shim.SetError(refused);
    return writeInt(reply, -1);
  }
  writeInt(reply, server.shim.UpdateTable(
                      databaseId, table, rowCount, columnCount, textPointers(names, columns),
                      shimCodes, textPointers(keyColumns, keyColumns.size()), cells->pointers));
}

}  // namespace Ambrell
