#include "platform/pellum/IDatabase.h"

#include "platform/pellum/CellColumn.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/SQLiteStatement.h"
#include "platform/pellum/UnsupportedSource.h"
#include "platform/pellum/Utf8.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Vexaro::Database {
namespace {

// The file name as SQLite must see it to open exactly that file: a name
// that starts with "file:" would be read as a URI, so it is made explicitly
// relative.
std::string sqliteFileName(const WString& path) {
  std::string name = toUtf8(path);
  if (name.empty() || name.find('\0') != std::string::npos)
    throw Exception("No valid database file name.", FileAccess);
  if (name.starts_with("file:")) name = "./" + name;
  return name;
}

// Throws unless path is absent (when absentAllowed) or a regular file.
void requireRegularFile(const WString& path, bool absentAllowed, struct stat& status) {
  if (::stat(toUtf8(path).c_str(), &status) != 0) {
    if (absentAllowed && errno == ENOENT) return;
    throw Exception("Cannot use database file " + quoted(path) + ": " + std::strerror(errno) + ".", FileAccess);
  }
  if (!S_ISREG(status.st_mode))
    throw Exception("Database file " + quoted(path) + " is not a regular file.", FileAccess);
}

sqlite3* openConnection(const std::string& name, int flags, const std::string& doing) {
  sqlite3* connection = nullptr;
  if (sqlite3_open_v2(name.c_str(), &connection, flags, nullptr) != SQLITE_OK) {
    const std::string reason = connection ? sqlite3_errmsg(connection) : "out of memory";
    sqlite3_close_v2(connection);
    throw Exception("The database failed " + doing + ": " + reason + ".", DatabaseFailure);
  }
  sqlite3_extended_result_codes(connection, 1);
  return connection;
}

// Rolls back an open transaction unless it was committed.
class Transaction {
 public:
  Transaction(sqlite3* connection, const std::string& doing) : connection_(connection), doing_(doing) {
    execute(connection_, "BEGIN IMMEDIATE", doing_);
  }
  ~Transaction() {
    if (!committed_) sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit() {
    execute(connection_, "COMMIT", doing_);
    committed_ = true;
  }

 private:
  sqlite3* connection_;
  std::string doing_;
  bool committed_ = false;
};

const char* sqlType(int typeCode) {
  switch (typeCode) {
    case IntegerType: return "INTEGER";
    case NumberType: return "REAL";
    default: return "TEXT";
  }
}

void bindElement(SQLiteStatement& insert, int index, const DataFrameElement& element) {
  switch (element.getTypeCode()) {
    case IntegerType: insert.bindInteger(index, element.toInt()); break;
    case NumberType: insert.bindReal(index, element.toDouble()); break;  // SQLite keeps NaN as NULL
    case TextType: insert.bindText(index, toUtf8(element.toString())); break;
    default: insert.bindNull(index); break;
  }
}

// The type an all-NULL column takes from its declared type.
TypeCode declaredType(const char* declared) {
  const std::string type = declared ? declared : "";
  if (type == "INTEGER") return IntegerType;
  if (type == "REAL") return NumberType;
  return TextType;
}

}  // namespace

IDatabase::~IDatabase() { close(); }

IDatabase::IDatabase(IDatabase&& other) noexcept : connection_(std::exchange(other.connection_, nullptr)) {}

IDatabase& IDatabase::operator=(IDatabase&& other) noexcept {
  if (this != &other) {
    close();
    connection_ = std::exchange(other.connection_, nullptr);
  }
  return *this;
}

void IDatabase::open(const WString& path, OpenMode mode) {
  close();
  struct stat status {};
  requireRegularFile(path, mode == OpenMode::CreateMissing, status);
  const std::string doing = "opening file " + quoted(path);
  const int flags = mode == OpenMode::ReadOnly        ? SQLITE_OPEN_READONLY
                    : mode == OpenMode::CreateMissing ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                      : SQLITE_OPEN_READWRITE;
  sqlite3* connection = openConnection(sqliteFileName(path), flags, doing);
  try {
    // Reading the schema is what tells a database from any other file.
    execute(connection, "SELECT count(*) FROM sqlite_schema", doing);
  } catch (...) {
    sqlite3_close_v2(connection);
    throw;
  }
  connection_ = connection;
}

void IDatabase::openMixed() {
  close();
  connection_ = openConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "opening a database in memory");
}

void IDatabase::close() {
  if (connection_) sqlite3_close_v2(std::exchange(connection_, nullptr));
}

sqlite3* IDatabase::requireOpen() const {
  if (!connection_) throw Exception("The database is not open.", DatabaseFailure);
  return connection_;
}

void IDatabase::setApplicationId(std::int32_t id) {
  execute(requireOpen(), "PRAGMA application_id = " + std::to_string(id), "marking the database");
}

StringVector IDatabase::getTables() const {
  SQLiteStatement query(requireOpen(), "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                        "listing its tables");
  StringVector names;
  while (query.step()) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
    WString name;
    if (!decodeUtf8(text ? text : "", name)) throw Exception("A table name in the database is not valid UTF-8.", InvalidData);
    names.push_back(std::move(name));
  }
  return names;
}

