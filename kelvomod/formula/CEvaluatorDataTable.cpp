// What-if data tables: a formula cell evaluated over every combination of
// the values of the table's header row and header column.
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DataTableRecord.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"

#include <memory>

namespace kelvo {
namespace {

// An input cell of the table, with its own value and definition set aside
// while the table substitutes header values into it; both come back when
// the saved input goes.
class SavedInput {
 public:
  explicit SavedInput(Symbol* input) : input_(input), value_(input ? input->value.context : nullptr) {
    if (!input_) return;
    value_.assign(input_->value);
    definition_ = std::move(input_->definition);
  }
  ~SavedInput() {
    if (!input_) return;
    input_->value.assign(value_);
    input_->definition = std::move(definition_);
  }
  SavedInput(const SavedInput&) = delete;
  SavedInput& operator=(const SavedInput&) = delete;

 private:
  Symbol* input_;
  Value value_;
  std::unique_ptr<CodeBlock> definition_;
};

}  // namespace

bool CEvaluator::runDataTable(Symbol& table) {
  DataTableRecord& record = *table.definition->dataTable();
  context->reuseValues = false;
  context->dataTableSeen = true;
  if (table.value.kind != kind::array || !table.value.array ||
      table.value.array->rows != record.rows || table.value.array->columns != record.columns) {
    if (!table.value.makeArray(record.rows, record.columns)) {
      context->setErrorForSymbol(kErrorNotEnoughMemory, nullptr, &table);
      return false;
    }
  }
  SymbolTable& symbols = *context->symbolTable;
  {
    const SavedInput rowInput(record.rowInput);
    const SavedInput columnInput(record.columnInput);
    // Brings a cell up to date and gives it; null after an error.
    const auto evaluated = [this, &table](Symbol* cell) -> Symbol* {
      if (!cell) context->setErrorForSymbol(kErrorInternal, L"data table cell", &table);
      return cell && evaluateSymbol(cell, true, false) ? cell : nullptr;
    };
    // Element (i, j): the inputs take their header values, then the formula
    // that the table reads is evaluated.
    const auto fill = [&](std::int32_t i, std::int32_t j) {
      symbols.classifyCubes(-1);
      Symbol* top = record.headerRow[static_cast<std::size_t>(j)];
      Symbol* left = record.headerColumn[static_cast<std::size_t>(i)];
      if (record.rowInput) {
        if (!evaluated(top)) return false;
        record.rowInput->value.assign(top->value);
      }
      if (record.columnInput) {
        if (!evaluated(left)) return false;
        record.columnInput->value.assign(left->value);
      }
      record.propagateInputs(symbols);
      Symbol* formula = record.rowInput && record.columnInput ? record.corner
                        : record.rowInput                     ? left
                                                              : top;
      if (!evaluated(formula)) return false;
      table.value.array->at(i, j).assign(formula->value);
      return true;
    };
    bool filled = true;
    for (std::int32_t i = 0; i < record.rows && filled; ++i)
      for (std::int32_t j = 0; j < record.columns && filled; ++j) filled = fill(i, j);
  }
  context->noteErrorSymbol(&table);
  record.propagateInputs(symbols);
  return context->threadErrorCount() == 0;
}

}  // namespace kelvo
