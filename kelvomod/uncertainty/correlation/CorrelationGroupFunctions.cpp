// The correlation groups of the registry as property arguments: QorCorrMatrix
// (a matrix of cells and the variable's position in it), QorCorrDepen and
// QorCorrIndep (a named dependency between a dependent and an independent
// variable).
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/uncertainty/correlation/CorrelationFamily.h"
#include "kelvomod/uncertainty/correlation/CorrelationMatrixValue.h"
#include "kelvomod/uncertainty/correlation/RegisteringFrame.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"
#include "kelvomod/uncertainty/frame/PropertyElements.h"
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"

#include <memory>
#include <vector>
#include <new>

namespace kelvo {
namespace {

// Columns per row in the cell code of a coefficient's cell.
constexpr double kCellCodeColumns = 16384.0;

// A range of worksheet cells (not an array's element positions).
bool isCellRange(const Value& v) {
  return v.location && v.location->isValid() && !v.location->isLocked();
}

}  // namespace

Value* QorCorrMatrix(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  const RegisteringFunction function{L"QorCorrMatrix", DependenceScope::firstArrayElements};
  if (Value* done = registeringOpening(call, function, count, args)) return done;
  if (count < 2 || args[0].kind != kind::array || !args[0].array || args[1].kind > kind::number)
    return call.error(errorvalue::num);
  RecordKey key;
  if (!readRecordKey(count, args, 2, key)) return call.error(errorvalue::value);
  const Value& matrix = args[0];
  const std::int32_t n = matrix.array->rows;
  std::int32_t position = 0;
  const auto refuse = [&] {
    call.recordErrorAtSymbol(kErrorInvalidCorrelation);
    return call.error(errorvalue::num);
  };
  // A group of one position holds no matrix: refused like a bad matrix.
  if (n < 2 || !integerPartOf(args[1].number, position) || position < 1 || position > n)
    return refuse();
  UncertainVarTable& registry = ctx->model->registry();
  // A matrix in cells is its group's by its cells. One written into the
  // formula ({1,0.8;0.8,1}) is a small constant that every member writes
  // out again: the group is the one with the same coefficients.
  const bool inCells = isCellRange(matrix);
  std::vector<std::vector<double>> written;
  if (!inCells) {
    if (!isCorrelationMatrixValue(matrix)) return refuse();
    written.assign(static_cast<std::size_t>(n) + 1,
                   std::vector<double>(static_cast<std::size_t>(n) + 1, 0.0));
    fillCorrelationMatrix(&matrix, 0.0, written);
  }
  CorrelationMatrix* group =
      inCells ? registry.correlationByLocation(*matrix.location, n, key.instance, key.name)
              : registry.correlationByCoefficients(written, n, key.instance, key.name);
  // Every member of a group names the same cells: the first call of a pass
  // checks and copies them, the others of that pass find them copied.
  const bool filled = group && group->filledInPass == registry.registrationPasses;
  if (!filled && !isCorrelationMatrixValue(matrix)) return refuse();
  if (!group) {
    std::unique_ptr<CorrelationMatrix> made(new (std::nothrow) CorrelationMatrix(n));
    if (!made || made->memberCount != n) {
      call.recordError(kErrorNotEnoughMemory);
      return call.error(errorvalue::na);
    }
    if (inCells) made->location.assign(*matrix.location);
    made->key = key.instance;
    if (key.name) made->tagName = *key.name;
    group = made.get();
    registry.addCorrelation(std::move(made));
  }
  if (!filled) {
    fillCorrelationMatrix(&matrix, 0.0, group->coefficients);
    group->filledInPass = registry.registrationPasses;
  }
  ValueArray* a = buildPropertyArray(call, property_code::corrMatrix, 2);
  if (!a) return call.result();
  a->at(0, 1).setInteger(group->id);
  a->at(0, 2).setInteger(position);
  return call.result();
}

Value* QorCorrDepen(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  const RegisteringFunction function{L"QorCorrDepen", DependenceScope::secondArgument};
  if (Value* done = registeringOpening(call, function, count, args)) return done;
  if (count < 1 || args[0].kind != kind::text) return call.error(errorvalue::value);
  if (count < 2 || args[1].kind > kind::number) return call.error(errorvalue::num);
  double coefficient = args[1].number;
  // NaN is refused with the coefficients outside [-1, 1].
  if (!(coefficient >= -1.0 && coefficient <= 1.0)) {
    call.recordErrorAtSymbol(kErrorInvalidCorrelation);
    return call.error(errorvalue::num);
  }
  if (coefficient == 1.0) coefficient = kNearPerfectCorrelation;
  if (coefficient == -1.0) coefficient = -kNearPerfectCorrelation;
  const CellLocation* cell = args[1].location.get();
  ValueArray* a = buildPropertyArray(call, property_code::corrDepen, 4);
  if (!a) return call.result();
  a->at(0, 1).setString(args[0].text);
  a->at(0, 2).setNumber(coefficient);
  a->at(0, 3).setNumber(cell ? (cell->row - 1) * kCellCodeColumns + cell->column : kNaN);
  a->at(0, 4).setNumber(cell ? cell->sheet : kNaN);
  return call.result();
}

Value* QorCorrIndep(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* analysed = propertyAnalysisResult(call, count, args, L"QorCorrIndep")) return analysed;
  if (Value* zero = zeroOutsideRegistration(call)) return zero;
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
  if (count < 1 || args[0].kind != kind::text) return call.error(errorvalue::value);
  ValueArray* a = buildPropertyArray(call, property_code::corrIndep, 1);
  if (a) a->at(0, 1).setString(args[0].text);
  return call.result();
}

}  // namespace kelvo
