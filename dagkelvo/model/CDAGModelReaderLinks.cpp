// What an entry becomes once read (a data source, an input, a dataset
// parameter, result requests), and the links between stages.
#include "dagkelvo/model/CDAGModelReader.h"
#include "dagkelvo/model/ReaderEntry.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"

#include <unordered_set>

namespace {

// A requested result, without an entry name before it, that yields an array.
bool requestsArrayResult(const std::wstring& request) {
  // The name starts after the first dot, so "price.trials" is judged by "trials"; without a dot
  // the whole request is the name.
  const std::size_t dot = request.find(L'.');
  const std::wstring_view name = dot == std::wstring::npos
                                     ? std::wstring_view(request)
                                     : std::wstring_view(request).substr(dot + 1);
  return kelvo::equalsIgnoringAsciiCase(name, L"trials") ||
         kelvo::equalsIgnoringAsciiCase(name, L"percentiles");
}

// Lookups in this set must lower their own text too, otherwise a match that differs only in case
// is missed.
std::unordered_set<std::wstring> lowerCasedSet(const std::vector<std::wstring>& texts) {
  std::unordered_set<std::wstring> set;
  for (const std::wstring& t : texts) set.insert(kelvo::lowerAscii(t));
  return set;
}

}  // namespace

// Called once all properties are known, since what an entry becomes depends on several of them
// together and they may come in any order. The stage it belongs to is the last one in the flow.
bool CDAGModelReader::endEntry(WorkflowSection section, Entry& entry) {
  if (entry.name.empty()) {
    // Settings need no name; without one nothing more is recorded from the entry here.
    if (section == WorkflowSection::modelSettings) return true;
    return fail(kelvo::kErrorMissingJsonName, L"");
  }
  StageRecord& stage = currentStage();
  // The word "get" is allowed only in the data section and is not kept. Any other binding is a
  // name that linkStages later compares with the stage's data sources.
  if (kelvo::equalsIgnoringAsciiCase(entry.binding, L"get")) {
    if (section != WorkflowSection::data) return fail(kelvo::kErrorInvalidBinding, entry.name);
  } else if (!entry.binding.empty()) {
    stage.bindingNames.push_back(entry.binding);
  }
  switch (section) {
    case WorkflowSection::inputParameters:
      // In a workflow an input can refer to a parent's result, so it goes to the stage; in a
      // single model it goes to the reader's own table. Both refuse a second input of the same
      // name.
      if (namedStage_) {
        if (!registerDataSource(section, entry))
          return fail(kelvo::kErrorInputNotUnique, entry.name);
      } else if (!inputs_.add(InputItem{entry.name, entry.type, entry.text(L"comment"),
                                        entry.textProperties, entry.valueRows()})) {
        return fail(kelvo::kErrorInputNotUnique, entry.name);
      }
      return entry.type != L"dataset" || addDatasetParameter(entry);
    case WorkflowSection::datasources:
      return registerDataSource(section, entry) || fail(kelvo::kErrorInputNotUnique, entry.name);
    case WorkflowSection::fittedModel:
      if (!entry.fittedModelName.empty()) return registerDataSource(section, entry);
      [[fallthrough]];
    default:
      // A workflow publishes a request under its entry: entry "profit" with request "trials"
      // becomes "profit.trials", which is the form a child's binding must match. The interface
      // read keeps the request alone, because the entry name is held in the result item.
      for (const std::wstring& request : entry.requests)
        stage.outputResults.push_back(interface_ ? request : entry.name + L"." + request);
      return !interface_ || addResultItem(section, entry);
  }
}

