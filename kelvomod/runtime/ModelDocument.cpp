#include "kelvomod/runtime/ModelDocument.h"

namespace kelvo {

void ModelDocument::destroy() {
  for (std::wstring* text : {&modelName, &usingText, &modelType, &modelDescription, &modelRecency, &outerName})
    text->clear();
  parentStages.clear();
  for (auto* sections : {&dataSources, &datasets, &fittedModels, &estimators, &actions}) sections->clear();
}

}  // namespace kelvo
