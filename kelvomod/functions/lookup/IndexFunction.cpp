// INDEX: an element, a row, a column or the whole of an array.
#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/functions/lookup/ReferenceFunctions.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// A row or column argument as an index: a scalar through
// truncateNearInteger, refused when negative. Implicit intersection with a
// range argument is not resolved yet: such an argument is refused too.
bool indexFromArgument(const Value& argument, std::int32_t& index) {
  if (!isScalarNumberKind(argument.kind)) return false;
  index = truncateNearInteger(argument.number);
  return index >= 0;
}

// A result that is a 1 x 1 array is replaced by its only element.
void copyPart(FunctionCall& call, const Value& part) {
  if (part.kind == kind::array && part.array && part.array->rows == 1 &&
      part.array->columns == 1)
    call.copyOf(part.array->at(0, 0));
  else
    call.copyOf(part);
}

// The part of the array that INDEX returns into call's scratch Value, with
// its location when one is asked for. False when it could not be made.
bool takeArrayPart(FunctionCall& call, const Value& array, std::int32_t row,
                   std::int32_t column, CellLocation* location) {
  if (row > 0 && column > 0) {
    call.copyOf(array.array->at(row - 1, column - 1));
    return true;
  }
  if (row == 0 && column == 0) {
    if (location && array.location) location->assign(*array.location);
    const bool single = array.array->rows == 1 && array.array->columns == 1;
    copyPart(call, array);
    return single || call.scratch.kind == kind::array;
  }
  Value part(call.context);
  if (!(row == 0 ? array.takeColumn(column, part, false) : array.takeRow(row, part, false)))
    return false;
  if (location && part.location) location->assign(*part.location);
  copyPart(call, part);
  return true;
}

}  // namespace

Value* fnINDEX(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
               CellLocation* location) {
  FunctionCall call(ctx);
  if (location) location->clear();
  if (count < 2 || count > 3) return call.error(errorvalue::value);
  if (openArgumentList(count - 1, args + 1, true, L"INDEX")) return call.result();
  if (const Value* error = firstErrorArgument(count, args)) return call.copyOf(*error);
  for (std::int32_t i = 0; i < count; ++i) {
    if (args[i].kind == kind::trialVector) {
      call.recordError(kErrorNotYetSupported);
      return call.error(errorvalue::value);
    }
    if (args[i].kind != kind::dimArray) continue;
    call.recordError(kErrorVectorEvaluation);
    return call.error(errorvalue::na);
  }
  const Value& array = args[0];
  const std::int32_t rows = rowsOf(array);
  const std::int32_t columns = columnsOf(array);
  if (rows > 1 && columns > 1 && count < 3) return call.error(errorvalue::ref);
  std::int32_t row = 1;
  std::int32_t column = 1;
  if (count == 3) {
    if (!indexFromArgument(args[1], row) || !indexFromArgument(args[2], column))
      return call.error(errorvalue::value);
  } else {
    std::int32_t& position = rows == 1 ? column : row;
    if (!indexFromArgument(args[1], position)) return call.error(errorvalue::value);
    if (position == 0) position = 1;
  }
  if (row > rows || column > columns) return call.error(errorvalue::ref);
  if (array.kind != kind::array || !array.array) return FunctionCall::unchanged(array);
  if (takeArrayPart(call, array, row, column, location)) return call.result();
  // The part could not be made (no memory): a clear error, never the
  // previous result.
  call.recordError(kErrorNotEnoughMemory);
  return call.error(errorvalue::value);
}

}  // namespace kelvo
