/*
 * Collects what a problem adds to its model text and merges it into the parsed entries. The bound
 * tables go in first, so an input value can replace one of them as well as an entry of the text.
 */
#include "brennix/problem/ModelInputs.h"

#include "kelvomod/runtime/AsciiCase.h"
#include "platform/brennix/solvers/CSolverException.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace Corvane::DAG {
namespace {

EntryScalar valueOfText(const std::wstring& text) {
  if (kelvo::equalsIgnoringAsciiCase(text, L"TRUE")) return {EntryScalar::Kind::boolean, 1, {}};
  if (kelvo::equalsIgnoringAsciiCase(text, L"FALSE")) return {EntryScalar::Kind::boolean, 0, {}};
  if (!text.empty()) {
    wchar_t* end = nullptr;
    const double number = std::wcstod(text.c_str(), &end);
    // The number must reach the end of the text: "12" is a number, "12abc" stays a text. A text
    // that reads as NaN stays a text too.
    if (end == text.c_str() + text.size() && !std::isnan(number))
      return {EntryScalar::Kind::number, number, {}};
  }
  return {EntryScalar::Kind::text, 0, text};
}

}  // namespace

ModelInputs modelInputsOf(CDAGInputRuntimeParamCollection& runtimeParameters,
                          const CDAGProblemPairs& pairs, const CInputParameterCollection& values) {
  ModelInputs inputs;
  inputs.boundData = runtimeParameterEntries(runtimeParameters, pairs);
  for (std::int32_t i = 0; i < values.get_Count(); ++i)
    inputs.values.emplace_back(values.at(i).get_Name(), values.at(i).get_ValueAsString());
  return inputs;
}

void applyModelInputs(const ModelInputs& inputs, std::vector<SimulationEntryText>& entries) {
  // Being in front, a bound entry is the one the search below finds when the text has a data entry
  // of the same name.
  entries.insert(entries.begin(), inputs.boundData.begin(), inputs.boundData.end());
  for (const auto& input : inputs.values) {
    const std::wstring& name = input.first;
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [&](const SimulationEntryText& e) {
          return e.section == SimulationSection::data &&
                 kelvo::equalsIgnoringAsciiCase(e.name, name);
        });
    if (entry == entries.end())
      throw CSolverException(kSolverErrorBadArgument,
                             L"The model has no data entry '" + name + L"' for the input value.");
    // Any matrix or formula is dropped, leaving the input value as the entry's only content.
    entry->matrix.reset();
    entry->formula.reset();
    entry->value = valueOfText(input.second);
  }
}

}  // namespace Corvane::DAG
