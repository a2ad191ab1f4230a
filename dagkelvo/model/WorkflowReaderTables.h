#pragma once
// The words of the workflow reader: the sections of a model body and what a
// result entry of each section is (the keys that request results are those
// of brennix/problem/ResultRequestWords.h).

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

struct ResultEntryKind {
  WorkflowSection section;
  const wchar_t* entryKind;
  const wchar_t* valueType;  // empty: the entry's own type
  bool byRequest;            // "array/number" for trials or percentiles, else "number"
};

// The section of a body key, ignoring case; none for an unknown key.
WorkflowSection sectionOfKey(std::wstring_view key);
// What a result entry of the section is; null for a section without one.
const ResultEntryKind* resultEntryKindOf(WorkflowSection section);
