#pragma once
// What the stage document builders know of the stage they write: where its
// tables go, which results it declares and which later stages bind, and
// how its tables are written.

#include "dagkelvo/results/DocumentMembers.h"
#include "dagkelvo/results/ResultIndex.h"
#include "dagkelvo/results/TableDocumentWriting.h"
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/IDatabase.h"
#include "platform/pellum/StringVector.h"

#include <cpprest/json.h>

#include <cstdint>
#include <optional>
#include <string>

namespace DAG::Kelvo {

// The run modes of a stage: solve, diagnose, solve with only the values of
// the functions calculated.
inline constexpr std::int32_t kRunModeCalculationOnly = 3;

struct StageDocumentContext {
  // Empty for a model without stages.
  std::wstring stageName;
  // 1: result files only; 2 and 3: tables of intermediate stages go into
  // the result database.
  std::int32_t resultDataStorage = 1;
  Vexaro::Database::IDatabase* database = nullptr;
  // The results the stage declares and those later stages bind; absent
  // when there is no stage record.
  std::optional<Vexaro::StringVector> requested;
  std::optional<Vexaro::StringVector> bindings;
  // Without a stage record, the results a workbook model asks of its
  // elements, viewed where the problem keeps them; null for none.
  const Vexaro::StringVector* elementRequests = nullptr;
  ResultIndex* resultIndex = nullptr;
  bool simplify = false;
  bool terminal = true;
  bool keep = true;
  bool standalone = true;
  // The result database is a file that the run keeps: the terminal stage's
  // tables go there as well.
  bool databaseKept = false;
  // The 1-based solution asked for; 0 for none.
  std::int32_t solutionNumber = 0;
  std::int32_t runMode = 1;

  const Vexaro::StringVector* requestedResults() const {
    return requested ? &*requested : elementRequests;
  }
  const Vexaro::StringVector* bindingResults() const { return bindings ? &*bindings : nullptr; }
  // Tables go into the document: with result files only, and for a stage
  // whose results are reported (terminal, or intermediate results kept).
  bool toDocument() const { return resultDataStorage == 1 || keep; }
  // Tables go into the result database: for the later stages that read
  // them, and for the database file that the run keeps.
  bool toDatabase() const {
    return resultDataStorage != 1 && database && (!terminal || databaseKept);
  }
  bool calculationOnly() const { return runMode == kRunModeCalculationOnly; }
  // The stage name and ".", or empty.
  std::wstring prefix() const { return stageName.empty() ? std::wstring() : stageName + L"."; }
  // Puts table under member of document (compact when simplify is set)
  // when tables go into the document, and into the result database as
  // tableName when they go there.
  void writeTable(DocumentMembers& document, const std::wstring& member,
                  const Vexaro::DataFrame& table, const std::wstring& tableName) const;
  // Writes the table as the document holds it (compact when simplify is
  // set); Table is a table form of TableDocumentWriting.h.
  template <class Table>
  void writeTable(JsonTextWriter& writer, const Table& table) const {
    if (simplify)
      writeCompactTable(writer, table);
    else
      writeTableDocument(writer, table, nullptr);
  }
};

}  // namespace DAG::Kelvo
