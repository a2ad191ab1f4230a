#pragma once
// The words of the simulation, optimization and calculation model texts as
// tables: the sections of each kind, the sections of a workflow stage that
// they skip, the keys of an entry (by the sections that take them, with the
// words a key accepts) and the members of "engineSettings". The reader
// reads the model texts by these tables, and docs/model-language.md lists
// them (scripts/generate-model-language reads this file), so the page and
// the reader read one list.

#include "brennix/problem/SimulationModelText.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace Corvane::DAG {

// The sections of a simulation model.
inline constexpr std::pair<std::wstring_view, SimulationSection> kSimulationSections[] = {
    {L"data", SimulationSection::data},
    {L"formulas", SimulationSection::formulas},
    {L"uncertainVariables", SimulationSection::uncertainVariables},
    {L"uncertainFunctions", SimulationSection::uncertainFunctions},
};

// The sections of an optimization model; a calculation model has the first
// two only.
inline constexpr std::pair<std::wstring_view, SimulationSection> kOptimizationSections[] = {
    {L"data", SimulationSection::data},           {L"formulas", SimulationSection::formulas},
    {L"variables", SimulationSection::variables}, {L"constraints", SimulationSection::constraints},
    {L"objective", SimulationSection::objective},
};
inline constexpr std::size_t kCalculationSectionCount = 2;

// The header keys of every kind that hold a text.
inline constexpr std::wstring_view kHeaderTextKeys[] = {L"modelName", L"modelDescription",
                                                        L"comment"};

// The sections of a workflow stage that the model texts skip (those of
// their own kind are read before).
inline constexpr std::wstring_view kSkippedSections[] = {L"comment",
                                                         L"modelDescription",
                                                         L"modelName",
                                                         L"using",
                                                         L"invokeModel",
                                                         L"modelRecency",
                                                         L"displayPrecision",
                                                         L"inputParameters",
                                                         L"datasources",
                                                         L"outputResults",
                                                         L"datasets",
                                                         L"fittedModel",
                                                         L"actions",
                                                         L"modelSettings",
                                                         L"variableBounds",
                                                         L"uncertainVariables",
                                                         L"uncertainFunctions",
                                                         L"preProcessor",
                                                         L"indexSets",
                                                         L"dimensions",
                                                         L"typeDefs",
                                                         L"parameters",
                                                         L"timeSeries",
                                                         L"decisionTables",
                                                         L"boxFunctions",
                                                         L"boxIterators",
                                                         L"contexts",
                                                         L"estimator",
                                                         L"transformer",
                                                         L"weakLearner",
                                                         L"engineSettings"};

enum class EntryKeyword { formula, value, name, comment, lower, upper, type, sense };

// A key of an entry: the sections that take it (none listed: every
// section), what its value is, and the words it accepts (none listed: any
// value of its kind). Any other key whose value is [] asks for a result.
struct EntryKeyRow {
  std::wstring_view key;
  EntryKeyword keyword;
  std::initializer_list<SimulationSection> sections;
  std::wstring_view holds;
  std::initializer_list<std::wstring_view> words;
};

inline const EntryKeyRow kEntryKeyRows[] = {
    {L"formula", EntryKeyword::formula, {}, L"a formula text (\"=...\")", {}},
    {L"value",
     EntryKeyword::value,
     {},
     L"a number, text, true, false, a list of cells (one row) or a list of rows",
     {}},
    {L"name", EntryKeyword::name, {}, L"a text: the entry's name", {}},
    {L"comment", EntryKeyword::comment, {}, L"a text", {}},
    {L"lower",
     EntryKeyword::lower,
     {SimulationSection::variables, SimulationSection::constraints},
     L"a number",
     {}},
    {L"upper",
     EntryKeyword::upper,
     {SimulationSection::variables, SimulationSection::constraints},
     L"a number",
     {}},
    {L"type",
     EntryKeyword::type,
     {SimulationSection::variables},
     L"a text",
     {L"integer", L"binary"}},
    {L"sense", EntryKeyword::sense, {SimulationSection::objective}, L"a text", {L"min", L"max"}},
};

// A number member of "engineSettings" and the setting it sets.
struct SettingKey {
  std::wstring_view key;
  double SimulationSettings::*setting;
};

// The members of a simulation model's "engineSettings".
inline constexpr SettingKey kSimulationSettingKeys[] = {
    {L"trials", &SimulationSettings::trials},
    {L"seed", &SimulationSettings::seed},
    {L"simulations", &SimulationSettings::simulations},
    {L"randomGenerator", &SimulationSettings::randomGenerator},
    {L"samplingMethod", &SimulationSettings::samplingMethod},
};

// The member of "engineSettings" that an optimization model and a
// calculation model read: the number of runs of the model.
inline constexpr SettingKey kOptimizationRunsKey = {L"optimizations",
                                                    &SimulationSettings::optimizations};
inline constexpr SettingKey kCalculationRunsKey = {L"calculations",
                                                   &SimulationSettings::calculations};

}  // namespace Corvane::DAG
