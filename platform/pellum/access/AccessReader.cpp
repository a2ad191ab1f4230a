// Access databases (.mdb, .accdb) read through mdbtools' libmdb. The
// selection names the table, read whole; queries on Access databases are
// not offered. Yes/No, byte, integer and long columns hold integers,
// currency, single, double and decimal columns numbers, dates their
// "YYYY-MM-DD hh:mm:ss" texts, text and memo columns texts; an empty value
// is an empty element. OLE object and binary columns are refused.

#include "platform/pellum/Exception.h"
#include "platform/pellum/FieldColumn.h"
#include "platform/pellum/InputFile.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/Utf8.h"

#include "platform/pellum/access/Mdb.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Vexaro::Reader {
namespace {

// The longest value read from one cell: memo texts may be long.
constexpr std::size_t bindBytes = std::size_t{1} << 18;

std::vector<char> fileBytes(const WString& path) {
  InputFile file(path);
  std::vector<char> bytes(file.size());
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const std::size_t got = file.read(bytes.data() + filled, bytes.size() - filled);
    if (got == 0) break;
    filled += got;
  }
  bytes.resize(filled);
  return bytes;
}

struct MdbClose {
  void operator()(MdbHandle* handle) const { mdb_close(handle); }
};
struct TableFree {
  void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

TypeCode columnKind(int mdbType, const WString& path, const WString& column) {
  switch (mdbType) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
      return IntegerType;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
      return NumberType;
    case MDB_OLE:
    case MDB_BINARY:
      throw Exception(
          "Column " + quoted(column) + " of file " + quoted(path) + " holds binary data.",
          InvalidData);
    default:
      return TextType;
  }
}

}  // namespace

DataFrame msAccessDatabase(const WString& path, const WString& selection, const WString&) {
  if (selection.empty())
    throw Exception("An Access source needs the name of a table as its selection.", InvalidData);
  std::vector<char> bytes = fileBytes(path);
  std::unique_ptr<MdbHandle, MdbClose> database(
      mdb_open_buffer(bytes.data(), bytes.size(), MDB_NOFLAGS));
  // A file whose catalog of tables cannot be read is no database either.
  if (!database || !mdb_read_catalog(database.get(), MDB_TABLE))
    throw Exception("File " + quoted(path) + " is not an Access database.", InvalidData);
  mdb_set_bind_size(database.get(), bindBytes);
  mdb_set_date_fmt(database.get(), "%Y-%m-%d %H:%M:%S");
  std::string tableName = toUtf8(selection);
  std::unique_ptr<MdbTableDef, TableFree> table(
      mdb_read_table_by_name(database.get(), tableName.data(), MDB_TABLE));
  if (!table || !mdb_read_columns(table.get()))
    throw Exception("Table " + quoted(selection) + " does not exist in file " + quoted(path) + ".",
                    InvalidData);

  const std::size_t count = table->num_cols;
  std::vector<std::vector<char>> values(count, std::vector<char>(bindBytes + 1));
  std::vector<int> lengths(count);
  std::vector<WString> names;
  std::vector<FieldColumn> columns;
  for (std::size_t c = 0; c < count; ++c) {
    const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, c));
    WString name;
    if (!decodeUtf8(column->name, name))
      throw Exception("A column name in file " + quoted(path) + " is not valid UTF-8.",
                      InvalidData);
    columns.emplace_back(columnKind(column->col_type, path, name) == TextType);
    names.push_back(std::move(name));
    mdb_bind_column(table.get(), int(c + 1), values[c].data(), &lengths[c]);
  }
  // A column that turns to text after numbers takes every row again.
  std::vector<bool> taking(count, true);
  const auto readRows = [&] {
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
      for (std::size_t c = 0; c < count; ++c) {
        if (!taking[c]) continue;
        const std::string_view field(values[c].data(), std::size_t(std::max(lengths[c], 0)));
        if (!columns[c].add(field))
          throw Exception("Table " + quoted(selection) + " of file " + quoted(path) +
                              " holds text that is not valid UTF-8.",
                          InvalidData);
      }
    }
  };
  readRows();
  bool again = false;
  for (std::size_t c = 0; c < count; ++c) {
    taking[c] = columns[c].needsTexts();
    if (taking[c]) columns[c].restartAsText();
    again = again || taking[c];
  }
  if (again) readRows();
  DataFrame frame;
  frame.setName(selection);
  for (std::size_t c = 0; c < count; ++c) frame.append(std::move(columns[c]).toColumn(names[c]));
  return frame;
}

}  // namespace Vexaro::Reader
