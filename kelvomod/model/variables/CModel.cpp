/*
 * Keeps a model's variables, inputs, parameters and function records, each held by a unique_ptr so
 * that returned pointers survive growth of the lists. The add methods fill the lists;
 * rebuildIndexes then brings counts and lookup indexes up to date, and variableAt and parameterAt
 * read through those. During a run, parameter values come from a sweep or a table of trials, and
 * variable values set under a thread slot stay with that slot until releaseRunArrays drops them.
 */
#include "kelvomod/model/variables/CModel.h"

#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/variables/EntryIndex.h"
#include "kelvomod/model/variables/UncertainFunction.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueKind.h"

#include <utility>

namespace kelvo {
namespace {

bool isWorksheetCell(std::int32_t sheet, std::int32_t row, std::int32_t column) {
  return sheet != 0 && row > 0 && column > 0;
}

}  // namespace

CModel::CModel(Context& context)
    : context_(&context),
      registry_(std::make_unique<UncertainVarTable>(context)),
      modelFunctions_(std::make_unique<ModelFunctionList>()) {}

CModel::~CModel() {
  releaseRunArrays();
  registry_->destroy();
  modelFunctions_->release();
}

// Gives the linked model's active book the number 0, so that cells named either way compare as the
// same book. Other books keep their number, as does every book without a linked model.
std::int32_t CModel::localBook(std::int32_t book) const {
  const CWorkbookLink* link = context_->workbook.get();
  // The sign test keeps -1 from turning into 4294967295 in the cast.
  if (link && link->linkedModel && book >= 0 &&
      static_cast<std::uint32_t>(book) == link->linkedModel->activeBook)
    return 0;
  return book;
}

bool CModel::intersectsVariableCells(const CellLocation& at) const {
  for (const auto& range : variableCells_)
    if (range->intersects(at)) return true;
  return false;
}

bool CModel::addVariableCell(std::int32_t book, std::int32_t sheet, std::int32_t column,
                             std::int32_t row) {
  // Has to precede the overlap test, because the stored cells carry the translated book number
  // too.
  book = localBook(book);
  if (!isWorksheetCell(sheet, row, column)) return false;
  auto cell = std::make_unique<CellLocation>();
  cell->set(sheet, row, column, 0, 0, book);
  if (intersectsVariableCells(*cell)) return false;
  auto entry = std::make_unique<ModelElement>();
  entry->initVariable(kind::number);
  // Only the CellRef part is copied; the full location goes to variableCells_ for later overlap
  // tests.
  entry->cell = static_cast<const CellRef&>(*cell);
  variables_.push_back(std::move(entry));
  variableCells_.push_back(std::move(cell));
  ++variableCount_;
  return true;
}

// Has to fold characters the way FoldedNameEqual compares them: names that count as equal, such as
// Rate and RATE, need equal hashes, or the set would miss a duplicate.
std::size_t CModel::FoldedNameHash::operator()(std::wstring_view name) const noexcept {
  // FNV-1a over the folded characters.
  std::size_t h = 14695981039346656037ull;
  for (const wchar_t c : name) {
    h ^= static_cast<std::size_t>(platform::ole::foldAscii(c));
    h *= 1099511628211ull;
  }
  return h;
}

bool CModel::FoldedNameEqual::operator()(std::wstring_view a, std::wstring_view b) const noexcept {
  return equalsIgnoringAsciiCase(a, b);
}

ModelElement* CModel::addNamedVariable(std::wstring name, const CellRef* cell) {
  auto entry = std::make_unique<ModelElement>();
  entry->initVariable(kind::number);
  entry->name = std::move(name);
  // An empty name skips the check, so several unnamed variables can exist. A duplicate returns
  // before an id is drawn and leaves no gap in the numbering.
  if (!entry->name.empty() && !namedVariables_.insert(entry->name).second) return nullptr;
  entry->named = true;
  entry->id = ++nextElementId_;
  if (cell) entry->cell = *cell;
  variables_.push_back(std::move(entry));
  return variables_.back().get();
}

// Elements on the same cell share one entry: the second raises its count from 1 to 2, up to
// kMaxIds. False for a null element, an id already there, a full entry, or a new place that is no
// worksheet cell.
bool CModel::addUncertainCell(const ModelElement* element) {
  if (!element) return false;
  for (UncertainCellEntry& entry : uncertainCells_) {
    if (!entry.cell.equals(element->cell)) continue;
    for (std::int32_t i = 0; i < entry.count; ++i)
      if (entry.ids[static_cast<std::size_t>(i)] == element->id) return false;
    if (entry.count < 1 || entry.count >= UncertainCellEntry::kMaxIds) return false;
    entry.ids[static_cast<std::size_t>(entry.count++)] = element->id;
    return true;
  }
  if (!isWorksheetCell(element->cell.sheet, element->cell.row, element->cell.column)) return false;
  UncertainCellEntry entry;
  entry.cell = element->cell;
  entry.count = 1;
  entry.ids[0] = element->id;
  uncertainCells_.push_back(entry);
  return true;
}

// Range and element are appended together, so equal positions in the two lists belong to each
// other. Unlike addVariableCell, this makes no overlap test.
ModelElement* CModel::addClassFourInput(const CellLocation& cells) {
  auto range = std::make_unique<CellLocation>();
  range->assign(cells);
  classFourCells_.push_back(std::move(range));
  auto entry = std::make_unique<ModelElement>();
  entry->initVariable(kind::number);
  entry->classCode = inputclass::classFour;
  classFourInputs_.push_back(std::move(entry));
  ++classFourCount_;
  return classFourInputs_.back().get();
}

ModelElement* CModel::addParameter(std::uint32_t parameterKind) {
  auto entry = std::make_unique<ModelElement>();
  entry->kind = parameterKind;
  parameters_.push_back(std::move(entry));
  return parameters_.back().get();
}

FunctionRecord* CModel::addFunctionRecord(std::size_t list) {
  if (list >= functionRecords_.size()) return nullptr;
  return functionRecords_[list].emplace_back(std::make_unique<FunctionRecord>()).get();
}

// True when a dependence record has this very symbol or one whose location intersects the
// symbol's. Locations with non-zero flags take no part in the intersection test.
bool CModel::dependsOnCell(const Symbol& symbol) const {
  const CellLocation* at = symbol.value.location.get();
  for (const auto& record : functionRecords_[kDependenceRecords]) {
    if (record->symbol == &symbol) return true;
    const CellLocation* other = record->symbol ? record->symbol->value.location.get() : nullptr;
    if (other && other->flags == 0 && at && at->flags == 0 && other->intersects(*at)) return true;
  }
  return false;
}

bool CModel::rebuildIndexes(bool rebuildRegistry) {
  variableCount_ = static_cast<std::int32_t>(variables_.size());
  // A count that disagrees with the list ends the rebuild before any index is replaced; only
  // variableCount_ has been set by then.
  if (static_cast<std::size_t>(classFourCount_) != classFourInputs_.size()) return false;
  variableIndex_ = buildEntryIndex(variables_);
  classFourIndex_ = buildEntryIndex(classFourInputs_);
  parameterCount_ = static_cast<std::int32_t>(parameters_.size());
  parameterIndex_ = buildEntryIndex(parameters_);
  // Cleared first, or the tally would grow with each rebuild. Kinds 1 to 3 go to entries 0 to 2;
  // other kinds are indexed but not tallied.
  parametersOfKind_ = {};
  for (const auto& entry : parameters_)
    if (entry->kind >= 1 && entry->kind <= 3) ++parametersOfKind_[entry->kind - 1];
  modelFunctions_->buildIndex();
  return rebuildRegistry ? registry_->buildIndexes() : true;
}

std::int32_t CModel::parameterCountOfKind(std::int32_t k) const {
  return k >= 1 && k <= 3 ? parametersOfKind_[static_cast<std::size_t>(k - 1)] : 0;
}

ModelElement* CModel::variableAt(std::int32_t i) const {
  return entryAtIndex(variableIndex_, i, variableCount_);
}

ModelElement* CModel::parameterAt(std::int32_t i) const {
  return entryAtIndex(parameterIndex_, i, parameterCount_);
}

void CModel::setParameterFlag(std::int32_t i, std::uint8_t value) {
  if (ModelElement* entry = parameterAt(i)) entry->flag = value;
}

// Rows are numbered from 1, so i is used as it stands and 0 is refused. Null while there is no
// trials array.
double* CModel::uncertainTrialRow(std::int32_t i) const {
  if (!registry_->uniformTrials || i < 1 || i > registry_->uncertainVarCount()) return nullptr;
  return registry_->uniformTrials[i];
}

double* CModel::decisionTrialRow(std::int32_t i) const {
  if (!registry_->decisionTrials || i < 1 || i > registry_->decisionVariableCount()) return nullptr;
  return registry_->decisionTrials[i];
}

// Column and trial p both count from 1. A column with both sweep limits is computed, any other is
// read from a table; on false, value is left alone.
bool CModel::parameterValueAt(std::int32_t column, double& value, std::int32_t slot) const {
  if (column < 1) return false;
  const std::int32_t p = context_->dimensions->vecTrial().currentIndex(slot);
  if (p < 1) return false;
  const auto c = static_cast<std::size_t>(column - 1);
  if (sweepPoints > 0 && c < sweepLower.size() && c < sweepUpper.size()) {
    const double lower = sweepLower[c];
    // Limits 10 and 20 with 5 points give steps of 2.5, so trial 3 yields 10 + 2.5 * 2 = 15.
    // Taking trial 1 apart avoids a division by zero there in a one-point sweep.
    value = p == 1 ? lower
                   : lower + (sweepUpper[c] - lower) / (sweepPoints - 1) * (p - 1);
    return true;
  }
  // Has to come before the table is picked, as it keeps slot within threadValueTables.
  if (!hasTrialTable(slot)) return false;
  const auto& table = slot < 0 ? valueTable : threadValueTables[static_cast<std::size_t>(slot)];
  const auto row = static_cast<std::size_t>(p - 1);
  if (row >= table.size() || c >= table[row].size()) return false;
  value = table[row][c];
  return true;
}

// The shared table counts only while sweepPoints is positive; a slot's table just has to hold
// rows.
bool CModel::hasTrialTable(std::int32_t slot) const {
  if (slot < 0) return !valueTable.empty() && sweepPoints > 0;
  return static_cast<std::size_t>(slot) < threadValueTables.size() &&
         !threadValueTables[static_cast<std::size_t>(slot)].empty();
}

void CModel::markFunctionDependent(std::int32_t i, std::uint8_t value) {
  UncertainFunction* record = uncertainFunctionAt(i);
  // A function without a record or a calcParameter is passed over silently.
  if (record && record->calcParameter) record->calcParameter->dependent = value;
}

void CModel::setVariableValue(std::int32_t i, double v) {
  ModelElement* entry = variableAt(i);
  if (!entry) return;
  const std::int32_t slot = context_->threadIndex();
  // Without a thread slot the shared value is set; with one, currentValue keeps what it had.
  if (slot < 0) {
    entry->currentValue = v;
    return;
  }
  const auto slots = static_cast<std::size_t>(context_->threadCount);
  if (entry->threadCurrentValues.size() < slots) entry->threadCurrentValues.resize(slots, 0.0);
  entry->threadCurrentValues[static_cast<std::size_t>(slot)] = v;
}

// Empties the per-slot values and tables only; currentValue and the shared valueTable stay.
void CModel::releaseRunArrays() {
  for (std::int32_t i = 1; i <= variableCount_; ++i)
    if (ModelElement* entry = variableAt(i)) entry->threadCurrentValues = {};
  threadValueTables = {};
  threadSlices = {};
}

}  // namespace kelvo
