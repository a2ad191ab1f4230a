#pragma once
// The result database: a store of named tables on SQLite, either a database
// file opened in place or a database in memory ("mixed") that save writes to
// a file as a whole, its tables made as they were made in memory. Table names are matched as SQLite
// matches identifiers (ASCII letters without regard to case); they are only ever bound as values or
// quoted as identifiers. Every failure throws Vexaro::Exception naming the file or table.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/WString.h"

#include <cstdint>
#include <memory>

struct sqlite3;

namespace Vexaro::Database {

class MemoryTables;
class Transaction;

// How open reaches a database file: reading and writing an existing file,
// only reading one (nothing can change it), or making the file when absent.
enum class OpenMode { ReadWrite, ReadOnly, CreateMissing };

class IDatabase {
 public:
  IDatabase();
  ~IDatabase();
  IDatabase(IDatabase&& other) noexcept;
  IDatabase& operator=(IDatabase&& other) noexcept;
  IDatabase(const IDatabase&) = delete;
  IDatabase& operator=(const IDatabase&) = delete;

  // Opens the database file at exactly path (a regular file); throws when
  // it is no database, or when there is none unless the mode makes it. An
  // open database is closed first.
  void open(const WString& path, OpenMode mode = OpenMode::ReadWrite);
  // Opens an empty database in memory.
  void openMixed();
  bool isOpen() const { return connection_ != nullptr || memory_ != nullptr; }
  void close();

  // The names of the tables, in the order they were made.
  StringVector getTables() const;
  bool tableExists(const WString& name) const;
  // Makes table name from the frame's columns (integer, real and text
  // columns; empty elements and NaN are stored as NULL) and its index
  // columns, replacing a table of the same name in one transaction: on
  // failure the former table stays.
  // Appending (append true) is not offered and throws.
  void create(const WString& name, const DataFrame& table, bool append);
  // True once create, or a batch's commit, failed to write a table into
  // the database file since it was opened: the file then lacks a table it
  // was given, and is no whole record of what was written to it.
  bool lostAWrite() const { return lostAWrite_; }
  // The whole table as a frame named name, with the index columns it was
  // made with. A column holds integers when all its values are 32-bit
  // integers, numbers when all are numbers, else texts; NULL is an empty
  // element.
  DataFrame readDataFrame(const WString& name) const;
  // Marks the database as a file of the given application (SQLite's
  // application id, kept in the file's header and by save).
  void setApplicationId(std::int32_t id);
  // Writes the whole database to path, replacing the file only once the copy
  // is complete. Saving a file-backed database to its own file keeps it.
  void save(const WString& path);

  // While it lives, the tables that create makes in a database file are
  // written in one transaction, committed once by commit and rolled back
  // without it (each create still undoes only its own table when it fails):
  // thousands of result tables then cost one commit to the file instead of
  // one each. Nothing for a database in memory or a closed one.
  class TableBatch {
   public:
    explicit TableBatch(IDatabase& database);
    ~TableBatch();
    TableBatch(const TableBatch&) = delete;
    TableBatch& operator=(const TableBatch&) = delete;
    void commit();

   private:
    IDatabase& database_;
    std::unique_ptr<Transaction> transaction_;
  };

 private:
  sqlite3* requireOpen() const;

  sqlite3* connection_ = nullptr;        // of a database file
  std::unique_ptr<MemoryTables> memory_;  // of a database in memory
  std::int32_t applicationId_ = 0;        // the in-memory database's, written by save
  bool lostAWrite_ = false;
};

}  // namespace Vexaro::Database
