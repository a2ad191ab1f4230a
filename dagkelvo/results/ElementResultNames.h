#pragma once
// The output name of a model element and the results asked of it.

#include "dagkelvo/results/NameSet.h"
#include "dagkelvo/results/RequestedNameIndex.h"
#include "dagkelvo/results/StageDocumentContext.h"

#include <string>

namespace DAG::Kelvo {

// The stage's own list of results and the results later stages bind,
// indexed once for all the stage's elements.
struct ResultLists {
  explicit ResultLists(const StageDocumentContext& context);
  RequestedNameIndex requested;
  RequestedNameIndex bindings;
  // Whether the stage has a list of its own.
  bool listed;
};

// The results a stage's own list asks of outputName: the result part of
// each entry "outputName.result", and "finalValue" for the bare name or
// when there is no list.
std::vector<std::wstring> ownResultNames(const ResultLists& lists, const std::wstring& outputName);

// The results asked of outputName: those that later stages bind, then,
// when the stage keeps its results, those of its own list.
NameSet requestedResultNames(const StageDocumentContext& context, const ResultLists& lists,
                             const std::wstring& outputName);

// True for the output name that is never reported.
inline bool isUnreportedOutput(const std::wstring& outputName) {
  return outputName.empty() || outputName == L"Solver_Artificials";
}

}  // namespace DAG::Kelvo
