#pragma once
// The words of the workflow reader: the sections of a model body, the keys
// that request results, the short names of results and what a result entry
// of each section is.

#include <cstdint>
#include <string>
#include <string_view>

// The sections of a model body; skipped stands for every section that is
// read past without looking inside.
enum class WorkflowSection : std::int32_t {
  none,
  comment,
  modelDescription,
  modelType,
  modelName,
  usingText,
  invokeModel,
  modelRecency,
  displayPrecision,
  inputParameters,
  datasources,
  outputResults,
  data,
  datasets,
  fittedModel,
  actions,
  modelSettings,
  variables,
  variableBounds,
  uncertainVariables,
  uncertainFunctions,
  constraints,
  objective,
  formulas,
  skipped,
};

struct SectionWord {
  const wchar_t* key;
  WorkflowSection section;
};

struct ResultAlias {
  const wchar_t* key;
  const wchar_t* name;
};

struct ResultEntryKind {
  WorkflowSection section;
  const wchar_t* entryKind;
  const wchar_t* valueType;  // empty: the entry's own type
  bool byRequest;            // "array/number" for trials or percentiles, else "number"
};

// The section of a body key, ignoring case; none for an unknown key.
WorkflowSection sectionOfKey(std::wstring_view key);
// Whether the key, ignoring case, is a result name.
bool isResultProperty(std::wstring_view key);
// Whether the key, lower-cased, contains a statistic call ("percentile(").
bool isStatisticCall(std::wstring_view key);
// Whether the key, lower-cased, contains a correlation call.
bool isCorrelationCall(std::wstring_view key);
// The name under which a result key is requested: the short name of an
// alias ("average" is "mean"), else the key as written.
std::wstring requestedResultName(std::wstring_view key);
// What a result entry of the section is; null for a section without one.
const ResultEntryKind* resultEntryKindOf(WorkflowSection section);
