/*
 * Finds the data a stage asks of its parent and cuts it down to what was asked. The full dotted
 * name is tried first, then the name without its last part, then that stem's statistics table.
 * After such a fallback the frame may hold more than the wanted column, so it is narrowed.
 */
#include "dagkelvo/results/SolverDataLoader.h"

#include "brennix/problem/JSONFrameReader.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "dagkelvo/results/BrennixFrameReading.h"
#include "dagkelvo/results/IndexAndNamedColumns.h"
#include "dagkelvo/results/LocaleCase.h"

namespace DAG::Kelvo {
namespace {

using Corvane::Data::CMemoryDataFrame;

struct DataNames {
  std::wstring fullName;
  std::wstring stem;
  std::wstring column;
};

// The dot inserted here guarantees that rfind finds one. Parent "plan" with "x.finalValue" gives
// stem "plan.x" and column "finalValue"; with plain "x" the stem is "plan" and the column "x".
DataNames splitDataName(const std::wstring& parent, const std::wstring& dataName) {
  DataNames names;
  names.fullName = parent + L"." + dataName;
  const std::size_t dot = names.fullName.rfind(L'.');
  names.stem = names.fullName.substr(0, dot);
  names.column = names.fullName.substr(dot + 1);
  return names;
}

// Reads the full name from the result document, else the stem, else the
// stem's statistics table; true when a fallback was taken.
bool readFromFile(const std::wstring& path, const DataNames& names, CMemoryDataFrame& frame) {
  using Corvane::Reader::JSON::fromFile;
  try {
    frame = fromFile(path, names.fullName, false);
    return false;
  } catch (...) {
  }
  try {
    frame = fromFile(path, names.stem, false);
  } catch (...) {
    // An error of this last attempt is not caught here and goes out to loadParentData.
    frame = fromFile(path, names.stem + L".statistics", false);
  }
  return true;
}

bool readFromDatabase(const Vexaro::Database::IDatabase* database, const DataNames& names,
                      CMemoryDataFrame& frame) {
  if (!database || !database->isOpen()) throw IncorrectResultDataStorage();
  std::wstring table = names.fullName;
  bool fellBack = false;
  if (!database->tableExists(table)) {
    fellBack = true;
    table = database->tableExists(names.stem) ? names.stem : names.stem + L".statistics";
  }
  frame = readBrennixDataFrame(*database, table);
  // The frame carries the name of the table read, which after a fallback is not the name asked
  // for.
  frame.set_Name(table);
  return fellBack;
}

bool hasColumn(const CMemoryDataFrame& frame, const std::wstring& name) {
  for (std::size_t c = 0; c < frame.get_NumColumns(); ++c)
    if (sameIgnoringCase(frame.get_Column(c).name, name)) return true;
  return false;
}

// To the index columns and the wanted column; a calculation-only parent
// holds "currentValue" where "finalValue" is asked for.
void narrow(CMemoryDataFrame& frame, std::wstring column) {
  if (!hasColumn(frame, column) && sameIgnoringCase(column, L"finalValue") &&
      hasColumn(frame, L"currentValue"))
    column = L"currentValue";
  keepIndexAndNamedColumns(frame, column, false);
}

}  // namespace

std::int32_t SolverDataLoader::loadParentData(const Corvane::DAG::CDAGProblemPair& pair,
                                              std::int32_t, CMemoryDataFrame& frame) {
  try {
    // The name is split before the read, because reading replaces the frame and with it the name
    // asked for.
    const DataNames names = splitDataName(pair.get_Key(), frame.get_Name());
    const bool toNarrow = storage == 1 ? readFromFile(pair.get_Value(), names, frame)
                                       : readFromDatabase(database, names, frame);
    if (toNarrow && !frame.get_IsSingleValued()) narrow(frame, names.column);
    return 0;
  } catch (const Vexaro::Exception&) {
    // Has to come before the catch-all, which would turn the exception into code 2.
    throw;
  } catch (...) {
    return 2;
  }
}

}  // namespace DAG::Kelvo