// Turns an entry into rows of seven texts: name, type, connection or parent, selection or result,
// content, direction and the bound flag. The flag stays empty until linkStages sets it, so the
// order and number of the texts must be kept.
bool CDAGModelReader::registerDataSource(WorkflowSection section, Entry& entry) {
  StageRecord& stage = currentStage();
  if (section == WorkflowSection::fittedModel) {
    stage.dataSources.push_back(
        {entry.name, L"fittedModel", entry.fittedModelName, L"", L"", L"", L""});
    return true;
  }
  std::wstring type = entry.text(L"type");
  const std::wstring content = entry.text(L"content");
  std::wstring direction = entry.text(L"direction");
  if (direction.empty()) direction = L"import";
  std::wstring parent, result;
  if (section == WorkflowSection::datasources) {
    const std::wstring connection = entry.text(L"connection");
    const std::wstring selection = entry.text(L"selection");
    if (!kelvo::equalsIgnoringAsciiCase(type, L"stage")) {
      // A source without a connection is passed over: it gets no row and raises no error.
      if (!connection.empty())
        stage.dataSources.push_back(
            {entry.name, type, connection, selection, content, direction, L""});
      return true;
    }
    // A source of type stage needs both parts, as they name the parent and its result. endEntry
    // records its own error after this one, but the first error stays.
    if (connection.empty() || selection.empty())
      return fail(kelvo::kErrorInconsistentDataSource, entry.name);
    parent = connection;
    result = selection;
  } else {
    // An input of a workflow stage: its value names a parent's result.
    if (stage.inputs.contains(entry.name)) return false;
    stage.hasStageInputs = true;
    type = L"stage";
    const std::wstring value = entry.text(L"value");
    const std::size_t dot = value.find(L'.');
    // Only the first dot separates: "sales.profit.trials" gives the parent "sales" and the result
    // "profit.trials".
    if (dot == std::wstring::npos) {
      result = value;
    } else {
      parent = value.substr(0, dot);
      result = value.substr(dot + 1);
    }
    // The name must be added before the properties are copied to the two places below, or the
    // copies would lack it.
    entry.textProperties[L"name"] = entry.name;
    stage.bindingProperties.push_back(entry.textProperties);
    stage.inputs.add(InputItem{entry.name, entry.type, entry.text(L"comment"), entry.textProperties,
                               entry.valueRows()});
  }
  // Without a dot in the value there is no parent, so the input is kept but creates no link,
  // binding or data source.
  if (!parent.empty() && !result.empty()) {
    stage.parents.add(parent);
    stage.bindings.push_back({entry.name, parent, result});
    stage.dataSources.push_back({entry.name, type, parent, result, content, direction, L""});
  }
  return true;
}

// A column selection can be given as a list to take or a list to leave out, but not as both.
bool CDAGModelReader::addDatasetParameter(const Entry& entry) {
  if (!entry.selectedColumns.empty() && !entry.excludedColumns.empty())
    return fail(kelvo::kErrorSelectedOrExcludedCols, entry.name);
  DatasetParameter parameter{entry.name,
                             entry.numberProperties,
                             entry.textProperties,
                             entry.hasArray ? entry.rows : ValueRows{},
                             entry.excludedColumns,
                             entry.selectedColumns,
                             entry.indexColumns,
                             entry.columnNames,
                             entry.rowNames};
  // A single truth value or number becomes the number property "value"; true is stored as 1. An
  // array takes precedence, and a text is already among the text properties.
  const std::uint8_t kind = entry.single.kind;
  if (!entry.hasArray && entry.hasSingle && kind >= 2 && kind <= 4)
    parameter.numberProperties[L"value"] = entry.single.number;
  currentStage().datasetParameters.push_back(std::move(parameter));
  return true;
}

// For sections whose type depends on the requests, one array result is enough to make the whole
// entry "array/number". A second entry that the table refuses is an error.
bool CDAGModelReader::addResultItem(WorkflowSection section, const Entry& entry) {
  ResultItem item{entry.name, L"", L"", entry.requests};
  if (const ResultEntryKind* kind = resultEntryKindOf(section)) {
    item.entryKind = kind->entryKind;
    if (!kind->byRequest)
      item.valueType = kind->valueType;
    else
      item.valueType =
          std::any_of(entry.requests.begin(), entry.requests.end(), requestsArrayResult)
              ? L"array/number"
              : L"number";
  }
  return results_.add(std::move(item)) || fail(kErrorInvalidStageResult, entry.name);
}

