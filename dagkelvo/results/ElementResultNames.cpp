#include "dagkelvo/results/ElementResultNames.h"

#include "dagkelvo/results/RequestedResultNames.h"

namespace DAG::Kelvo {

std::vector<std::wstring> ownResultNames(const StageDocumentContext& context,
                                         const std::wstring& outputName) {
  if (!context.requestedResults()) return {L"finalValue"};
  std::vector<std::wstring> names;
  for (const auto& result : collectResultNames({}, outputName, context.requestedResults(), false))
    names.push_back(result);
  for (const auto& entry : *context.requestedResults())
    if (entry == outputName) names.push_back(L"finalValue");
  return names;
}

NameSet requestedResultNames(const StageDocumentContext& context, const std::wstring& outputName) {
  return collectResultNames(ownResultNames(context, outputName), outputName,
                            context.bindingResults(), context.keep);
}

}  // namespace DAG::Kelvo
