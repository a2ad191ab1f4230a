// The instruction handlers that combine Values: built-in calls with their
// array lifting, the binary and unary operators, ranges and implicit
// intersection.
#include "kelvomod/formula/ArrayShape.h"
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/CallDescriptor.h"
#include "kelvomod/functions/lookup/RangeOperator.h"
#include "kelvomod/functions/lookup/ReferenceFunctions.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/ComparisonOperators.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/LiftedCall.h"
#include "kelvomod/runtime/Opcode.h"
#include "kelvomod/runtime/ReductionEntry.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kelvo {
namespace {

// An array cell bound to a model variable stands for the variable as the
// evaluation mode sees it (a derivative mode: seeded), as when a function
// lifted over the array reads the cell; other cells are used as they are.
Value& modeValue(Value& cell, Value& bound) {
  if (!cell.binding) return cell;
  bound.assign(cell);
  return bound;
}

// Codes whose arguments the compiler evaluates in an array context (it
// emits OpArrayContext before them); the counter goes down after the call.
bool opensArrayContext(BuiltinCode code) {
  switch (code) {
    case 53:    // sumproduct
    case 55:    // sumx2my2
    case 56:    // sumx2py2
    case 57:    // sumxmy2
    case 857:   // qor_calcparam
    case 1363:  // qor_simparam
    case 1408:  // qor_optparam
    case 1410:  // qor_senparam
      return true;
    default:
      return false;
  }
}

bool isArray(const Value& v) { return v.kind == kind::array && v.array; }

// A number that overflows is the #NUM! error value where a call or an
// operator gives it, as a spreadsheet has it: for an infinite number out
// holds the error and is the result, else the result stands. NaN stays a
// number (a draw whose parameters lie outside its distribution's domain
// gives it on purpose), and only plain numbers are checked: the payloads
// of the analysis modes (intervals, trial vectors, derivatives) keep their
// infinities.
const Value& finiteOrNumError(const Value& result, Value& out) {
  if (result.kind != kind::number || !std::isinf(result.number)) return result;
  out.setError(errorvalue::num);
  return out;
}

// Lookup-style functions that are lifted over an array in a given argument
// position whatever the table says.
bool liftsByPosition(BuiltinCode code, const Value* args, std::int32_t argc) {
  auto arrayAt = [&](std::int32_t i) { return i < argc && isArray(args[i]); };
  switch (code) {
    case 703:  // if
    case 810:  // lookup
    case 811:  // match
    case 827:  // xlookup
    case 828:  // xmatch
      return arrayAt(0);
    case 806:  // hlookup
    case 816:  // vlookup
      return arrayAt(0) || arrayAt(2);
    case 52:  // sumif
      return arrayAt(1);
    case 808:  // index
      return arrayAt(1) || (argc >= 3 && arrayAt(2));
    default:
      return false;
  }
}

// Whether an array stands where the call would lift it: at a position the
// table lifts, or anywhere for a function the table gives no positions for.
// An array passed whole (the data of LARGE, the range of COUNTIF) leaves a
// scalar call scalar.
bool arrayAtLiftedPosition(BuiltinCode code, const Value* args, std::int32_t argc) {
  std::int32_t i = 0;
  while (i < argc && !isArray(args[i])) ++i;
  if (i == argc) return false;
  CFunctionTable::LiftMask mask;
  if (!CFunctionTable::liftedArguments(code, mask)) return true;
  for (; i < std::min(argc, CFunctionTable::kLiftMaskSize); ++i)
    if (isArray(args[i]) && mask[i]) return true;
  return false;
}

// The instance number of a call: the number of the descriptor's formula-
// table entry, else that of its model binding when the binding is of class
// 3, 5, 6 or 7, else 0.
std::int32_t callInstance(const Symbol& descriptor) {
  if (const ReductionEntry* entry = descriptor.reductionEntry()) return entry->code;
  const ModelElement* bound = descriptor.value.binding;
  if (bound) {
    switch (bound->classCode) {
      case 3:
      case 5:
      case 6:
      case 7:
        return bound->id;
      default:
        break;
    }
  }
  return 0;
}

// The element of a located array that the current cell selects in legacy
// evaluation: in a single-row range the cell's column, in a single-column
// range the cell's row; element (0, 0) when the cell has no location. Null
// when the cell lies outside the range or the range is two-dimensional.
Value* intersectWithCell(Value& array, const Symbol& current) {
  ValueArray& a = *array.array;
  const CellLocation* cell = current.value.location.get();
  if (!array.location || !cell) return &a.at(0, 0);
  const CellLocation& range = *array.location;
  std::int32_t row = 0;
  std::int32_t column = 0;
  if (range.row == range.lastRow) {
    if (cell->column < range.column || cell->column > range.lastColumn) return nullptr;
    column = cell->column - range.column;
  } else if (range.column == range.lastColumn) {
    if (cell->row < range.row || cell->row > range.lastRow) return nullptr;
    row = cell->row - range.row;
  } else {
    return nullptr;
  }
  if (row >= a.rows || column >= a.columns) return nullptr;
  return &a.at(row, column);
}

}  // namespace

