// QorCopula (an Archimedean copula by kind name and parameters) and the
// two matrix copulas QorCopulaGauss and QorCopulaStudent: in the
// registration pass each finds or adds its copula record and names it, with
// the variable's position for the matrix copulas.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/CopulaKind.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/uncertainty/correlation/CorrelationFamily.h"
#include "kelvomod/uncertainty/correlation/CorrelationMatrixValue.h"
#include "kelvomod/uncertainty/correlation/RegisteringFrame.h"
#include "kelvomod/uncertainty/frame/PropertyCode.h"
#include "kelvomod/uncertainty/frame/PropertyElements.h"
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"

#include <cmath>
#include <memory>
#include <new>

namespace kelvo {
namespace {

// With these two numbers, matrix copulas share the kind field of CopulaEntry with the named kinds
// 1 to 3 that QorCopula accepts.
constexpr std::int32_t kGaussCopula = 4;
constexpr std::int32_t kStudentCopula = 5;

// The index is tested before the argument is read, so an argument that was left out is refused
// without reading past args. Kinds compare by order, so every kind up to number passes, not number
// alone.
bool isNumberArgument(std::int32_t count, const Value* args, std::int32_t index) {
  return index < count && args[index].kind <= kind::number;
}

// A new record of the key, or null (error 2 recorded).
std::unique_ptr<CopulaEntry> newCopula(FunctionCall& call, const RecordKey& key) {
  // The nothrow form gives null when memory runs out, which lets the caller return an error value
  // instead of an exception leaving the worksheet function.
  std::unique_ptr<CopulaEntry> entry(new (std::nothrow) CopulaEntry(key.name, key.instance));
  if (!entry) call.recordError(kErrorNotEnoughMemory);
  return entry;
}

// The matrix copulas: (matrix or coefficient, position, [degrees of
// freedom,] instance or name).
Value* matrixCopula(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
                    bool student) {
  // Every check on the arguments comes before the registry is touched, so a call refused for its
  // arguments adds no copula record here.
  FunctionCall call(ctx);
  const RegisteringFunction function{student ? L"QorCopulaStudent" : L"QorCopulaGauss",
                                     DependenceScope::everyArgument};
  if (Value* done = registeringOpening(call, function, count, args)) return done;
  // The optional instance or name follows the fixed arguments: index 2 for Gauss, index 3 for
  // Student, whose degrees of freedom take index 2.
  const std::int32_t keyIndex = student ? 3 : 2;
  RecordKey key;
  if (count < keyIndex || (args[0].kind > kind::number && args[0].kind != kind::array) ||
      !isNumberArgument(count, args, 1) || (student && !isNumberArgument(count, args, 2)) ||
      !readRecordKey(count, args, keyIndex, key))
    return call.error(errorvalue::value);
  const Value& matrix = args[0];
  const bool isArray = matrix.kind == kind::array;
  const double coefficient = isArray ? 0.0 : matrix.number;
  std::int32_t position = 0;
  // This test must come before the array's rows and columns are read, because it also refuses an
  // array value that has no array behind it.
  if (!isCorrelationMatrixValue(matrix) || !integerPartOf(args[1].number, position)) {
    call.recordErrorAtSymbol(kErrorInvalidCorrelation);
    return call.error(errorvalue::num);
  }
  // A lone coefficient stands for a 2 x 2 matrix, so its position can only be 1 or 2.
  const std::int32_t rows = isArray ? matrix.array->rows : 2;
  const std::int32_t columns = isArray ? matrix.array->columns : 2;
  if (position < 1 || position > rows) {
    call.recordErrorAtSymbol(kErrorInvalidCorrelation);
    return call.error(errorvalue::num);
  }
  const double degrees = student ? args[2].number : 0.0;
  const std::int32_t copulaKind = student ? kStudentCopula : kGaussCopula;
  UncertainVarTable& registry = ctx->model->registry();
  // The lookup uses the values that a new record stores below, so the members of one copula can
  // meet in one record. QorCopulaGauss(0.5, 1) and QorCopulaGauss(0.5, 2) both search for kind 4,
  // coefficient 0.5 and degrees 0; the position is no part of the search.
  CopulaEntry* entry = registry.findCopulaByMatrix(copulaKind, matrix.location.get(), coefficient,
                                                   degrees, key.instance, key.name);
  if (!entry) {
    std::unique_ptr<CopulaEntry> made = newCopula(call, key);
    if (!made) return call.error(errorvalue::na);
    made->kind = copulaKind;
    // The coefficient is kept as written, since later calls search with the unstraightened number;
    // a 1 stays 1 here but enters the matrix as kNearPerfectCorrelation.
    made->firstParameter = coefficient;
    made->secondParameter = degrees;
    if (matrix.location) made->location.assign(*matrix.location);
    try {
      // Unlike the nothrow allocation of the record, these vectors throw when memory runs out,
      // hence the catch. The record is not registered yet, so made simply frees it.
      made->members.assign(static_cast<std::size_t>(rows), 0);
      // fillCorrelationMatrix writes from index 1, so row 0 and column 0 are spare: a 3 x 3 matrix
      // needs 4 x 4 elements.
      made->matrix.assign(static_cast<std::size_t>(rows) + 1,
                          std::vector<double>(static_cast<std::size_t>(columns) + 1, 0.0));
    } catch (const std::bad_alloc&) {
      call.recordError(kErrorNotEnoughMemory);
      return call.error(errorvalue::na);
    }
    fillCorrelationMatrix(isArray ? &matrix : nullptr, coefficient, made->matrix);
    // The plain pointer is taken before the move because made is empty afterwards, while the id is
    // still read through entry.
    entry = made.get();
    registry.fillEntry(std::move(made));
  }
  ValueArray* a = buildPropertyArray(
      call, student ? property_code::copulaStudent : property_code::copulaGauss, 2);
  if (!a) return call.result();
  a->at(0, 1).setInteger(entry->id);
  a->at(0, 2).setInteger(position);
  return call.result();
}

}  // namespace

Value* QorCopula(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  const RegisteringFunction function{L"QorCopula", DependenceScope::everyArgument, true};
  // A parameter that is no finite number (an error value, a text, an
  // infinity) makes no copula: the run stops on it rather than drawing the
  // variables that name the copula independently.
  const bool noParameter =
      count >= 2 && (args[1].kind > kind::number || !std::isfinite(args[1].number));
  // The opening can end the call before the parameter is looked at, so a bad parameter is recorded
  // here too, but only in the registration pass.
  if (Value* done = registeringOpening(call, function, count, args)) {
    if (noParameter && inRegistrationPass(*ctx)) call.recordErrorAtSymbol(kErrorInvalidCorrelation);
    return done;
  }
  // An argument of a kind above number gives #VALUE!, an infinity or NaN gives #NUM!. Without a
  // text as the copula name, the general check below answers instead.
  if (noParameter && args[0].kind == kind::text) {
    call.recordErrorAtSymbol(kErrorInvalidCorrelation);
    return call.error(args[1].kind > kind::number ? errorvalue::value : errorvalue::num);
  }
  RecordKey key;
  std::int32_t integerParameter = 0;
  if (count < 2 || args[0].kind != kind::text || args[1].kind > kind::number ||
      (count > 2 && args[2].kind > kind::number) || !readRecordKey(count, args, 3, key))
    return call.error(errorvalue::value);
  // A third argument that is absent or missing leaves integerParameter at 0, so both spellings
  // search for the same record.
  if (count > 2 && args[2].kind > kind::missing && !integerPartOf(args[2].number, integerParameter))
    return call.error(errorvalue::num);
  const std::int32_t copulaKind = copulaKindFromName(args[0].text);
  // Kinds 4 and 5 are refused here as well, because they need a matrix and a position that this
  // function does not take.
  if (copulaKind < 1 || copulaKind > 3) {
    call.recordErrorAtSymbol(kErrorCorrelationDependsOnVariable);
    return call.error(errorvalue::na);
  }
  const double parameter = args[1].number;
  UncertainVarTable& registry = ctx->model->registry();
  CopulaEntry* entry =
      registry.findCopula(copulaKind, parameter, integerParameter, key.instance, key.name);
  if (!entry) {
    std::unique_ptr<CopulaEntry> made = newCopula(call, key);
    if (!made) return call.error(errorvalue::na);
    made->kind = copulaKind;
    made->firstParameter = parameter;
    // The integer parameter goes into secondKey, not into secondParameter, which the Student
    // copula uses for its degrees of freedom.
    made->secondKey = integerParameter;
    entry = made.get();
    registry.fillEntry(std::move(made));
  }
  ValueArray* a = buildPropertyArray(call, property_code::copula, 1);
  if (a) a->at(0, 1).setInteger(entry->id);
  return call.result();
}

Value* QorCopulaGauss(Value* result, std::int32_t count, Value* args, Context* ctx) {
  return matrixCopula(result, count, args, ctx, false);
}

Value* QorCopulaStudent(Value* result, std::int32_t count, Value* args, Context* ctx) {
  return matrixCopula(result, count, args, ctx, true);
}

}  // namespace kelvo
