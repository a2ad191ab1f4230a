/*
 * Runs a store of named tables over one of two backends: an SQLite connection to a file, or a
 * MemoryTables object. At most one of connection_ and memory_ is set, because open and openMixed
 * both close first. Methods get the backend from requireOpen and branch on whether it returned a
 * connection. save turns either backend into a complete file beside the target and renames it into
 * place.
 */
#include "platform/pellum/IDatabase.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/MemoryTables.h"
#include "platform/pellum/SQLiteStatement.h"
#include "platform/pellum/SQLiteTables.h"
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

namespace Vexaro::Database {
namespace {

// The file name as SQLite must see it to open exactly that file: a name
// that starts with "file:" would be read as a URI, so it is made explicitly
// relative.
std::string sqliteFileName(const WString& path) {
  std::string name = pathBytes(path);
  // An embedded zero would cut the name short in the C interface and so open a different file.
  if (name.empty() || name.find('\0') != std::string::npos)
    throw Exception("No valid database file name.", FileAccess);
  if (name.starts_with("file:")) name = "./" + name;
  return name;
}

// Throws unless path is absent (when absentAllowed) or a regular file.
void requireRegularFile(const WString& path, bool absentAllowed, struct stat& status) {
  // When an absent file is allowed, status stays as the caller initialised it, and save compares
  // it later.
  if (::stat(pathBytes(path).c_str(), &status) != 0) {
    if (absentAllowed && errno == ENOENT) return;
    throw Exception("Cannot use database file " + quoted(path) + ": " + std::strerror(errno) + ".",
                    FileAccess);
  }
  if (!S_ISREG(status.st_mode))
    throw Exception("Database file " + quoted(path) + " is not a regular file.", FileAccess);
}

// Copies the whole of source's main database into copy's, page by page.
void backUp(sqlite3* source, sqlite3* copy, const std::string& doing) {
  sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
  // A page count of -1 copies everything in one step.
  const int stepped = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
  // Finishing accepts null and leaves any error in copy, so it has to precede the failure report,
  // which reads from copy.
  sqlite3_backup_finish(backup);
  if (stepped != SQLITE_DONE) throwDatabaseFailure(copy, doing);
}

// Makes the in-memory database's tables in copy, in one transaction, and
// marks it with the application id.
void writeMemoryTables(const MemoryTables& memory, std::int32_t applicationId, sqlite3* copy,
                       const std::string& doing) {
  execute(copy, "PRAGMA application_id = " + std::to_string(applicationId), doing);
  // The commit comes only after all tables are copied; an exception from copyTo leaves the
  // transaction uncommitted.
  Transaction transaction(copy, doing);
  memory.copyTo(copy);
  transaction.commit();
}

}  // namespace

IDatabase::IDatabase() = default;

IDatabase::~IDatabase() { close(); }

// Takes over the connection and leaves other closed, so that only one object closes it.
IDatabase::IDatabase(IDatabase&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)),
      memory_(std::move(other.memory_)),
      applicationId_(std::exchange(other.applicationId_, 0)) {}

IDatabase& IDatabase::operator=(IDatabase&& other) noexcept {
  if (this != &other) {
    // Releases the backend held so far, which would otherwise leak when connection_ is
    // overwritten.
    close();
    connection_ = std::exchange(other.connection_, nullptr);
    memory_ = std::move(other.memory_);
    applicationId_ = std::exchange(other.applicationId_, 0);
  }
  return *this;
}

void IDatabase::open(const WString& path, OpenMode mode) {
  // Closing comes before the checks, so a failed open leaves the object closed and not on its
  // former database.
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
    // The connection is still a local here, so close could not release it; connection_ is set only
    // once the schema has been read.
    sqlite3_close_v2(connection);
    throw;
  }
  connection_ = connection;
}

void IDatabase::openMixed() {
  close();
  memory_ = std::make_unique<MemoryTables>();
}

void IDatabase::close() {
  // The member is cleared in the same step, so calling close again, as the destructor may, does
  // nothing.
  if (connection_) sqlite3_close_v2(std::exchange(connection_, nullptr));
  memory_.reset();
  applicationId_ = 0;
}