Symbol* CEvaluator::arraySymbol() {
  Symbol* current = context->currentSymbol();
  // The current object carries no model line of its own, so the error has
  // no location.
  if (!current) context->setError(kErrorNeedsAssignedFormula);
  return current;
}

bool CEvaluator::dynamicMode(const Symbol* current, std::int32_t arrayContext,
                             std::span<const Value* const> operands) const {
  const CodeBlock* block = current ? current->definition.get() : nullptr;
  if ((block && (block->dynamicArray || block->arrayFormula)) || arrayContext > 0 ||
      compatVersion >= kDynamicArrayVersion)
    return true;
  for (const Value* v : operands)
    if (isArray(*v) && v->location) return false;
  return true;
}

BuiltinCode CEvaluator::callBuiltin(EvalStack& s, Symbol* descriptor, std::int32_t& arrayContext,
                                    Value& out) {
  const std::optional<CallDescriptor> call = decodeCallDescriptor(descriptor->value.number);
  if (!call) {
    context->setErrorForSymbol(kErrorInvalidInstruction, nullptr, context->currentSymbol());
    return 0;
  }
  const BuiltinCode code = call->code;
  const std::int32_t argc = call->argumentCount;
  const std::int32_t instance = callInstance(*descriptor);
  const wchar_t* callName = descriptor->alias().empty() ? nullptr : descriptor->alias().c_str();
  CFunctionTable* table = context->functionTable.get();
  // The arguments stay on the stack during the call, so that a nested run
  // on the same stack (a LAMBDA) cannot overwrite them.
  const EvalStack::LentArrays lent(s);
  Value* args =
      CFunctionTable::readsArraysInPlace(code) ? s.topValuesLendingArrays(argc) : s.topValues(argc);
  if (!args || !table) {
    if (!table) context->setError(kErrorInternal, L"no function table");
    s.drop(args ? argc : s.depth());
    return code;
  }

  const bool lift =
      (CFunctionTable::liftsArrays(code) && arrayAtLiftedPosition(code, args, argc)) ||
      liftsByPosition(code, args, argc);
  if (!lift) {
    table->dispatch(code, argc, args, instance, callName, out);
    finiteOrNumError(out, out);
  } else {
    liftCall(s, *table, code, argc, args, instance, callName, arrayContext, out);
  }

  s.drop(argc);
  if (opensArrayContext(code)) --arrayContext;
  return code;
}

void CEvaluator::liftCall(EvalStack& s, CFunctionTable& table, BuiltinCode code, std::int32_t argc,
                          Value* args, std::int32_t instance, const wchar_t* callName,
                          std::int32_t arrayContext, Value& out) {
  Symbol* current = arraySymbol();
  if (!current) return;
  CFunctionTable::LiftMask mask;
  const bool listed = CFunctionTable::liftedArguments(code, mask);
  if (code == 703) mask[1] = mask[2] = 1;  // IF lifts all three arguments
  std::vector<std::int32_t> lifted;
  std::vector<const Value*> arrays;
  std::optional<ArrayShape> shape = ArrayShape{};
  for (std::int32_t i = 0; i < argc; ++i) {
    if (!isArray(args[i])) continue;
    arrays.push_back(&args[i]);
    const bool liftedHere = i < CFunctionTable::kLiftMaskSize && mask[i];
    if (liftedHere) lifted.push_back(i);
    if (liftedHere || !listed) shape = combineShapes(shape, ArrayShape::of(args[i]));
  }

  // The per-element arguments: copies above the call's own arguments, so
  // that they are contiguous and out of reach of nested runs.
  for (std::int32_t i = 0; i < argc; ++i)
    if (!s.push(args[i])) return;
  Value* elementArgs = &s.values[s.top - argc + 1];

  if (dynamicMode(current, arrayContext, arrays)) {
    if (out.makeArray(shape->rows, shape->columns)) {
      const LiftedCall elementCalls(elementArgs, lifted);
      Value element(context);
      for (std::int32_t r = 0; r < shape->rows; ++r) {
        for (std::int32_t c = 0; c < shape->columns; ++c) {
          for (std::int32_t i : lifted) elementArgs[i].assign(elementFor(args[i], r, c));
          table.dispatch(code, argc, elementArgs, instance, callName, element);
          Value& cell = out.array->at(r, c);
          cell.assign(isArray(element) ? element.array->at(0, 0) : element);
          finiteOrNumError(cell, cell);
        }
      }
    }
  } else {
    bool intersected = true;
    for (std::int32_t i : lifted) {
      if (!args[i].location) continue;
      Value* e = intersectWithCell(args[i], *current);
      if (e)
        elementArgs[i].assign(*e);
      else
        intersected = false;
    }
    if (intersected) {
      table.dispatch(code, argc, elementArgs, instance, callName, out);
      finiteOrNumError(out, out);
    } else
      out.setError(errorvalue::ref);
  }
  s.drop(argc);
}

