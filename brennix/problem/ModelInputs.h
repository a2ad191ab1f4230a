#pragma once
// What a problem or calculator adds to the model text it loads: the tables
// of its runtime parameters as data entries ahead of the text's own, and its
// input values in place of the values of the text's data entries.

#include "brennix/problem/CDAGInputRuntimeParam.h"
#include "brennix/problem/CInputParameter.h"
#include "brennix/problem/SimulationModelText.h"

#include <string>
#include <utility>
#include <vector>

namespace Corvane::DAG {

struct ModelInputs {
  std::vector<SimulationEntryText> boundData;
  std::vector<std::pair<std::wstring, std::wstring>> values;  // name, text
};

// The runtime parameters' entries (runtimeParameterEntries) and the input
// values of the problem or calculator.
ModelInputs modelInputsOf(CDAGInputRuntimeParamCollection& runtimeParameters,
                          const CDAGProblemPairs& pairs, const CInputParameterCollection& values);

// Puts the bound data ahead of the entries, then gives the data entry of
// each input value's name (names compare without regard to ASCII case) the
// value the text reads as: a number when the whole text is one (C locale),
// TRUE or FALSE as a boolean, else the text. Throws CSolverException for a
// name without a data entry.
void applyModelInputs(const ModelInputs& inputs, std::vector<SimulationEntryText>& entries);

}  // namespace Corvane::DAG
