// QorSLURP: the trial values of one column of a table of trials, row by
// row, so that several calls over one table keep each row's values
// together. The column is given by number or by its header text.
#include "kelvomod/distributions/base/DistKind.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/fitting/FittingFunctions.h"
#include "kelvomod/uncertainty/fitting/TableTrials.h"
#include "kelvomod/uncertainty/registration/VariableRegistration.h"

#include <cmath>
#include <limits>

namespace kelvo {
namespace {

// The kind a QorSLURP variable is registered under, and its first property.
constexpr DistKind kSlurpDistKind = 54;
constexpr std::int32_t kSlurpFirstProperty = 2;

// The 1-based column whose first-row text equals the name without regard
// to case (the last such column); 0 when none does.
std::int32_t slurpHeaderColumn(const ValueArray& table, const std::wstring& name) {
  std::int32_t found = 0;
  for (std::int32_t col = 0; col < table.columns; ++col) {
    const Value& cell = table.at(0, col);
    if (cell.kind == kind::text && equalsIgnoringAsciiCase(cell.text, name)) found = col + 1;
  }
  return found;
}

// The column of a column number: its integer part, 0 when below 1 or
// beyond 32 bits.
std::int32_t slurpNumberColumn(double number) {
  const double whole = std::trunc(number);
  return whole >= 1 && whole <= std::numeric_limits<std::int32_t>::max()
             ? static_cast<std::int32_t>(whole)
             : 0;
}

}  // namespace

Value* QorSLURP(Value* /*result*/, std::int32_t variableIndex, std::int32_t count, Value* args,
                Context* ctx) {
  FunctionCall call(ctx);
  if (dataVariableSettled(call, variableIndex, count, args, kSlurpDistKind, kSlurpFirstProperty,
                          L"QorSLURP"))
    return call.result();
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
  if (count < 2 || args[0].kind != kind::array || !args[0].array || args[0].array->rows < 1 ||
      args[0].array->columns < 1)
    return call.error(errorvalue::num);
  const Value& column = args[1];
  if (column.kind > kind::number && column.kind != kind::text) return call.error(errorvalue::num);
  const ValueArray& table = *args[0].array;
  const TrialSlot trial = currentTrialSlot(*ctx, true);
  UncertainVar* variable = uncertainVariableAt(*ctx, variableIndex);

  std::int32_t o = 0;
  if (column.kind == kind::text) {
    if (!variable) return call.number(std::numeric_limits<double>::quiet_NaN());
    if (variable->slurpColumn == 0) variable->slurpColumn = slurpHeaderColumn(table, column.text);
    o = variable->slurpColumn;
  } else {
    o = slurpNumberColumn(column.number);
  }
  if (o < 1 || o > table.columns) return call.error(errorvalue::na);
  const bool header = table.at(0, o - 1).kind == kind::text;
  const std::int32_t first = header ? 1 : 0;
  const std::int32_t rows = table.rows - first;
  if (rows < 1) return call.error(errorvalue::na);

  return drawTableTrials(call, trial, variable, [&](std::int64_t e, double& x) {
    if (e > rows) e = e % rows == 0 ? rows : e % rows;
    if (e < 1) e = 1;
    return tableCellNumber(call, table.at(static_cast<std::int32_t>(first + e - 1), o - 1), x);
  });
}

}  // namespace kelvo
