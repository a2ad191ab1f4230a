// Binding the Value of a Symbol to the model inputs whose cells it covers:
// the decision variables of the table, the class-4 inputs and the
// registry's decision variables, in that order.
#include "kelvomod/model/variables/CModel.h"

#include "kelvomod/model/variables/DeclaredCellWalk.h"
#include "kelvomod/model/variables/EntryIndex.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

std::int32_t CModel::bindPass(Value& value,
                              const std::vector<std::unique_ptr<CellLocation>>& ranges,
                              const std::vector<ModelElement*>& index, std::int32_t inputClass) {
  const bool decisionPass = inputClass == inputclass::decisionVariable;
  if (!value.location || value.location->flags != 0 || value.hasBinding(inputClass))
    return value.binding != nullptr;
  const bool several = coversSeveralCells(*value.location);
  forEachDeclaredCellOf(ranges, value, [&](const CellRef& cell, std::int32_t k) {
    ModelElement* entry = entryAtIndex(index, k, static_cast<std::int32_t>(index.size()) - 1);
    Value* element = elementForCell(value, cell.row, cell.column);
    if (!entry || !element) return;
    if (element->binding) {
      if (!decisionPass)
        context_->setError(kErrorDecisionVariableDefinedTwice);
      else if (several)
        context_->setError(kErrorDecisionVariableDefinedTwice, nullptr, &cell);
      else
        context_->setErrorAt(kErrorDecisionVariableDefinedTwice, nullptr, value.location.get());
      return;
    }
    element->binding = entry;
    if (decisionPass) {
      element->kind = static_cast<ValueKind>(entry->kind);
      setVariableValue(k, element->number);
    } else {
      entry->currentValue = element->number;
    }
    if (several && !value.binding) value.binding = entry;
  });
  if (decisionPass && ranges.empty()) bindToMatchingVariables(value);
  return value.binding != nullptr || context_->errorCount > 0;
}

// Without variable cells the named variables are matched by their own
// cells: a single cell takes the first match; a range binds the element at
// each match and itself to the first. No value is stored.
bool CModel::bindToMatchingVariables(Value& value) {
  const CellLocation& at = *value.location;
  for (std::int32_t i = 1; i <= variableCount_; ++i) {
    ModelElement* entry = variableAt(i);
    if (!entry || entry->cell.flags != 0 || entry->cell.book != at.book ||
        entry->cell.sheet != at.sheet || entry->cell.row < at.row || entry->cell.row > at.lastRow ||
        entry->cell.column < at.column || entry->cell.column > at.lastColumn)
      continue;
    if (!coversSeveralCells(at)) {
      value.binding = entry;
      return true;
    }
    if (Value* element = elementForCell(value, entry->cell.row, entry->cell.column))
      element->binding = entry;
    if (!value.binding) value.binding = entry;
  }
  return value.binding != nullptr;
}

bool CModel::bindInputs(Value& value) {
  const bool decision =
      bindPass(value, variableCells_, variableIndex_, inputclass::decisionVariable);
  const bool classFour = bindPass(value, classFourCells_, classFourIndex_, inputclass::classFour);
  const bool registry = registry_->bindDecisionVariables(value, false);
  return decision || classFour || registry;
}

}  // namespace kelvo
