#pragma once
// One open database of the reporting host.

#include "platform/falwick/Connection.h"
#include "platform/falwick/ObjectMatrix.h"

#include <string>
#include <vector>

namespace Falwick {

class ASDatabase {
 public:
  ASDatabase(int id, std::string path, Connection connection)
      : id_(id), path_(std::move(path)), connection_(std::move(connection)) {}

  int ID() const { return id_; }
  // Runs the query text (a table's name or one read-only statement), keeps
  // its result in the registry and returns the new query's id. Throws for a
  // text that is neither, or a failing query.
  int CreateQuery(const std::wstring& queryText);
  // Writes the rows into the table, updating rows whose key columns match;
  // returns the number of rows written. Throws, with nothing written, on
  // any failure.
  int UpdateTable(const std::wstring& table, const std::vector<std::wstring>& columns,
                  const ObjectMatrix& cells, const std::vector<std::wstring>& keyColumns);

 private:
  // The open connection, opened anew when a query left the last one busy.
  const Connection& connection();

  int id_;
  std::string path_;
  Connection connection_;
};

}  // namespace Falwick
