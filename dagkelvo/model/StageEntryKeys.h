#pragma once
// The keys of a stage's entries that the workflow reader reads itself, by
// the section that holds them: the reader picks a key's spelling from these
// lists, and docs/model-language.md lists them (scripts/generate-model-language
// reads this file). Any other key of an entry belongs to the stage's own
// model (its engine reads it) and is passed over here; a key whose value
// is [] and that names a result asks for that result.

namespace stagekeys {

// Keys of an entry of every section.
inline constexpr const wchar_t* kEntryName = L"name";
inline constexpr const wchar_t* kEntryBinding = L"binding";
inline constexpr const wchar_t* kEntryEvaluations = L"evaluations";

// A "fittedModel" entry: the fitted model it reads.
inline constexpr const wchar_t* kFittedModelName = L"modelName";

// A "modelSettings" member: the solution a result is read from.
inline constexpr const wchar_t* kSolutionIndex = L"solutionIndex";

// The text keys of a "datasources" entry, and its column lists.
inline constexpr const wchar_t* kDataSourceTextKeys[] = {L"colIndex",  L"comment",   L"connection",
                                                         L"content",   L"direction", L"rowIndex",
                                                         L"selection", L"type"};
inline constexpr const wchar_t* kDataSourceColumnListKeys[] = {L"indexCols", L"valueCols"};

// The text keys of an "inputParameters" entry (a text or null), its value,
// and its column lists.
inline constexpr const wchar_t* kInputTextKeys[] = {L"comment",      L"content",   L"type",
                                                    L"dataCol",      L"strataCol", L"targetCol",
                                                    L"timeVariable", L"weightCol"};
inline constexpr const wchar_t* kInputValue = L"value";
inline constexpr const wchar_t* kInputColumnListKeys[] = {
    L"colNames", L"excludedCols", L"indexCols", L"rowNames", L"selectedCols"};

// The keys of an object in an "evaluations" list: texts, and truth values.
inline constexpr const wchar_t* kEvaluationTextKeys[] = {L"comment", L"name", L"binding"};
inline constexpr const wchar_t* kEvaluationTruthKeys[] = {L"dataFrame", L"header"};

}  // namespace stagekeys
