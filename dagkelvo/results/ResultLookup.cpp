#include "dagkelvo/results/ResultLookup.h"

#include "dagkelvo/engine/SharedTextOperations.h"
#include "dagkelvo/results/DataFrameDocuments.h"
#include "platform/pellum/FileText.h"
#include "platform/pellum/IDatabase.h"
#include "platform/pellum/Utf8.h"

#include <optional>
#include <vector>

namespace DAG::Kelvo {

namespace {

using web::json::value;

struct ResultName {
  Vexaro::WString whole;
  std::vector<Vexaro::WString> parts;
  Vexaro::WString prefix;
  Vexaro::WString lastPart;
};

ResultName splitResultName(const Vexaro::WString& name) {
  ResultName split{name, {}, name, name};
  std::size_t start = 0;
  for (std::size_t dot; (dot = name.find(L'.', start)) != Vexaro::WString::npos; start = dot + 1)
    split.parts.emplace_back(name.substr(start, dot - start));
  split.parts.emplace_back(name.substr(start));
  if (const std::size_t last = name.rfind(L'.'); last != Vexaro::WString::npos) {
    split.prefix = name.substr(0, last);
    split.lastPart = name.substr(last + 1);
  }
  return split;
}

// The table of that name, else of its lower-case form; none when neither
// exists.
std::optional<Vexaro::DataFrame> readTableOrLowerCase(const Vexaro::Database::IDatabase& database,
                                                      const Vexaro::WString& name) {
  for (const Vexaro::WString& candidate : {name, toLowerText(name)}) {
    if (database.tableExists(candidate)) return database.readDataFrame(candidate);
  }
  return std::nullopt;
}

// The member of that name, else of its lower-case form; null when neither.
const value* memberOrLowerCase(const value& object, const Vexaro::WString& name) {
  for (const Vexaro::WString& candidate : {name, toLowerText(name)}) {
    const std::string key = Vexaro::toUtf8(candidate);
    if (object.has_field(key)) return &object.at(key);
  }
  return nullptr;
}

// The tables named stem + "." + a last part, as the members of an object
// named by their last parts, in the order they were made (the document
// holds a result's tables so: a calculation output's "finalValue", a
// simulation output's "statistics"); null when there are none. Names match
// as the database matches them, without regard to ASCII case.
value tablesUnder(const Vexaro::Database::IDatabase& database, const Vexaro::WString& stem) {
  const Vexaro::WString start = toLowerText(stem) + L".";
  value members = value::null();
  for (const Vexaro::WString& table : database.getTables()) {
    if (table.size() <= start.size() || toLowerText(table).rfind(start, 0) != 0) continue;
    const Vexaro::WString member = table.substr(start.size());
    if (member.find(L'.') != Vexaro::WString::npos) continue;
    if (members.is_null()) members = value::object(true);
    members[Vexaro::toUtf8(member)] = dataFrameToJson(database.readDataFrame(table));
  }
  return members;
}

enum class DatabaseOutcome { Table, Column, Members, Nothing };

DatabaseOutcome lookupInDatabase(const Vexaro::WString& path, const ResultName& name,
                                 Vexaro::DataFrame& frame, value& members) {
  Vexaro::Database::IDatabase database;
  database.open(path, Vexaro::Database::OpenMode::ReadOnly);
  if (auto whole = readTableOrLowerCase(database, name.whole)) {
    frame = std::move(*whole);
    return DatabaseOutcome::Table;
  }
  if (auto table = readTableOrLowerCase(database, name.prefix)) frame = std::move(*table);
  if (frame.empty()) {
    members = tablesUnder(database, name.whole);
    return members.is_null() ? DatabaseOutcome::Table : DatabaseOutcome::Members;
  }
  return frame.isColumn(name.lastPart) ? DatabaseOutcome::Column : DatabaseOutcome::Nothing;
}

// The value at the dotted path of the result document file; column tells
// that the last part named no member and must name a column.
value lookupInFile(const Vexaro::WString& path, const ResultName& name, bool& column) {
  const value document = value::parse(Vexaro::toUtf8(Vexaro::Util::readFile(path)));
  const value* current = &document;
  for (std::size_t i = 0; i + 1 < name.parts.size(); ++i) {
    const value* member = memberOrLowerCase(*current, name.parts[i]);
    // The JSON library's own refusal of a missing member.
    current = member ? member : &current->at(Vexaro::toUtf8(name.parts[i]));
  }
  const value* last = memberOrLowerCase(*current, name.lastPart);
  column = last == nullptr;
  return last ? *last : *current;
}

// The frame's index columns and the named column (or its lower-case form).
Vexaro::DataFrame indexColumnsAnd(const Vexaro::DataFrame& frame, const Vexaro::WString& column) {
  const Vexaro::WString chosen = frame.isColumn(column) ? column : toLowerText(column);
  Vexaro::StringVector columns = frame.getIndexedColNames();
  columns.push_back(chosen);
  return frame(Vexaro::Util::All(), columns);
}

}  // namespace

value lookupResult(const Vexaro::WString& path, const Vexaro::WString& resultName) {
  const ResultName name = splitResultName(resultName);
  value result = value::null();
  Vexaro::DataFrame frame;
  bool columnLookup = false;
  try {
    const DatabaseOutcome outcome = lookupInDatabase(path, name, frame, result);
    if (outcome == DatabaseOutcome::Nothing) return value::null();
    if (outcome == DatabaseOutcome::Members) return result;
    columnLookup = outcome == DatabaseOutcome::Column;
  } catch (...) {
    frame = Vexaro::DataFrame();
    result = lookupInFile(path, name, columnLookup);
    if (objectTypeText(result) == L"dataFrame") frame = readDataFrameDocument(result);
  }
  if (columnLookup) {
    try {
      frame = indexColumnsAnd(frame, name.lastPart);
    } catch (...) {
      return value::null();
    }
  }
  if (!frame.empty()) result = dataFrameToJson(frame);
  return result;
}

}  // namespace DAG::Kelvo