const Value& CEvaluator::binaryOp(EvalStack& s, std::uint8_t opcode, std::int32_t arrayContext,
                                  Value& out) {
  Value& right = *s.pop();
  Value& left = *s.pop();
  if (opcode == OpIn || (!isArray(left) && !isArray(right)))
    return finiteOrNumError(applyOperator(opcode, left, right, out), out);
  Symbol* current = arraySymbol();
  if (!current) return out;
  const Value* operands[] = {&left, &right};
  if (dynamicMode(current, arrayContext, operands)) {
    const ArrayShape shape = combineShapes(ArrayShape::of(left), ArrayShape::of(right));
    if (!out.makeArray(shape.rows, shape.columns)) return out;
    Value leftCell(context);
    Value rightCell(context);
    for (std::int32_t r = 0; r < shape.rows; ++r) {
      for (std::int32_t c = 0; c < shape.columns; ++c) {
        Value& element = out.array->at(r, c);
        const Value& result = applyOperator(opcode, modeValue(elementFor(left, r, c), leftCell),
                                            modeValue(elementFor(right, r, c), rightCell), element);
        if (&result != &element) element.assign(result);
        finiteOrNumError(element, element);
      }
    }
    return out;
  }
  Value* l = isArray(left) && left.location ? intersectWithCell(left, *current) : &left;
  Value* r = isArray(right) && right.location ? intersectWithCell(right, *current) : &right;
  if (!l || !r) {
    out.setError(errorvalue::value);
    return out;
  }
  return finiteOrNumError(applyOperator(opcode, *l, *r, out), out);
}

const Value& CEvaluator::applyOperator(std::uint8_t opcode, Value& left, Value& right, Value& out) {
  const Value* result = nullptr;
  switch (opcode) {
    case OpPower: {
      const bool scalar = right.kind >= kind::empty && right.kind <= kind::number;
      if (scalar && right.number == 0.5)
        result = fnSQRT(&out, &left);
      else if (scalar && right.number == 2.0)
        result = squareValue(&out, &left);
      else
        result = fnPOWER(&out, &left, &right);
      break;
    }
    case OpMultiply:
      result = &multiply(left, right);
      break;
    case OpDivide:
      result = &divide(left, right);
      break;
    case OpAdd:
      result = &add(left, right);
      break;
    case OpSubtract:
      result = &subtract(left, right);
      break;
    case OpConcat:
      result = &concatValues(left, right);
      break;
    case OpEqual:
      result = &compareEqual(left, right);
      break;
    case OpNotEqual:
      result = &compareNotEqual(left, right);
      break;
    case OpLess:
      result = &compareLess(left, right);
      break;
    case OpGreater:
      result = &compareGreater(left, right);
      break;
    case OpLessEqual:
      result = &compareLessEqual(left, right);
      break;
    case OpGreaterEqual:
      result = &compareGreaterEqual(left, right);
      break;
    case OpIn:
      left.matchesSomeRow(right, out);
      return out;
    default:
      context->setError(kErrorInvalidOperation);
      out.setNumber(0);
      return out;
  }
  return result ? *result : out;
}

template <class Operation>
void CEvaluator::unaryOp(EvalStack& s, std::int32_t arrayContext, Value& out, Operation operation) {
  Value& v = *s.pop();
  if (!isArray(v)) {
    out.assign(operation(v));
    return;
  }
  Symbol* current = arraySymbol();
  if (!current) return;
  const Value* operands[] = {&v};
  if (dynamicMode(current, arrayContext, operands)) {
    const ValueArray& a = *v.array;
    const std::int32_t rows = a.rows;
    const std::int32_t columns = a.columns;
    if (!out.makeArray(rows, columns)) return;
    Value cell(context);
    for (std::int32_t r = 0; r < rows; ++r)
      for (std::int32_t c = 0; c < columns; ++c)
        out.array->at(r, c).assign(operation(modeValue(v.array->at(r, c), cell)));
    return;
  }
  Value* e = intersectWithCell(v, *current);
  if (e)
    out.assign(operation(*e));
  else
    out.setError(errorvalue::value);
}

void CEvaluator::negate(EvalStack& s, std::int32_t arrayContext, Value& out) {
  unaryOp(s, arrayContext, out, [](const Value& v) -> const Value& { return v.negate(); });
}

void CEvaluator::percent(EvalStack& s, std::int32_t arrayContext, Value& out) {
  unaryOp(s, arrayContext, out, [](const Value& v) -> const Value& { return divide(v, 100.0); });
}

void CEvaluator::intersect(EvalStack& s, Value& out) {
  Value& v = *s.pop();
  if (!isArray(v)) {
    out.assign(v);
    return;
  }
  if (!arraySymbol()) return;
  Value* result = fnSINGLE(&out, &v);
  if (result != &out) out.assign(*result);
}

void CEvaluator::rangeOp(EvalStack& s, Value& out) {
  Value& right = *s.pop();
  Value& left = *s.pop();
  out.location = std::make_unique<CellLocation>();
  Value* result = rangeOperator(&out, &left, &right, context, out.location.get());
  if (result && result != &out) out.assign(*result);
}

}  // namespace kelvo
