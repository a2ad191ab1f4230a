/*
 * Empties a model document and keeps its parent stage names distinct, in the order first added.
 */
#include "kelvomod/runtime/ModelDocument.h"

#include <algorithm>

namespace kelvo {

void ModelDocument::destroy() {
  for (std::wstring* text :
       {&modelName, &usingText, &modelType, &modelDescription, &modelRecency, &outerName})
    text->clear();
  parentStages.clear();
  // The lists own their records, so pointers taken from them dangle after this.
  for (auto* sections : {&dataSources, &datasets, &fittedModels, &estimators, &actions})
    sections->clear();
  boundRanges.clear();
}

void ModelDocument::addParentStage(const std::wstring& name) {
  if (std::find(parentStages.begin(), parentStages.end(), name) == parentStages.end())
    parentStages.push_back(name);
}

}  // namespace kelvo
