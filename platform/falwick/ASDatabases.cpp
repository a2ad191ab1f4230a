/*
 * Owns the open databases and query results of the process, handing out ids and plain pointers. A
 * pointer stays valid until its id is removed.
 */
#include "platform/falwick/ASDatabases.h"

#include "platform/falwick/DatabaseText.h"

#include <climits>
#include <stdexcept>

namespace Falwick {
namespace {

// Checked before the increment, as overflowing a signed int is undefined.
int nextRegistryId(int& lastId) {
  if (lastId == INT_MAX) throw std::overflow_error("No ids are left.");
  return ++lastId;
}

}  // namespace

ASDatabases& ASDatabases::Databases() {
  static ASDatabases registry;
  return registry;
}

ASDatabase* ASDatabases::Create(const std::wstring& databaseText) {
  const auto file = databaseFile(databaseText);
  if (!file) return nullptr;
  // Opened before an id is drawn, so a failed open uses up no id and leaves no entry.
  Connection connection = openConnection(*file);
  const int id = nextRegistryId(lastDatabaseId_);
  auto& slot = databases_[id];
  slot = std::make_unique<ASDatabase>(id, *file, std::move(connection));
  return slot.get();
}

ASDatabase* ASDatabases::DBFromID(int id) {
  const auto found = databases_.find(id);
  return found == databases_.end() ? nullptr : found->second.get();
}

// Destroys the database object; false means the id was unknown. Query results live in their own
// map and remain.
bool ASDatabases::DBRemoveFromID(int id) { return databases_.erase(id) == 1; }

const ASQuery* ASDatabases::QueryFromID(int id) const {
  const auto found = queries_.find(id);
  return found == queries_.end() ? nullptr : found->second.get();
}

bool ASDatabases::QueryRemoveFromID(int id) { return queries_.erase(id) == 1; }

int ASDatabases::AddQuery(ASQuery query) {
  const int id = nextRegistryId(lastQueryId_);
  queries_[id] = std::make_unique<ASQuery>(std::move(query));
  return id;
}

}  // namespace Falwick
