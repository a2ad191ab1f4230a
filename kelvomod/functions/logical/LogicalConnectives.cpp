// AND, OR, XOR and NOT, and the binary and/or of the matrix operators.
#include "kelvomod/derivatives/LogicalKernels.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/logical/LogicalFunctions.h"
#include "kelvomod/functions/logical/TextsAsZero.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <vector>

namespace kelvo {
namespace {

enum class Connective { conjunction, disjunction, exclusive };

bool isTrue(const Value& v) { return v.number != 0; }  // NaN is true

// Kinds that take part in AND, OR and XOR: missing, boolean, integer,
// number, the trial kinds and errors.
bool takesPart(const Value& v) {
  return (v.kind >= kind::missing && v.kind <= kind::dimArray) || v.kind == kind::error;
}

bool isTrialKind(ValueKind k) { return k == kind::trialVector || k == kind::dimArray; }

// Calls f on the argument, or on every element of an array argument in
// row order, until f answers false; false when it was stopped.
template <class F>
bool forEachOperand(const Value& arg, F f) {
  if (arg.kind != kind::array || !arg.array) return f(arg);
  for (std::int32_t r = 0; r < arg.array->rows; ++r)
    for (std::int32_t c = 0; c < arg.array->columns; ++c)
      if (!f(arg.array->at(r, c))) return false;
  return true;
}

// The operator code of the element kernels.
OperatorCode codeOf(Connective op) {
  switch (op) {
    case Connective::conjunction:
      return operatorcode::logicalAnd;
    case Connective::disjunction:
      return operatorcode::logicalOr;
    case Connective::exclusive:
      return operatorcode::logicalXor;
  }
  return operatorcode::none;
}

// The truth of the plain operands combined with each trial vector and
// dimensioned array in turn, element by element.
Value* combineWithTrials(FunctionCall& call, Connective op, bool truth,
                         const std::vector<const Value*>& trials) {
  Value running(call.context);
  running.setNumber(truth ? 1 : 0);
  for (const Value* v : trials) {
    if (!elementLogical(codeOf(op), *v, running, call.scratch)) return call.produced(false);
    running.assign(call.scratch);
  }
  return call.result();
}

struct ConnectiveCall {
  Connective op;
  const wchar_t* name;
  bool feel;
};

// The FEEL null when a FEEL call meets a value that cannot take part; the
// #VALUE! of a call with nothing that takes part; null when the call goes
// on.
Value* refuseWithoutOperands(FunctionCall& call, const ConnectiveCall& how, std::int32_t count,
                             const Value* args) {
  bool any = false;
  bool foreign = false;
  for (std::int32_t i = 0; i < count && !foreign; ++i)
    forEachOperand(args[i], [&](const Value& v) {
      if (takesPart(v)) any = true;
      else if (how.feel && how.op != Connective::exclusive && v.kind != kind::array)
        foreign = true;
      return !foreign;
    });
  if (foreign) {
    call.scratch.setKind(kind::feelNull);
    return call.result();
  }
  return any ? nullptr : call.error(errorvalue::value);
}

Value* combine(const ConnectiveCall& how, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, false, how.name)) return call.result();
  const bool zero = textsAsZero(call);
  if (!zero)
    if (Value* refused = refuseWithoutOperands(call, how, count, args)) return refused;
  bool truth = how.op == Connective::conjunction;
  const Value* error = nullptr;
  std::vector<const Value*> trials;
  bool textMakesFalse = false;
  for (std::int32_t i = 0; i < count && !error; ++i) {
    const bool isArray = args[i].kind == kind::array;
    forEachOperand(args[i], [&](const Value& v) {
      if (v.kind == kind::error) error = &v;
      else if (isTrialKind(v.kind))
        trials.push_back(&v);
      else if (v.kind >= kind::missing && v.kind <= kind::number) {
        const bool t = isTrue(v);
        switch (how.op) {
          case Connective::conjunction: truth = truth && t; break;
          case Connective::disjunction: truth = truth || t; break;
          case Connective::exclusive: truth = truth != t; break;
        }
      } else if (v.kind == kind::text && zero && how.op == Connective::conjunction) {
        // A text argument ends AND at once; a text in an array makes it
        // false while the scan goes on (a later error still wins).
        truth = false;
        if (!isArray) textMakesFalse = true;
      }
      return !error && !textMakesFalse;
    });
    if (textMakesFalse) break;
  }
  if (error) return call.copyOf(*error);
  if (!trials.empty() && !textMakesFalse) return combineWithTrials(call, how.op, truth, trials);
  call.scratch.setBoolean(truth ? 1 : 0);
  return call.result();
}

