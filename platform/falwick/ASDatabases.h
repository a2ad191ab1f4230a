#pragma once
// The process's one registry of open databases and of query results. Ids
// count from 1, for databases and queries separately, and are never reused.

#include "platform/falwick/ASDatabase.h"
#include "platform/falwick/ASQuery.h"

#include <map>
#include <memory>
#include <string>

namespace Falwick {

class ASDatabases {
 public:
  static ASDatabases& Databases();

  // Opens the database the text names (see DatabaseText.h); null when it
  // names none. Throws when the file exists but cannot be opened.
  ASDatabase* Create(const std::wstring& databaseText);
  ASDatabase* DBFromID(int id);
  bool DBRemoveFromID(int id);
  const ASQuery* QueryFromID(int id) const;
  bool QueryRemoveFromID(int id);
  // Keeps a query result; returns its new id.
  int AddQuery(ASQuery query);

 private:
  ASDatabases() = default;

  std::map<int, std::unique_ptr<ASDatabase>> databases_;
  std::map<int, std::unique_ptr<ASQuery>> queries_;
  int lastDatabaseId_ = 0;
  int lastQueryId_ = 0;
};

}  // namespace Falwick