namespace {

// Why a binding to a parent's result fails: the parent lists no such
// result among its outputResults, and what it does list.
std::wstring unlistedResultDetail(const StageRecord& parent, const std::wstring& result) {
  std::wstring listed;
  for (const std::wstring& name : parent.outputResults)
    listed += (listed.empty() ? L"" : L", ") + name;
  return result + L"; stage '" + parent.name + L"' lists no such result in its outputResults" +
         (listed.empty() ? std::wstring(L" (it lists none)") : L" (it lists " + listed + L")");
}

}  // namespace

// Runs after all stages are read, because a binding may name a stage that comes later in the text.
// It sets the bound flags, checks each binding against the parent's published results and tells
// the parent which of them its children take.
bool CDAGModelReader::linkStages() {
  // Holds each parent's results in lower case, built on first use, so a parent with many children
  // is converted once.
  std::unordered_map<const StageRecord*, std::unordered_set<std::wstring>> published;
  for (const std::unique_ptr<StageRecord>& record : flow_.stages) {
    StageRecord& stage = *record;
    const std::unordered_set<std::wstring> bound = lowerCasedSet(stage.bindingNames);
    for (IDAGApi::TextList& row : stage.dataSources)
      if (bound.count(kelvo::lowerAscii(row[0]))) row[6] = L"true";
    for (const IDAGApi::TextList& binding : stage.bindings) {
      StageRecord* parent = findStage(binding[1]);
      if (!parent) return failAtLine(kErrorInvalidParentStage, binding[1], stage.firstLine);
      auto results = published.find(parent);
      if (results == published.end())
        results = published.emplace(parent, lowerCasedSet(parent->outputResults)).first;
      if (!results->second.count(kelvo::lowerAscii(binding[2])))
        return failAtLine(kErrorInvalidStageResult, unlistedResultDetail(*parent, binding[2]),
                          stage.firstLine);
      // The result is noted in the spelling of the child's binding, which may differ in case from
      // the parent's own.
      parent->resultsForChildren.add(binding[2]);
    }
  }
  return true;
}

// Walks the parents depth first and lists a stage once its parents are done. If C needs A and B,
// and A needs B, the result is B, A, C. When it fails after the walk has begun, out may hold part
// of the list.
bool CDAGModelReader::pipeline(const std::wstring& name, std::vector<std::wstring>& out) {
  out.clear();
  StageRecord* stage = findStage(name);
  if (!stage) return false;
  // Iterative walk: a chain of any length needs no deep call stack.
  struct Visit {
    StageRecord* stage;
    std::size_t nextParent;
  };
  std::vector<Visit> path{{stage, 0}};
  std::unordered_set<const StageRecord*> listed;
  stage->visiting = true;
  // The marks live in the stage records and outlast this call, so each stage still on the path
  // must be unmarked or the next walk would report a false cycle.
  auto abandon = [&] {
    for (const Visit& visit : path) visit.stage->visiting = false;
    return false;
  };
  while (!path.empty()) {
    Visit& visit = path.back();
    const IDAGApi::TextList& parents = visit.stage->parents.texts();
    if (visit.nextParent == parents.size()) {
      visit.stage->visiting = false;
      listed.insert(visit.stage);
      out.push_back(visit.stage->name);
      path.pop_back();
      continue;
    }
    // The position moves on before the parent is entered, so the walk continues with the next
    // parent when it returns here.
    const std::wstring& parentName = parents[visit.nextParent++];
    StageRecord* parent = findStage(parentName);
    if (!parent) return abandon();
    // A marked parent is still on the path, so the current stage is among its own ancestors. A
    // stage that is finished is in listed instead and is simply skipped.
    if (parent->visiting) {
      failAtLine(kErrorCircularParentStage, parentName, parent->firstLine);
      return abandon();
    }
    if (listed.count(parent)) continue;
    parent->visiting = true;
    // This can move the path's storage, so visit must not be used after it.
    path.push_back({parent, 0});
  }
  return true;
}
