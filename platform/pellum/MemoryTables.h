#pragma once
// The tables of a database held in memory, spread over small in-memory
// SQLite databases of a bounded number of tables each. Making a table
// changes its database's schema, and SQLite's cost of that grows with the
// number of tables in that database; bounded, a run that makes one table
// after another takes the same time for each. A catalog keyed by the name
// (ASCII letters folded, as SQLite matches identifiers) finds a table's
// database without asking SQLite and keeps the order the tables were made in.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/WString.h"

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace Vexaro::Database {

class MemoryTables {
 public:
  MemoryTables() = default;
  MemoryTables(const MemoryTables&) = delete;
  MemoryTables& operator=(const MemoryTables&) = delete;

  // The names of the tables, in the order they were made.
  StringVector names() const;
  bool contains(const WString& name) const;
  // Makes table name from the frame, replacing a table of the same name
  // (which then counts as made last); on failure the former table stays.
  void create(const WString& name, const DataFrame& table);
  // The whole of an existing table as a frame named name.
  DataFrame read(const WString& name) const;
  // Makes every table in target's main database, in the order they were
  // made, as they were made here; inside the caller's transaction.
  void copyTo(sqlite3* target) const;

 private:
  struct CloseConnection {
    void operator()(sqlite3* connection) const;
  };
  struct Shard {
    std::unique_ptr<sqlite3, CloseConnection> connection;
    std::size_t tables = 0;
  };
  struct Table {
    WString name;  // as last made
    std::size_t shard = 0;
  };

  // The table of that name; throws when there is none.
  const Table& find(const WString& name) const;
  // The shard a new table goes to: the last one, or a new one when it is full.
  std::size_t shardForNewTable();

  std::vector<Shard> shards_;
  std::list<Table> tables_;  // in the order made
  std::unordered_map<std::wstring, std::list<Table>::iterator> byKey_;
};

}  // namespace Vexaro::Database
