#include "platform/pellum/CellColumn.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/JsonFrames.h"
#include "platform/pellum/Utf8.h"

namespace Vexaro {
namespace {

void addCell(CellColumn& column, const web::json::value& cell, const WString& path,
             std::size_t record) {
  if (cell.is_null()) {
    column.addEmpty();
  } else if (cell.is_number()) {
    if (cell.as_number().is_int32()) {
      column.addInteger(cell.as_number().to_int32());
    } else {
      column.addNumber(cell.as_double());
    }
  } else if (cell.is_string() || cell.is_boolean()) {
    column.addText(jsonText(cell, path));
  } else {
    throwBadShape(path,
                  "record " + std::to_string(record + 1) + " holds an object or array as a value");
  }
}

}  // namespace

DataFrame frameFromRecords(const web::json::array& records, const WString& path) {
  const web::json::object& first = records.at(0).as_object();
  std::vector<std::string> keys;
  for (const auto& [key, cell] : first) keys.push_back(key);
  std::vector<CellColumn> columns(keys.size());
  for (std::size_t r = 0; r < records.size(); ++r) {
    const web::json::value& record = records.at(r);
    if (!record.is_object() || record.size() != keys.size())
      throwBadShape(path,
                    "record " + std::to_string(r + 1) + " does not have the members of the first");
    for (std::size_t c = 0; c < keys.size(); ++c) {
      if (!record.has_field(keys[c]))
        throwBadShape(
            path, "record " + std::to_string(r + 1) + " does not have the members of the first");
      addCell(columns[c], record.at(keys[c]), path, r);
    }
  }
  DataFrame frame;
  for (std::size_t c = 0; c < keys.size(); ++c) {
    WString name;
    if (!decodeUtf8(keys[c], name))
      throw Exception("File " + quoted(path) + " holds a member name that is not valid UTF-8.",
                      InvalidData);
    frame.append(columns[c].toColumn(name));
  }
  return frame;
}

}  // namespace Vexaro
