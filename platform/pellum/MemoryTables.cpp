/*
 * Spreads named tables over several in-memory SQLite connections and finds them through a catalog
 * held beside them. tables_ records the order and each table's shard number, and byKey_ maps the
 * folded name to the entry in tables_. The three change together in create, while reads go through
 * find to the shard's connection.
 */
#include "platform/pellum/MemoryTables.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/SQLiteTables.h"
#include "platform/pellum/Utf8.h"

#include <sqlite3.h>

namespace Vexaro::Database {
namespace {

// Few enough that making a table stays cheap, enough that the databases'
// own overhead is small beside their tables.
constexpr std::size_t kTablesPerShard = 64;

// The name as SQLite compares identifiers: ASCII letters folded to lower case.
std::wstring catalogKey(const WString& name) {
  // Letters outside ASCII stay as they are, so names that differ only in the case of such a letter
  // are different tables.
  std::wstring key = name;
  for (wchar_t& c : key)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return key;
}

}  // namespace

void MemoryTables::CloseConnection::operator()(sqlite3* connection) const {
  sqlite3_close_v2(connection);
}

StringVector MemoryTables::names() const {
  StringVector names;
  for (const Table& table : tables_) names.push_back(table.name);
  return names;
}

bool MemoryTables::contains(const WString& name) const { return byKey_.contains(catalogKey(name)); }

const MemoryTables::Table& MemoryTables::find(const WString& name) const {
  const auto found = byKey_.find(catalogKey(name));
  if (found == byKey_.end())
    throw Exception("Table " + quoted(name) + " does not exist.", DatabaseFailure);
  return *found->second;
}

std::size_t MemoryTables::shardForNewTable() {
  if (shards_.empty() || shards_.back().tables >= kTablesPerShard) {
    Shard shard;
    // Each open of ":memory:" makes a separate database, so shards share no tables.
    shard.connection.reset(openConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                          "opening a database in memory"));
    shards_.push_back(std::move(shard));
  }
  return shards_.size() - 1;
}

void MemoryTables::create(const WString& name, const DataFrame& table) {
  const std::wstring key = catalogKey(name);
  const auto existing = byKey_.find(key);
  // A replacement stays in its old shard, so no second copy remains elsewhere and the shard's
  // count stays right. The 65th new name opens the second shard.
  const std::size_t shard = existing != byKey_.end() ? existing->second->shard : shardForNewTable();
  // Written before the catalog changes: if this throws, the entries still describe the former
  // table.
  writeTable(shards_[shard].connection.get(), name, table);
  if (existing != byKey_.end()) {
    tables_.erase(existing->second);
  } else {
    ++shards_[shard].tables;
  }
  // List iterators survive insertions and other entries' removal, so the map can hold them.
  byKey_[key] = tables_.insert(tables_.end(), Table{name, shard});
}

DataFrame MemoryTables::read(const WString& name) const {
  return readTable(shards_[find(name).shard].connection.get(), name);
}

void MemoryTables::copyTo(sqlite3* target) const {
  // Walks the list and not the shards, because a replaced table is last in order but may sit in an
  // early shard.
  for (const Table& table : tables_)
    copyTable(shards_[table.shard].connection.get(), target, table.name);
}

}  // namespace Vexaro::Database
