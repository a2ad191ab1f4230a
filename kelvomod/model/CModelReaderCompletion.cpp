// Completion of a data-science entry once its closing brace is read: the
// entry's symbol, and for the host sections the record handed to the host.

#include "kelvomod/model/AcceptedWords.h"
#include "kelvomod/model/CModelReader.h"
#include "kelvomod/model/EntryConversions.h"
#include "kelvomod/model/ModelKeywordLists.h"
#include "kelvomod/model/dimensions/IndexSetRegistry.h"
#include "kelvomod/model/dimensions/TableIndexRegistry.h"
#include "kelvomod/model/statements/CAssign.h"
#include "kelvomod/model/statements/CFormulaLoop.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ModelDocument.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/SectionRecords.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <limits>

namespace kelvo {

namespace {

// Turns a finished entry into a symbol and, where its section calls for one, a record for the
// host. completeEntry is the way in: a data source becomes a record and a data object at once,
// while entries of the other sections first pass through defineEntrySymbol, which resolves the
// name, shapes the array, stores the formula or value and ties any binding. The section's own step
// then appends its record to the model document or the input parameters. Data sources have to be
// completed before the entries bound to them, since a binding is looked up among the existing data
// objects. Inside a statement body the innermost statement decides how names are split and whether
// an assignment is added.
bool isAggregationLoopKind(std::int32_t loopKind) {
  return loopKind >= loopkind::sum && loopKind <= loopkind::max;
}

// The text property as written; empty when the entry has none.
const std::wstring& textField(const EntryRecord& entry, const wchar_t* name) {
  // Static because the function returns a reference: the empty text has to outlive the call.
  static const std::wstring none;
  const auto found = entry.textProperties.find(name);
  return found == entry.textProperties.end() ? none : found->second;
}

// The text property in lower case; empty when there is none.
std::wstring lowerTextField(const EntryRecord& entry, const wchar_t* name) {
  return lowerAscii(textField(entry, name));
}

// Goes from the name to its slot number and from there to the entry's array. Null means the entry
// gave no such list, so callers test the result before converting it.
const EntryArray* listSlotOf(const EntryRecord& entry, std::wstring_view name) {
  const std::int32_t slot = listParameterSlot(name);
  const auto found = entry.listSlots.find(slot);
  return found == entry.listSlots.end() ? nullptr : found->second.get();
}

// Leaves out untouched when the entry lacks the list, so a record's list keeps its initial state.
void convertTextList(const EntryRecord& entry, std::wstring_view name, TextList& out) {
  if (const EntryArray* array = listSlotOf(entry, name)) out = toTextList(*array);
}

// An empty list reads as one empty text: a list names something when one
// of its texts is not empty.
bool holdsName(const TextList& list) {
  return std::any_of(list.begin(), list.end(), [](const std::wstring& t) { return !t.empty(); });
}

// Every element of the array becomes a copy of v.
void fillArrayWith(Value& array, const Value& v) {
  // The value must already be an array, as the cells are reached without a check; callers test the
  // kind first.
  ValueArray& cells = *array.array;
  for (std::int32_t r = 0; r < cells.rows; ++r)
    for (std::int32_t c = 0; c < cells.columns; ++c) cells.at(r, c).assign(v);
}

// The elements take the values row by row.
void fillArrayRowByRow(Value& array, const std::deque<Value>& values) {
  ValueArray& cells = *array.array;
  // next runs on across rows, so a 2 by 3 array given four values fills the first row and the
  // first cell of the second. Cells without a value keep what they had, and surplus values are
  // ignored; a caller that needs an exact match compares the counts beforehand.
  std::size_t next = 0;
  for (std::int32_t r = 0; r < cells.rows; ++r)
    for (std::int32_t c = 0; c < cells.columns && next < values.size(); ++c)
      cells.at(r, c).assign(values[next++]);
}

// Coordinates count from 1 and the last cell may not lie before the first. A single cell does not
// qualify: row 1 to 1, column 1 to 1 gives false, while row 1 to 1, column 1 to 3 gives true.
bool isOrderedMultiCellRange(const CellLocation& l) {
  return l.row >= 1 && l.column >= 1 && l.lastRow >= l.row && l.lastColumn >= l.column &&
         (l.lastRow > l.row || l.lastColumn > l.column);
}

// The statement or one of its parents is a loop.
bool isInsideLoop(const CJCodeObj* statement) {
  // The walk starts with the statement itself, so a loop counts as inside a loop; a null statement
  // gives false.
  for (const CJCodeObj* s = statement; s; s = s->parent)
    if (s->kind == statementkind::loop) return true;
  return false;
}

// The symbol stands for a model input whose use is tracked.
void setModelInput(Symbol& symbol) { symbol.flags |= symbolflag::trackUse; }

}  // namespace

// Chooses the completion step by section. False means that an error has been recorded and the
// entry is refused.
bool CModelReader::completeEntry(SectionState state, EntryRecord& entry) {
  if (state == section::dataSources) return completeDataSource(entry);
  // The count taken before the call tells whether defineEntrySymbol recorded an error of its own.
  // Only a silent failure, such as a name that did not resolve, gets the general error, so a
  // precise one is not followed by a vague one.
  const std::int32_t errorsBefore = context_->errorCount;
  Symbol* symbol = defineEntrySymbol(entry, state);
  if (!symbol) {
    if (context_->errorCount == errorsBefore) failWith(kErrorGeneralJson, entry.name);
    return false;
  }
  switch (state) {
    case section::inputParameters:
      // An input parameter of type dataset gets a dataset record as well as its input record. The
      // dataset comes first, and its failure keeps the input parameter from being added.
      if (entry.typeName && equalsIgnoringAsciiCase(*entry.typeName, L"dataset") &&
          !completeDataset(entry, true))
        return false;
      setModelInput(*symbol);
      return completeInputParameter(entry);
    case section::data:
      // Only a "get" binding needs more work here; a binding to a data source was already handled
      // in defineEntrySymbol.
      if (!entry.binding || !equalsIgnoringAsciiCase(*entry.binding, L"get")) return true;
      setModelInput(*symbol);
      return completeGetBinding(entry, symbol);
    case section::datasets:
      return completeDataset(entry, false);
    case section::fittedModel:
      return completeFittedModel(entry);
    case section::estimator:
    case section::transformer:
    case section::weakLearner:
      return completeEstimator(entry);
    case section::actions:
      return completeAction(entry);
    // Sections not named above, the preprocessor among them, need nothing beyond the symbol.
    default:
      return true;
  }
}

// A symbol that is already an array keeps its shape, even when the entry's list has another one;
// assignEntryValue then compares the element counts.
bool CModelReader::makeEntryArray(const EntryRecord& entry, Symbol& symbol) {
  if (symbol.value.kind == kind::array || !entry.valueArray) return true;
  // An empty list has no rows or columns, yet the array needs at least one cell, so both are
  // raised to 1.
  const std::int32_t rows = std::max(entry.valueArray->rows, 1);
  const std::int32_t columns = std::max(entry.valueArray->columns, 1);
  // The location stores its last column in 16 bits, so more than 32767 columns would not survive
  // the cast below.
  if (columns > std::numeric_limits<std::int16_t>::max())
    return failWith(kErrorJsonArrayDimensions, entry.name);
  if (!symbol.value.makeArray(rows, columns)) return failWith(kErrorNotEnoughMemory, entry.name);
  if (!symbol.value.location) symbol.value.location = std::make_unique<CellLocation>();
  CellLocation& cells = symbol.value.location->init();
  cells.row = 1;
  cells.column = 1;
  cells.lastRow = rows;
  cells.lastColumn = static_cast<std::int16_t>(columns);
  // The lock marks the location as derived from the array's shape. completeGetBinding relies on
  // it: it passes over a locked range and works from the array itself.
  cells.lock();
  return true;
}

// Steps depend on one another: the symbol must exist before it can be shaped, have its final kind
// before a formula or value is stored, and hold that before it is bound to a data object. A null
// return may come without a recorded error, which completeEntry makes up for.
Symbol* CModelReader::defineEntrySymbol(EntryRecord& entry, SectionState state) {
  CJCodeObj* current = innermostStatement();
  std::wstring split;
  std::vector<Symbol*> indices;
  if (current) {
    ++current->childCount;
    // In a statement body, brackets in the name hold indices: the name is split into the base
    // name, which is resolved below, and the index symbols, which go to the assignment.
    if (!symbols_->splitIndexedName(entry.name, split, current, indices)) {
      failWith(kErrorIncompatibleJsonAssignment, entry.name);
      return nullptr;
    }
  }
  const std::wstring& base = current ? split : entry.name;
  bool existed = false;
  Symbol* symbol = namer_ ? namer_->resolveName(base, &existed) : nullptr;
  if (!symbol) return nullptr;
  if (existed) {
    const CJCodeObj* owner = symbol->definition ? symbol->definition->statement : nullptr;
    // Within a statement, a known name is a duplicate only if a different statement owns it, so
    // one body may assign a symbol repeatedly. Outside statements it is a duplicate unless some
    // statement owns it: a second plain "x" is refused, but an "x" first defined in a loop may
    // still get its own entry.
    if (current ? (owner && owner != current) : !owner) {
      failWith(kErrorDuplicatedJsonAssignment, base);
      return nullptr;
    }
  }
  symbol->line = entry.line;
  if (!makeEntryArray(entry, *symbol)) return nullptr;
  // An aggregation takes a scalar target. The test has to follow makeEntryArray, because the
  // entry's own list may just have made the symbol an array.
  if (current && isAggregationLoopKind(CJCodeObj::loopKind(current)) &&
      symbol->value.kind == kind::array) {
    failWith(kErrorIncompatibleJsonAssignment, base);
    return nullptr;
  }
  if (!(entry.formulaFlag ? assignEntryFormula(entry, *symbol, indices)
                          : assignEntryValue(entry, *symbol, indices)))
    return nullptr;
  if (symbol->definition) {
    symbol->definition->modelLine = entry.line;
    // Preprocessor symbols with a definition are listed in the order in which they are read.
    if (state == section::preProcessor) context_->preprocessorFormulas.push_back(symbol);
  }
  // Only outside statements do brackets name a fixed part of an array; within one they were split
  // off as indices above.
  if (!current && !tieToArrayPart(entry, *symbol)) return nullptr;
  if (entry.binding && !equalsIgnoringAsciiCase(*entry.binding, L"get") &&
      !bindEntryToDataObject(entry, state, *symbol))
    return nullptr;
  return symbol;
}

// Stores the formula on the symbol and, within a statement, adds an assignment to the open list of
// that statement.
bool CModelReader::assignEntryFormula(EntryRecord& entry, Symbol& symbol,
                                      const std::vector<Symbol*>& indices) {
  if (entry.formula.kind != kind::text)
    return failWith(kErrorInvalidJsonDataType, symbol.name.str());
  if (!symbol.definition) symbol.definition = std::make_unique<CodeBlock>();
  const bool hadFormula = symbol.definition->formulaText.has_value();
  // The first formula is moved into the definition and stays there. A later formula for the same
  // symbol does not replace it but travels with its own assignment, which is why hadFormula is
  // noted before the move.
  if (!hadFormula) symbol.definition->formulaText = std::move(entry.formula.text);
  const bool isArray = symbol.value.kind == kind::array;
  CJCodeObj* current = innermostStatement();
  // Within a loop the formula is not marked as an array formula, even when its symbol is an array.
  if (isArray && !isInsideLoop(current)) symbol.setArrayFormula(1);
  if (current) {
    // The first statement to give the symbol a formula becomes its owner; the duplicate test in
    // defineEntrySymbol compares against this owner.
    if (!symbol.definition->statement) symbol.definition->statement = current;
    // In a for loop the formula stays with the symbol's definition and no assignment is added.
    if (CJCodeObj::loopKind(current) != loopkind::forLoop) {
      // An aggregation nested in another statement holds a single formula, so a body that already
      // has a member refuses the next one.
      if (isAggregationLoopKind(CJCodeObj::loopKind(current)) && current->parent &&
          !current->body.members.empty())
        return failWith(kErrorOneFormulaPerAggregation, symbol.name.str());
      current->openList().appendAssignment(
          std::make_unique<CAssign>(&symbol, indices, entry.line,
                                    hadFormula ? entry.formula.text.c_str() : nullptr, nullptr));
    }
  }
  // A value next to a formula is stored too: a scalar takes it directly, and an array within a
  // statement gets it in each cell. An array outside statements is left as it is.
  if (entry.value.kind != kind::empty) {
    if (isArray && current)
      fillArrayWith(symbol.value, entry.value);
    else if (!isArray)
      symbol.value.assign(entry.value);
  }
  return true;
}

// Stores a plain value. In the cases selected at the end it also adds an assignment, so that the
// value is set when the statement runs.
bool CModelReader::assignEntryValue(EntryRecord& entry, Symbol& symbol,
                                    const std::vector<Symbol*>& indices) {
  if (symbol.value.kind == kind::array) {
    if (entry.valueArray && !entry.valueArray->values.empty()) {
      const ValueArray& cells = *symbol.value.array;
      // Widened before multiplying, so that a large array cannot overflow 32 bits. Only the total
      // is compared: a 2 by 3 array takes exactly six values, five give the "less" error and seven
      // the "more" error.
      const std::size_t count =
          static_cast<std::size_t>(cells.rows) * static_cast<std::size_t>(cells.columns);
      const std::size_t given = entry.valueArray->values.size();
      if (given < count) return failWith(kErrorLessArrayElements, symbol.name.str());
      if (given > count) return failWith(kErrorMoreArrayElements, symbol.name.str());
      fillArrayRowByRow(symbol.value, entry.valueArray->values);
    } else {
      // Without list elements, the entry's single value goes into each cell.
      fillArrayWith(symbol.value, entry.value);
    }
  } else {
    symbol.value.assign(entry.value);
  }
  CJCodeObj* current = innermostStatement();
  if (!current) return true;
  const std::int32_t loopKind = CJCodeObj::loopKind(current);
  // In a loop of a kind other than the plain loop the value is merely stored; plain loops and
  // statements that are not loops go on to get an assignment.
  if (current->kind == statementkind::loop && loopKind != loopkind::loop) return true;
  current->openList().appendAssignment(
      std::make_unique<CAssign>(&symbol, indices, entry.line, nullptr, &symbol.value));
  return true;
}

// Links an entry named like a[2] to the array it is part of: the symbol takes over the part's
// location and joins the array symbol's list. A name without a bracket, or one whose base does not
// resolve, passes without a link; a base that is not an array is an error.
bool CModelReader::tieToArrayPart(EntryRecord& entry, Symbol& symbol) {
  if (entry.name.find(L'[') == std::wstring::npos || !namer_) return true;
  CellLocation part;
  bool notArray = false;
  Symbol* base = namer_->resolveIndexedName(entry.name, part, notArray);
  if (!base) return notArray ? failWith(kErrorJsonDataArray, entry.name) : true;
  if (!symbol.value.location) symbol.value.location = std::make_unique<CellLocation>();
  symbol.value.location->assign(part);
  symbol.flags |= symbolflag::elementReference;
  base->list.append(&symbol, true);
  return true;
}

// Handles bindings other than "get". The binding must name an existing data object, and the
// section must be data, datasets, fittedModel or actions; otherwise the error names the binding.
bool CModelReader::bindEntryToDataObject(EntryRecord& entry, SectionState state, Symbol& symbol) {
  const std::wstring& binding = *entry.binding;
  DataObject* object = dataObjects_.find(binding.c_str());
  const bool takesBinding = state == section::data || state == section::datasets ||
                            state == section::fittedModel || state == section::actions;
  if (!object || !takesBinding) return failWith(kErrorInconsistentDataSource, binding);
  if (state == section::data || state == section::datasets) {
    object->handDataTo(symbol.value);
    // The table index is made only after the data was handed over, because it hangs on the
    // symbol's array. Scalar data or a source without index sets gets none.
    if ((object->rowIndexSet || object->columnIndexSet) &&
        object->handedData().kind == kind::array && symbol.value.array) {
      TableIndex* table = makeTableReference(object->rowIndexSet, object->columnIndexSet);
      if (!table) return failWith(kErrorInconsistentTable, binding);
      symbol.value.array->tableCube = table;
    }
    return true;
  }
  // A fit action writes its result out, so its source must have direction "export". A source that
  // states no direction counts as "import" and is refused here.
  if (state == section::actions && lowerTextField(entry, L"action") == L"fit" &&
      !equalsIgnoringAsciiCase(object->direction, L"export"))
    return failWith(kErrorExportDirectionRequired, binding);
  return true;
}

TableIndex* CModelReader::makeTableReference(IndexSet* rowSet, IndexSet* columnSet) {
  if (!context_->tableIndexes) context_->tableIndexes = std::make_unique<TableIndexRegistry>();
  TableIndex* table = context_->tableIndexes->create(nullptr);
  return table->bindRowColumn(context_, rowSet, columnSet) ? table : nullptr;
}

// The location is picked in order: the symbol's own unlocked range of several cells, then the full
// extent of its array, then whatever location it has. An array of 3 rows and 2 columns without
// such a range gives row 1, column 1 to row 3, column 2.
bool CModelReader::completeGetBinding(EntryRecord& entry, Symbol* symbol) {
  CellLocation location;
  const CellLocation* own = symbol->value.location.get();
  if (own && isOrderedMultiCellRange(*own) && !own->isLocked()) {
    location.assign(*own);
  } else if (symbol->value.kind == kind::array && symbol->value.array) {
    location.row = 1;
    location.column = 1;
    location.lastRow = symbol->value.array->rows;
    location.lastColumn = symbol->value.array->columns;
    location.lock();
  } else if (own) {
    location.assign(*own);
  }
  addBoundRange(entry.writtenName.empty() ? entry.name : entry.writtenName, location,
                entry.resultOptions, BoundRange::kEntryKind, symbol,
                entry.binding ? *entry.binding : std::wstring());
  symbol->markVolatile(1);
  symbol->flags |= symbolflag::changedInPass;
  symbol->getBound = 1;
  return true;
}

bool CModelReader::addBoundRange(const std::wstring& name, const CellLocation& location,
                                 const std::vector<std::wstring>& resultOptions,
                                 std::int32_t entryKind, Symbol* symbol,
                                 const std::wstring& bindingText) {
  if (entryKind != BoundRange::kEntryKind || !sections_) return false;
  auto range = std::make_unique<BoundRange>();
  range->entryName = name;
  range->location.assign(location);
  range->optionNames = resultOptions;
  range->symbol = symbol;
  range->bindingText = bindingText;
  sections_->boundRanges.push_back(std::move(range));
  return true;
}

template <class Record>
Record& CModelReader::appendRecord(std::vector<std::unique_ptr<ModelSection>>& list,
                                   EntryRecord& entry) {
  auto record = std::make_unique<Record>();
  record->name = entry.writtenName.empty() ? entry.name : entry.writtenName;
  record->numberProperties.insert(entry.numberProperties.begin(), entry.numberProperties.end());
  const auto& texts = entry.textPropertiesWithSection();
  record->textProperties.insert(texts.begin(), texts.end());
  // The reference is taken before the pointer moves into the list. It stays valid as the list
  // grows, because only the pointers are relocated, not the record they own.
  Record& made = *record;
  list.push_back(std::move(record));
  return made;
}

// Keeps the source twice: as a record in the model document and as a data object that later
// bindings find by name.
bool CModelReader::completeDataSource(EntryRecord& entry) {
  const DataSourceRecord& record = appendRecord<DataSourceRecord>(sections_->dataSources, entry);
  DataObject* object = dataObjects_.create(record.name, context_);
  if (!object) return failWith(kErrorInconsistentDataSource, record.name);
  object->type = entry.dataSourceType.value_or(std::wstring());
  object->connection = entry.connection.value_or(std::wstring());
  object->selection = entry.selection.value_or(std::wstring());
  object->content = entry.content.value_or(std::wstring());
  object->direction = entry.direction.value_or(L"import");
  object->optionNames = entry.parameterNames;
  object->optionValues = entry.parameterValues;
  // Index sets are found or created by lower-case name, so sources writing "Rows" and "rows" share
  // one set; the data object keeps the spelling as written.
  if (entry.colIndex || entry.rowIndex) {
    if (!context_->indexSets) context_->indexSets = std::make_unique<IndexSetRegistry>();
    if (entry.colIndex) {
      object->colIndex = *entry.colIndex;
      object->columnIndexSet =
          context_->indexSets->findOrCreate(lowerAscii(*entry.colIndex), 0, 0, 0);
    }
    if (entry.rowIndex) {
      object->rowIndex = *entry.rowIndex;
      object->rowIndexSet = context_->indexSets->findOrCreate(lowerAscii(*entry.rowIndex), 0, 0, 0);
    }
  }
  // For a stage, a question mark alone or after its key, as in "stage=?", stands for no given
  // value and is cleared. This happens before the parent stage is added, so the placeholder does
  // not reach the model document.
  if (equalsIgnoringAsciiCase(object->type, L"stage")) {
    const std::wstring& c = object->connection;
    if (c == L"?" || c == L"stg=?" || c == L"stage=?") object->connection.clear();
    const std::wstring& s = object->selection;
    if (s == L"?" || s == L"res=?" || s == L"result=?") object->selection.clear();
    sections_->addParentStage(object->connection);
  }
  return true;
}

// asInput is true for an input parameter of type dataset and sets the record's update flag.
bool CModelReader::completeDataset(EntryRecord& entry, bool asInput) {
  DatasetRecord& record = appendRecord<DatasetRecord>(sections_->datasets, entry);
  record.updateFlag = asInput ? 1 : 0;
  if (entry.valueArray) {
    // The values are copied, not moved, because completeInputParameter reads the same list after
    // this step. They must be in the record before toCellRows arranges them into rows.
    for (const Value& v : entry.valueArray->values) record.values.emplace_back().assign(v);
    record.valueRows =
        toCellRows(std::max(entry.valueArray->rows, 1), entry.valueArray->columns, record.values);
    record.valueText = entry.valueText;
  } else if (entry.value.kind == kind::text) {
    record.textProperties.try_emplace(L"value", entry.value.text);
  } else if (entry.value.kind == kind::boolean || entry.value.kind == kind::integer ||
             entry.value.kind == kind::number) {
    // A single value is kept as the property "value", booleans among the numbers. A "value"
    // property already present wins, as try_emplace does not overwrite.
    record.numberProperties.try_emplace(L"value", entry.value.number);
  }
  convertTextList(entry, L"colNames", record.colNames);
  convertTextList(entry, L"rowNames", record.rowNames);
  convertTextList(entry, L"indexCols", record.indexCols);
  convertTextList(entry, L"excludedCols", record.excludedCols);
  convertTextList(entry, L"selectedCols", record.selectedCols);
  // A dataset may select columns or exclude them, not both. Lists that hold only empty texts do
  // not count.
  if (holdsName(record.excludedCols) && holdsName(record.selectedCols))
    return failWith(kErrorSelectedOrExcludedCols, std::wstring());
  return true;
}

bool CModelReader::completeFittedModel(EntryRecord& entry) {
  appendRecord<FittedModelRecord>(sections_->fittedModels, entry).text = entry.simulationText;
  return true;
}

// Fills the record from the entry's lists, each converted to the form its field needs, and checks
// the algorithm last.
bool CModelReader::completeEstimator(EntryRecord& entry) {
  EstimatorRecord& record = appendRecord<EstimatorRecord>(sections_->estimators, entry);
  record.parametersText = entry.parametersText;
  record.learnersText = entry.learnersText;
  record.simulationText = entry.simulationText;
  const std::pair<const wchar_t*, NumberMap*> maps[] = {{L"priorProb", &record.priorProb},
                                                        {L"ratios", &record.ratios},
                                                        {L"baseIndex", &record.baseIndex}};
  for (const auto& [name, target] : maps)
    if (const EntryArray* array = listSlotOf(entry, name)) *target = toNumberMap(*array);
  if (const EntryArray* array = listSlotOf(entry, L"weights"))
    record.weights = toNumberList(*array);
  if (const EntryArray* array = listSlotOf(entry, L"categories"))
    record.categories = toIntList(*array);
  const std::pair<const wchar_t*, TextList*> lists[] = {
      {L"categoricalFeaturesNames", &record.categoricalFeaturesNames},
      {L"selectedVariables", &record.selectedVariables},
      {L"groupingVariables", &record.groupingVariables},
      {L"excludedCols", &record.excludedCols},
      {L"exclusionTerms", &record.exclusionTerms},
      {L"exclusiveInclusionTerms", &record.exclusiveInclusionTerms},
      {L"preprocessing", &record.preprocessing},
      {L"partitionVariable", &record.partitionVariable},
      {L"stopwordsExtraTerms", &record.stopwordsExtraTerms}};
  for (const auto& [name, target] : lists) convertTextList(entry, name, *target);
  if (const EntryArray* array = listSlotOf(entry, L"phraseReplacement"))
    record.phraseReplacement = toTextRows(*array);
  if (entry.synonyms) record.synonyms = levelsToTextRows(*entry.synonyms);
  // Each list also goes along as JSON text under its parameter name, in addition to the typed
  // fields above.
  for (const auto& [slot, array] : entry.listSlots)
    if (array)
      record.listTexts.emplace_back(std::wstring(listParameterName(slot)), array->toNestedJsonText());
  // An algorithm of another family: the family's algorithms are named.
  const ModelKeywordList algorithms = familyAlgorithms(textField(entry, L"type"));
  // The check applies only when the type has a list of algorithms; for other types the algorithm
  // passes unchecked.
  const std::wstring& algorithm = textField(entry, L"algorithm");
  if (algorithms && !inKeywordList(algorithm, algorithms))
    return failWith(kErrorInvalidAlgorithmName,
                    refusedSettingDetail(L"algorithm", algorithm, keywordListWords(algorithms)));
  return true;
}

bool CModelReader::completeAction(EntryRecord& entry) {
  ActionRecord& record = appendRecord<ActionRecord>(sections_->actions, entry);
  record.parametersText = entry.parametersText;
  record.evaluationsText = entry.evaluationsText;
  if (entry.levels) record.levels = levelsToTextRows(*entry.levels);
  convertTextList(entry, L"sortBy", record.sortBy);
  convertTextList(entry, L"sortOrder", record.sortOrder);
  // Compared in lower case, while the error detail quotes the action as it was written.
  const std::wstring action = lowerTextField(entry, L"action");
  if (!isActionName(action))
    return failWith(kErrorInvalidActionProperty,
                    refusedSettingDetail(L"action", textField(entry, L"action"),
                                         keywordListWords(keywordtables::kActionNames)));
  // Training and validation data belong to a fit; for another action a non-empty name in either
  // property is an error, and an empty one is accepted.
  if (action != L"fit") {
    for (const wchar_t* name : {L"trainData", L"validData"}) {
      const auto found = entry.textProperties.find(name);
      if (found != entry.textProperties.end() && !found->second.empty())
        return failWith(kErrorTrainOrValidData, std::wstring());
    }
  }
  return true;
}

// Compares exactly, including case, with the name under which completeInputParameter stored the
// entry.
InputSourceEntry* CModelReader::findInputParameter(const std::wstring& name) const {
  for (const auto& p : inputParameters_)
    if (p->name == name) return p.get();
  return nullptr;
}

bool CModelReader::completeInputParameter(EntryRecord& entry) {
  const std::wstring name = entry.writtenName.empty() ? entry.name : entry.writtenName;
  // Checked before anything is added, so a repeated name leaves the first parameter as it was.
  if (findInputParameter(name)) return failWith(kErrorInputNotUnique, name);
  InputSourceEntry& record =
      *inputParameters_.emplace_back(std::make_unique<InputSourceEntry>(name));
  record.texts[0] = entry.typeName.value_or(std::wstring());
  record.texts[1] = entry.comment;
  const auto& texts = entry.textPropertiesWithSection();
  record.textProperties.insert(texts.begin(), texts.end());
  // The record gets a value of its own, built from the entry rather than shared with the symbol.
  record.value = std::make_unique<Value>(context_);
  if (entry.valueArray) {
    const std::int32_t rows = std::max(entry.valueArray->rows, 1);
    const std::int32_t columns = std::max(entry.valueArray->columns, 1);
    if (!record.value->makeArray(rows, columns)) return failWith(kErrorNotEnoughMemory, name);
    fillArrayRowByRow(*record.value, entry.valueArray->values);
  } else {
    record.value->assign(entry.value);
  }
  // Comes last because the cell table is derived from the finished value.
  Value::toCellTable(*record.value, record.cells);
  return true;
}

}  // namespace kelvo