bool isLogicalOperand(const Value& v) { return v.kind >= kind::missing && v.kind <= kind::number; }

// The steps that andValues and orValues share: analysis forms and errors.
Value* binaryOpening(FunctionCall& call, const Value& x, const Value& y) {
  if (x.isAnalysisForm() || y.isAnalysisForm())
    return call.produced(x.analysisBinary(y, false, nullptr));
  if (x.kind == kind::error) return call.copyOf(x);
  if (y.kind == kind::error) return call.copyOf(y);
  return nullptr;
}

Value* binaryTruth(FunctionCall& call, const Value& x, const Value& y, bool both) {
  const bool lx = isLogicalOperand(x);
  const bool ly = isLogicalOperand(y);
  call.scratch.setBoolean(lx && ly ? both : lx ? isTrue(x) : isTrue(y));
  return call.result();
}

}  // namespace

Value* fnAND(Value* /*result*/, std::int32_t count, Value* args, Context* ctx, bool feel) {
  return combine({Connective::conjunction, L"AND", feel}, count, args, ctx);
}

Value* fnOR(Value* /*result*/, std::int32_t count, Value* args, Context* ctx, bool feel) {
  return combine({Connective::disjunction, L"OR", feel}, count, args, ctx);
}

Value* fnXOR(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return combine({Connective::exclusive, L"XOR", false}, count, args, ctx);
}

Value* fnNOT(Value* /*result*/, Value* a0, Context* ctx) {
  const Value& x = *a0;
  FunctionCall call(ctx ? ctx : x.context);
  if (x.kind == kind::error) return call.copyOf(x);
  if (isScalarNumberKind(x.kind)) {
    call.scratch.setBoolean(x.number == 0 ? 1 : 0);
    return call.result();
  }
  switch (x.kind) {
    case kind::linearityNode:
    case kind::degreeMap:
      return call.produced(x.analysisUnary(false, L"NOT"));
    case kind::dimensionList:
      return call.produced(x.collectDependencies());
    case kind::dependencySet:
      return call.produced(x.passDependencies(false));
    case kind::trialVector:
    case kind::dimArray:
      return call.produced(elementLogicalNot(x, call.scratch));
    case kind::text:
      if (!textsAsZero(call)) return call.error(errorvalue::value);
      call.scratch.setInteger(1);
      return call.result();
    default:
      return call.error(errorvalue::value);
  }
}

Value* andValues(Value* /*result*/, Value* x, Value* y) {
  FunctionCall call(*x);
  if (Value* done = binaryOpening(call, *x, *y)) return done;
  if (textsAsZero(call) && (x->kind == kind::text || y->kind == kind::text)) {
    call.scratch.setBoolean(0);
    return call.result();
  }
  if (!isLogicalOperand(*x) && !isLogicalOperand(*y)) return call.error(errorvalue::value);
  return binaryTruth(call, *x, *y, isTrue(*x) && isTrue(*y));
}

Value* orValues(Value* /*result*/, Value* x, Value* y) {
  FunctionCall call(*x);
  if (Value* done = binaryOpening(call, *x, *y)) return done;
  if (!isLogicalOperand(*x) && !isLogicalOperand(*y)) {
    if (textsAsZero(call) && (x->kind == kind::text || y->kind == kind::text)) {
      call.scratch.setBoolean(0);
      return call.result();
    }
    return call.error(errorvalue::value);
  }
  return binaryTruth(call, *x, *y, isTrue(*x) || isTrue(*y));
}

}  // namespace kelvo
