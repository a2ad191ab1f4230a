// The operators reach the run's converters through the context: the
// workbook model of the workbook link (none in a data-science run) and the
// reference namer. The cancellation gate asks the formula table and the
// context's dimension set.
#include "kelvomod/runtime/OperatorServices.h"

#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

// Null for a null context, a context without a workbook link, or a link without a primary model,
// so callers test a single pointer.
CWorkbookModel* workbookModel(const Context* context) {
  return context && context->workbook ? context->workbook->primaryModel : nullptr;
}

// The location stays owned by the Symbol's value; the pointer is good only while that value keeps
// it.
const CellLocation* cellOf(const Symbol* current) {
  return current ? current->value.location.get() : nullptr;
}

}  // namespace

// out must not be the operand itself, since it is cleared before the operand's text is read.
TextConverter convertTextOperand(const Value& operand, Value& out, const Symbol* current) {
  out.clear();
  out.setContext(operand.context);
  Context* context = operand.context;
  // A model that fails to convert the text does not end the search: the reference namer is tried
  // next.
  if (CWorkbookModel* model = workbookModel(context);
      model && model->textToValue(texttype::any, operand.text, out, cellOf(current)))
    return TextConverter::workbookModel;
  if (context && context->referenceNamer &&
      context->referenceNamer->textToValue(texttype::any, operand.text, out, cellOf(current)))
    return TextConverter::referenceNamer;
  return TextConverter::none;
}

bool textsCountAsZero(Context& context, const Symbol* current) {
  // A namer decides alone: with its switch at 0 the answer is false and the sheet flag is not
  // asked.
  if (context.referenceNamer) return context.referenceNamer->integerSwitch != 0;
  return sheetFlagSet(context, current);
}

bool sheetFlagSet(Context& context, const Symbol* current) {
  CWorkbookModel* model = workbookModel(&context);
  const CellLocation* cell = cellOf(current);
  return model && cell && model->sheetHostFlag(cell->book, cell->sheet, context.threadIndex()) != 0;
}

bool cancellationGateOpen(Context& context) {
  constexpr std::int32_t kNoCancellation = 0x800;
  // Without a formula table or an entry for the current index, the formula counts as not flagged,
  // and the dimension count alone decides.
  const FormulaEntry* entry =
      context.formulaTable ? context.formulaTable->find(context.formulaIndex) : nullptr;
  if (entry && (entry->flags & kNoCancellation) != 0) return false;
  // Unlike the formula table, the dimension set is not tested for null, so a context that gets
  // here must have one.
  return context.dimensions->usedElementCount() == 1;
}

}  // namespace kelvo
