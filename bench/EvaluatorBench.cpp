// Cost of evaluating compiled formulas on the stack evaluator: a scalar
// formula of five operands and four operators, the broadcasting of two
// 10x10 arrays, and the dispatch of a call, directly and lifted over 1,000
// trials. The implementation under the calls is a bound test double, so
// the loops measure the evaluator and the dispatcher alone.
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/CallDescriptor.h"
#include "kelvomod/formula/builtins/BuiltinFunctionTable.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/CodeSegment.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Opcode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace kelvo;

namespace {

// Bound to sumOfTwo only while BM_CallScalar runs; the invoker held before is put back at its end.
constexpr BuiltinCode kSpareCode = 9890;
// ATAN2, a function called once per trial in vector evaluation.
constexpr BuiltinCode kPerTrialCode = 7;

// Reads both arguments as plain numbers without looking at their count or kind, so every caller
// must pass two numeric values.
Value* sumOfTwo(Value* result, const BuiltinCall& call) {
  result->setNumber(call.arg(0)->number + call.arg(1)->number);
  return result;
}

// A context with an evaluator, and a formula assembled instruction by
// instruction.
struct Run {
  // The order matters: the formula's symbol comes out of the symbol table, and emit() needs the
  // code segment in place before its first byte.
  Run() {
    context.symbolTable = std::make_unique<SymbolTable>(&context);
    context.functionTable = std::make_unique<CFunctionTable>(&context);
    context.evaluator = std::make_unique<CEvaluator>(&context);
    formula = context.symbolTable->findOrInsert(L"formula");
    formula->definition = std::make_unique<CodeBlock>();
    formula->definition->code = std::make_unique<CodeSegment>(context, 64);
    context.setCurrentSymbol(formula);
  }
  // The counter gives each constant a new name (s1, s2, ...), so two operands never share a
  // symbol, even with equal values.
  Symbol* symbol(double x) {
    Symbol* s = context.symbolTable->findOrInsert(L"s" + std::to_wstring(++count));
    s->value.setNumber(x);
    return s;
  }
  // Cell (r, c) holds r + c, so a grid of 10 runs from 0 to 18.
  Symbol* grid(std::int32_t n) {
    Symbol* s = symbol(0);
    s->value.makeArray(n, n);
    for (std::int32_t r = 0; r < n; ++r)
      for (std::int32_t c = 0; c < n; ++c) s->value.array->at(r, c).setNumber(r + c);
    return s;
  }
  // An instruction is the opcode byte, followed by the operand symbol's id when there is one.
  void emit(std::uint8_t op, const Symbol* operand = nullptr) {
    formula->definition->code->emitByte(op);
    if (operand) formula->definition->code->emitInt(operand->id);
  }
  // Call it once, after the last emit(): it appends the closing OpEnd, then rebuilds the id array
  // so that it covers the symbols made for the operands.
  void loop(benchmark::State& state) {
    emit(OpEnd);
    context.symbolTable->rebuildIdArray();
    Value result(&context);
    for (auto _ : state) {
      // The copy into result is timed along with the run.
      result.assign(*context.evaluator->run(formula));
      benchmark::DoNotOptimize(&result);
    }
  }

  Context context;
  Symbol* formula = nullptr;
  int count = 0;
};

// The operands come in postfix order: ((2 + 3) * 4 - 5) / 7, which is 15 / 7.
void BM_ScalarFormula(benchmark::State& state) {
  Run run;
  run.emit(OpNumber, run.symbol(2));
  run.emit(OpNumber, run.symbol(3));
  run.emit(OpAdd);
  run.emit(OpNumber, run.symbol(4));
  run.emit(OpMultiply);
  run.emit(OpNumber, run.symbol(5));
  run.emit(OpSubtract);
  run.emit(OpNumber, run.symbol(7));
  run.emit(OpDivide);
  run.loop(state);
}
BENCHMARK(BM_ScalarFormula);

void BM_BroadcastArrays(benchmark::State& state) {
  Run run;
  run.emit(OpArray, run.grid(10));
  run.emit(OpArray, run.grid(10));
  run.emit(OpAdd);
  run.loop(state);
}
BENCHMARK(BM_BroadcastArrays);

void BM_CallScalar(benchmark::State& state) {
  // bind() hands back the invoker it replaces, kept here for restoring.
  const BuiltinInvoker previous = BuiltinFunctionTable::bind(kSpareCode, sumOfTwo);
  {
    // The inner scope destroys the context before the earlier invoker is bound again.
    Run run;
    // The call's operand is a number symbol that holds the encoded function code and argument
    // count.
    Symbol* call = run.symbol(*encodeCallDescriptor(kSpareCode, 2));
    run.emit(OpNumber, run.symbol(2));
    run.emit(OpNumber, run.symbol(3));
    run.emit(OpCall, call);
    run.loop(state);
  }
  BuiltinFunctionTable::bind(kSpareCode, previous);
}
BENCHMARK(BM_CallScalar);

void BM_CallLiftedOverTrials(benchmark::State& state) {
  const BuiltinInvoker previous = BuiltinFunctionTable::bind(kPerTrialCode, sumOfTwo);
  {
    Run run;
    run.context.evalMode = kind::trialVector;
    // The trial count must agree with the length of the vector argument below.
    run.context.dimensions->vecTrial().count = 1000;
    auto args = std::make_unique<Value[]>(2);
    for (int i = 0; i < 2; ++i) args[i].setContext(&run.context);
    // The value must become a trial vector first, as the cast on the next line relies on its
    // payload being a VectorValue.
    args[0].setKindSized(kind::trialVector, 1000);
    static_cast<VectorValue&>(*args[0].payload).setConstant(1.5);
    // A scalar beside the vector: each trial adds 1.5 + 2 = 3.5.
    args[1].setNumber(2);
    Value result(&run.context);
    for (auto _ : state) {
      // Goes straight to the function table, so no formula code is run here.
      run.context.functionTable->dispatch(kPerTrialCode, 2, args.get(), 0, nullptr, result);
      benchmark::DoNotOptimize(&result);
    }
  }
  BuiltinFunctionTable::bind(kPerTrialCode, previous);
}
BENCHMARK(BM_CallLiftedOverTrials);

}  // namespace
