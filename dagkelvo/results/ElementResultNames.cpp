/*
 * Works out which results are asked of one output: ownResultNames reads the stage's own list, and
 * requestedResultNames merges that with what later stages bind.
 */
#include "dagkelvo/results/ElementResultNames.h"

#include "dagkelvo/results/RequestedResultNames.h"

namespace DAG::Kelvo {

ResultLists::ResultLists(const StageDocumentContext& context)
    : requested(context.requestedResults()),
      bindings(context.bindingResults()),
      listed(context.requestedResults() != nullptr) {}

std::vector<std::wstring> ownResultNames(const ResultLists& lists, const std::wstring& outputName) {
  // A list that does not mention the output gives an empty result, unlike no list at all.
  if (!lists.listed) return {L"finalValue"};
  std::vector<std::wstring> names = lists.requested.resultsOf(outputName);
  // An output listed twice by its bare name adds finalValue twice; the NameSet drops repeats.
  names.insert(names.end(), lists.requested.countEqual(outputName), L"finalValue");
  return names;
}

NameSet requestedResultNames(const StageDocumentContext& context, const ResultLists& lists,
                             const std::wstring& outputName) {
  return collectResultNames(ownResultNames(lists, outputName), outputName, lists.bindings,
                            context.keep);
}

}  // namespace DAG::Kelvo
