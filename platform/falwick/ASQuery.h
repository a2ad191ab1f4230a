#pragma once
// The result of one query, taken whole when the query is created: later
// changes of the database do not show in it.

#include "platform/falwick/ASColumn.h"

#include <string>
#include <vector>

namespace Falwick {

// The result columns in order; an index outside the list throws.
class ColumnList {
 public:
  explicit ColumnList(std::vector<ASColumn> columns) : columns_(std::move(columns)) {}
  int Count() const { return static_cast<int>(columns_.size()); }
  // Throws std::out_of_range for an index outside the list.
  const ASColumn& operator[](int index) const;

 private:
  std::vector<ASColumn> columns_;
};

class ASQuery {
 public:
  ASQuery(std::wstring tableName, std::vector<ASColumn> columns, int rowsCount)
      : tableName_(std::move(tableName)), columns_(std::move(columns)), rowsCount_(rowsCount) {}

  const ColumnList& Columns() const { return columns_; }
  int RowsCount() const { return rowsCount_; }
  // The table the query reads whole; empty for a query statement.
  const std::wstring& GetName() const { return tableName_; }

 private:
  std::wstring tableName_;
  ColumnList columns_;
  int rowsCount_;
};

}  // namespace Falwick