bool IDatabase::tableExists(const WString& name) const {
  SQLiteStatement query(requireOpen(), "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                        "looking for table " + quoted(name));
  query.bindText(1, toUtf8(name));
  return query.step();
}

void IDatabase::create(const WString& name, const DataFrame& table, bool append) {
  if (append) refuseUnsupported("Appends to database tables");
  sqlite3* connection = requireOpen();
  const std::string doing = "writing table " + quoted(name);
  const std::string target = quotedIdentifier(name);
  if (table.getNumCols() == 0) throw Exception("Table " + quoted(name) + " cannot be made from a frame without columns.", InvalidData);
  std::string columns, parameters;
  for (std::size_t c = 0; c < table.getNumCols(); ++c) {
    columns += (c ? ", " : "") + quotedIdentifier(table.getColName(c)) + " " + sqlType(table.getTypeCode(c));
    parameters += (c ? ", ?" : "?") + std::to_string(c + 1);
  }
  Transaction transaction(connection, doing);
  execute(connection, "DROP TABLE IF EXISTS " + target, doing);
  execute(connection, "CREATE TABLE " + target + " (" + columns + ")", doing);
  SQLiteStatement insert(connection, "INSERT INTO " + target + " VALUES (" + parameters + ")", doing);
  for (std::size_t r = 0; r < table.getNumRows(); ++r) {
    for (std::size_t c = 0; c < table.getNumCols(); ++c) bindElement(insert, static_cast<int>(c + 1), table(r, c));
    insert.step();
    insert.reset();
  }
  transaction.commit();
}

DataFrame IDatabase::readDataFrame(const WString& name) const {
  if (!tableExists(name)) throw Exception("Table " + quoted(name) + " does not exist.", DatabaseFailure);
  const std::string doing = "reading table " + quoted(name);
  SQLiteStatement query(requireOpen(), "SELECT * FROM " + quotedIdentifier(name), doing);
  const int count = sqlite3_column_count(query.get());
  std::vector<CellColumn> columns(static_cast<std::size_t>(count));
  std::wstring text;
  while (query.step()) {
    for (int c = 0; c < count; ++c) {
      CellColumn& column = columns[static_cast<std::size_t>(c)];
      switch (sqlite3_column_type(query.get(), c)) {
        case SQLITE_INTEGER: {
          const sqlite3_int64 value = sqlite3_column_int64(query.get(), c);
          if (value >= INT32_MIN && value <= INT32_MAX) {
            column.addInteger(static_cast<std::int32_t>(value));
          } else {
            column.addNumber(static_cast<double>(value));
          }
          break;
        }
        case SQLITE_FLOAT: column.addNumber(sqlite3_column_double(query.get(), c)); break;
        case SQLITE_TEXT: {
          const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), c));
          if (!decodeUtf8(std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(query.get(), c))), text))
            throw Exception("Table " + quoted(name) + " holds text that is not valid UTF-8.", InvalidData);
          column.addText(WString(text));
          break;
        }
        case SQLITE_NULL: column.addEmpty(); break;
        default: throw Exception("Table " + quoted(name) + " holds binary data.", InvalidData);
      }
    }
  }
  DataFrame frame;
  frame.setName(name);
  for (int c = 0; c < count; ++c) {
    WString columnName;
    if (!decodeUtf8(sqlite3_column_name(query.get(), c), columnName))
      throw Exception("A column name of table " + quoted(name) + " is not valid UTF-8.", InvalidData);
    frame.append(columns[static_cast<std::size_t>(c)].toColumn(columnName, declaredType(sqlite3_column_decltype(query.get(), c))));
  }
  return frame;
}

void IDatabase::save(const WString& path) {
  sqlite3* connection = requireOpen();
  struct stat target {};
  requireRegularFile(path, true, target);
  const char* ownFile = sqlite3_db_filename(connection, "main");
  struct stat own {};
  if (ownFile && *ownFile && ::stat(ownFile, &own) == 0 && target.st_ino == own.st_ino && target.st_dev == own.st_dev)
    return;  // every change is already in that file

  const std::string doing = "saving to file " + quoted(path);
  std::string temporary = toUtf8(path) + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw Exception("Cannot save the database to file " + quoted(path) + ": " + std::strerror(errno) + ".", FileAccess);
  ::close(fd);
  try {
    sqlite3* copy = openConnection(temporary.starts_with("file:") ? "./" + temporary : temporary,
                                   SQLITE_OPEN_READWRITE, doing);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", connection, "main");
    const int stepped = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) {
      const std::string reason = sqlite3_errmsg(copy);
      sqlite3_close_v2(copy);
      throw Exception("The database failed " + doing + ": " + reason + ".", DatabaseFailure);
    }
    if (sqlite3_close_v2(copy) != SQLITE_OK || std::rename(temporary.c_str(), toUtf8(path).c_str()) != 0)
      throw Exception("Cannot save the database to file " + quoted(path) + ".", FileAccess);
  } catch (...) {
    std::remove(temporary.c_str());
    throw;
  }
}

}  // namespace Vexaro::Database
