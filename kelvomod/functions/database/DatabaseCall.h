#pragma once
// The frame of one call of a database function: the criteria table built
// from the criteria range, the field column, and the field cells of the
// records that satisfy the criteria, in record order.

#include "kelvomod/functions/database/DatabaseCriteria.h"

#include <cstdint>
#include <vector>

namespace kelvo {

class FunctionCall;
class Value;

class DatabaseCall {
 public:
  DatabaseCall(FunctionCall& call, const Value& database, const Value& criteria);

  // Builds the criteria table. False when the call's result is decided
  // already, in the scratch Value: #VALUE! for a table that cannot be
  // built; in the structure analysis modes the dependence of the field,
  // the criteria and the database when they carry any.
  bool open(const Value& field);
  // The 0-based column of a field given as a column number (truncated) or
  // a field name; -1 when it names no column of the database.
  std::int32_t fieldColumn(const Value& field) const;
  // The column of the first criteria header, for DCOUNT and DCOUNTA given
  // no field; -1 when it names no database field.
  std::int32_t firstCriteriaColumn() const;
  // The cells of the column in the records that satisfy the criteria.
  std::vector<const Value*> selectedCells(std::int32_t column) const;

  FunctionCall& call;

 private:
  // The dependence of the call in the structure analysis modes, in the
  // scratch Value; false when no argument carries any.
  bool reportDependence(const Value& field);

  const Value& database_;
  const Value& criteria_;
  DatabaseCriteria table_;
};

}  // namespace kelvo