// A null result means an open database in memory, not a closed one: the closed case throws.
sqlite3* IDatabase::requireOpen() const {
  if (!isOpen()) throw Exception("The database is not open.", DatabaseFailure);
  return connection_;
}

void IDatabase::setApplicationId(std::int32_t id) {
  if (sqlite3* connection = requireOpen()) {
    execute(connection, "PRAGMA application_id = " + std::to_string(id), "marking the database");
  } else {
    // Kept until save writes it, as there is no file header yet.
    applicationId_ = id;
  }
}

StringVector IDatabase::getTables() const {
  sqlite3* connection = requireOpen();
  return connection ? tableNames(connection) : memory_->names();
}

bool IDatabase::tableExists(const WString& name) const {
  sqlite3* connection = requireOpen();
  return connection ? hasTable(connection, name) : memory_->contains(name);
}

void IDatabase::create(const WString& name, const DataFrame& table, bool append) {
  // Refused before the backend is looked at, so it throws for a closed database too.
  if (append) refuseUnsupported("Appends to database tables");
  if (sqlite3* connection = requireOpen()) {
    writeTable(connection, name, table);
  } else {
    memory_->create(name, table);
  }
}

IDatabase::TableBatch::TableBatch(IDatabase& database) {
  // Without a connection no transaction is made, and commit then has nothing to do.
  if (database.connection_)
    transaction_ = std::make_unique<Transaction>(database.connection_, "writing tables");
}

IDatabase::TableBatch::~TableBatch() = default;

void IDatabase::TableBatch::commit() {
  if (transaction_) transaction_->commit();
}

DataFrame IDatabase::readDataFrame(const WString& name) const {
  // tableExists also throws on a closed database, so below a null connection_ means memory_ is
  // set.
  if (!tableExists(name))
    throw Exception("Table " + quoted(name) + " does not exist.", DatabaseFailure);
  return connection_ ? readTable(connection_, name) : memory_->read(name);
}

void IDatabase::save(const WString& path) {
  sqlite3* connection = requireOpen();
  struct stat target {};
  requireRegularFile(path, true, target);
  const char* ownFile = connection ? sqlite3_db_filename(connection, "main") : nullptr;
  struct stat own {};
  // Device and inode must both match, as inode numbers are unique only within one device. This
  // recognises the own file under another path or link too. An absent target keeps its zeroed
  // status and does not match.
  if (ownFile && *ownFile && ::stat(ownFile, &own) == 0 && target.st_ino == own.st_ino &&
      target.st_dev == own.st_dev)
    return;  // every change is already in that file

  const std::string doing = "saving to file " + quoted(path);
  // The temporary file lies in the target's folder, because rename replaces a file in one step
  // only within one file system. mkstemp fills in the X characters in place, so temporary then
  // holds the real name.
  std::string temporary = pathBytes(path) + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0)
    throw Exception(
        "Cannot save the database to file " + quoted(path) + ": " + std::strerror(errno) + ".",
        FileAccess);
  ::close(fd);
  try {
    // Guards against the URI reading, as sqliteFileName does, for the temporary name.
    sqlite3* copy = openConnection(temporary.starts_with("file:") ? "./" + temporary : temporary,
                                   SQLITE_OPEN_READWRITE, doing);
    try {
      if (connection) {
        backUp(connection, copy, doing);
      } else {
        writeMemoryTables(*memory_, applicationId_, copy, doing);
      }
    } catch (...) {
      // Closes the copy before the outer handler removes its file.
      sqlite3_close_v2(copy);
      throw;
    }
    // The copy is closed before the rename, so the target is replaced only by a finished database.
    if (sqlite3_close_v2(copy) != SQLITE_OK ||
        std::rename(temporary.c_str(), pathBytes(path).c_str()) != 0)
      throw Exception("Cannot save the database to file " + quoted(path) + ".", FileAccess);
  } catch (...) {
    // Whatever failed, the temporary file goes and the earlier target stays as it was.
    std::remove(temporary.c_str());
    throw;
  }
}

}  // namespace Vexaro::Database
