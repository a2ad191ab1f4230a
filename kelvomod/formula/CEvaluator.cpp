/*
 * Runs the compiled code of a formula on a stack of Values. run picks the stack of the calling
 * thread and passes one instruction after another to step until the end opcode or an error; step
 * asks opcodeAction how the current loop treats the opcode, and execute carries it out, leaving
 * the result on top. Slots below 0 use the evaluator's own stack and the code's stored cursor,
 * other slots a stack and cursor of their own. The context borrows scratch Values and payloads
 * that the evaluator owns.
 */
#include "kelvomod/formula/CEvaluator.h"

#include "kelvomod/derivatives/RecordingNode.h"
#include "kelvomod/formula/ArrayShape.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/CodeSegment.h"
#include "kelvomod/formula/LoopOpcodes.h"
#include "kelvomod/runtime/Opcode.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/CallCounter.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/PayloadFactory.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cstdlib>
#include <ctime>

namespace kelvo {
namespace {

// The model binding class whose Symbols are pushed by reference.
constexpr std::int32_t kReferenceBindingClass = 7;

// Holds only while the FEEL kinds are numbered without gaps from feelDate to feelNull.
bool isFeelKind(ValueKind k) { return k >= kind::feelDate && k <= kind::feelNull; }

}  // namespace

CEvaluator::CEvaluator(Context* c) : context(c), symbols(c->symbolTable.get()), stack(c) {
  bindToContext();
}

// Puts the evaluator back to its starting state on the same context. The symbol table is read
// again because the context may hold another one by now, and the worker stacks are dropped first
// because bindToContext appends to the list.
void CEvaluator::reset() {
  symbols = context->symbolTable.get();
  compatVersion = kDynamicArrayVersion;
  nestedRun = 0;
  slotNestedRun.clear();
  collecting = 0;
  slotCollecting.clear();
  stack.restart();
  threadStacks.clear();
  scratchPayloads_.clear();
  scratchPayloadsMade_ = false;
  if (scratchValue_) scratchValue_->release();
  if (context->scratchValue) scratchValue_.reset();
  nestedStatementRuns_ = 0;
  precedentDepth_ = 0;
  circularCaller_ = false;
  nestedCodeRuns_ = 0;
  refused_.release();
  bindToContext();
}

void CEvaluator::bindToContext() {
  // Without a primary workbook model compatVersion keeps what it held, which after reset is
  // kDynamicArrayVersion.
  if (context->workbook && context->workbook->primaryModel)
    compatVersion = context->workbook->primaryModel->calculationVersion;
  for (std::int32_t i = 0; i < context->threadCount; ++i)
    threadStacks.push_back(std::make_unique<EvalStack>(context));
  slotNestedRun.assign(threadStacks.size(), 0);
  // The C library's generator is seeded once per process: seeding it again
  // within the same second would replay the draws already made.
  static const bool seeded = (std::srand(static_cast<unsigned>(std::time(nullptr))), true);
  (void)seeded;

  context->reuseValues = true;
  context->compareAnalysisKinds = true;
  context->recordOperations = false;
  context->symbolicText = false;
  context->curvatureClasses = false;
  context->recordingNodes.reset();
  context->countingMode = false;
  context->evalMode = kind::empty;
  context->formulaIndex = 0;
  context->operationCount = 0;

  context->scratchMaker = this;
  if (!context->scratchValue) {
    if (!scratchValue_) scratchValue_ = std::make_unique<Value>(context);
    context->scratchValue = scratchValue_.get();
  }
  refused_.setContext(context);
}

void CEvaluator::makeScratchPayloads() {
  if (scratchPayloadsMade_) return;
  scratchPayloadsMade_ = true;
  // The kernels' scratch results, of every payload class that exists; a
  // payload set in the context already is kept.
  auto make = [this](ValuePayload*& scratch, ValueKind k) {
    if (scratch) return;
    // A kind for which createPayload returns nothing leaves the context's pointer null. The list
    // owns what is made and the context holds a bare address, which stays good as the list grows
    // because only the owning pointers move.
    if (std::unique_ptr<ValuePayload> payload = createPayload(k, nullptr))
      scratch = scratchPayloads_.emplace_back(std::move(payload)).get();
  };
  make(context->scratchVector, kind::trialVector);
  make(context->scratchDimArray, kind::dimArray);
  make(context->scratchGradient, kind::gradient);
  make(context->scratchHessian, kind::hessian);
  make(context->scratchMixedHessian, kind::mixedHessian);
  make(context->scratchIntervalGradient, kind::intervalGradient);
  make(context->scratchIntervalHessian, kind::intervalHessian);
  make(context->scratchIntervalMixedHessian, kind::intervalMixedHessian);
  make(context->scratchAffine, kind::affineForm);
  make(context->scratchAffineAux, kind::affineForm);
  for (ValuePayload*& temp : context->gradientTemps) make(temp, kind::gradient);
  for (ValuePayload*& temp : context->intervalGradientTemps) make(temp, kind::intervalGradient);
}

// Takes back what the context borrowed, then drops the context's symbol table and workbook, so the
// context has to outlive the evaluator. Pointers are nulled before the payloads behind them are
// freed, and the worker stacks go before the symbol table, because their by-reference entries can
// point to Values of its Symbols.
CEvaluator::~CEvaluator() {
  if (context->scratchMaker == this) context->scratchMaker = nullptr;
  context->scratchVector = context->scratchDimArray = context->scratchGradient = nullptr;
  context->scratchHessian = context->scratchMixedHessian = nullptr;
  context->scratchIntervalGradient = context->scratchIntervalHessian = nullptr;
  context->scratchIntervalMixedHessian = context->scratchAffine = context->scratchAffineAux =
      nullptr;
  context->gradientTemps.fill(nullptr);
  context->intervalGradientTemps.fill(nullptr);
  scratchPayloads_.clear();
  if (scratchValue_ && context->scratchValue == scratchValue_.get())
    context->scratchValue = nullptr;
  scratchValue_.reset();
  context->argumentBuffers.reset();
  context->argumentBufferCount = 0;
  threadStacks.clear();
  context->symbolTable.reset();
  context->workbook.reset();
}

EvalStack* CEvaluator::stackFor(std::int32_t slot) {
  if (slot < 0) return &stack;
  return static_cast<std::size_t>(slot) < threadStacks.size() ? threadStacks[slot].get() : nullptr;
}

// Decodes one instruction and moves the cursor on: the caller's when position is given, else the
// segment's own. Symbol operands count from 1, so 0 or a number above count leaves the symbol
// unset, which execute reports as an invalid instruction.
CEvaluator::Instruction CEvaluator::fetch(CodeSegment& code, std::int32_t* position) {
  Instruction ins;
  ins.opcode = code.decode(ins.operand, &ins.jumpTarget, position);
  if (hasSymbolOperand(ins.opcode) && symbols && ins.operand >= 1 && ins.operand <= symbols->count)
    ins.symbol = symbols->ids[static_cast<std::size_t>(ins.operand)];
  return ins;
}

Value* CEvaluator::run(Symbol* formula, std::int32_t* depth) {
  const std::int32_t slot = context->threadIndex();
  EvalStack* s = stackFor(slot);
  if (!s) {  // a worker slot the evaluator was not built for
    context->setErrorForSymbol(kErrorInternal, nullptr, formula);
    return &stack.values[0];
  }
  CodeBlock* block = formula ? formula->definition.get() : nullptr;
  CodeSegment* code = block ? block->code.get() : nullptr;
  // Workers may run the same code at the same time, so each reads through a local cursor. A null
  // position selects the cursor stored in the segment, which is rewound below.
  std::int32_t privateCursor = 0;
  std::int32_t* position = slot >= 0 ? &privateCursor : nullptr;
  if (block) {
    if (slot < 0)
      block->runMarker = 0;
    else
      block->setSlotRunMarker(slot, 0);
    if (CallCounter* counter = block->callCounter()) counter->restart(slot);
  }
  if (code && !position) code->setCursor(0);
  const std::uint8_t nested = slot < 0 ? nestedRun : slotNestedRun[slot];
  // A nested run shares the stack with the run that started it, whose pending operands a reset
  // would discard.
  if (!nested) s->reset();

  std::int32_t arrayContext = 0;
  Instruction ins = code ? fetch(*code, position) : Instruction{OpEnd};
  // The first error recorded for this thread ends the run, and one recorded beforehand keeps it
  // from starting; either way the top of the stack is returned.
  while (ins.opcode != OpEnd && context->threadErrorCount() == 0) {
    step(*s, ins, arrayContext, slot, formula, CodeLoop::formula);
    if (code) ins = fetch(*code, position);
  }
  if (depth) *depth = s->highWater + 1;
  return s->pop();
}

void CEvaluator::step(EvalStack& s, const Instruction& ins, std::int32_t& arrayContext,
                      std::int32_t slot, Symbol* owner, CodeLoop loop) {
  switch (opcodeAction(loop, ins.opcode)) {
    case OpcodeAction::countArrayContext:
      ++arrayContext;
      break;
    case OpcodeAction::passOver:
      break;
    case OpcodeAction::invalid:
      context->setErrorForSymbol(kErrorInvalidInstruction, nullptr, owner);
      // The zero takes the place of the result the instruction did not produce, so that a later
      // pop finds a Value.
      s.pushNumber(0);
      break;
    case OpcodeAction::execute:
      execute(s, ins, arrayContext, slot, owner, loop);
      break;
  }
}

// Handles the opcodes that push straight from a Symbol, and brackets, first, and makes the result
// Value only for the others. Any opcode without a case of its own is taken for a binary operator,
// so a new one of another sort needs a case here.
void CEvaluator::execute(EvalStack& s, const Instruction& ins, std::int32_t& arrayContext,
                         std::int32_t slot, Symbol* owner, CodeLoop loop) {
  const std::uint8_t op = ins.opcode;
  if (hasSymbolOperand(op) && !ins.symbol) {  // an operand that names no Symbol
    context->setErrorForSymbol(kErrorInvalidInstruction, nullptr, owner);
    s.pushNumber(0);
    return;
  }
  switch (op) {
    case OpLiteral:
    case OpName:
    case OpNumber:
    case OpArray:
      pushSymbolValue(s, op, ins.symbol, slot, loop);
      return;
    case OpString:
      s.pushString(ins.symbol->name);
      return;
    case OpParen: {
      Value* result = nullptr;
      // When paren declines, nothing was popped and the operand stays on top as the result.
      if (paren(s, result)) s.push(*result);
      return;
    }
    default:
      break;
  }
  Value out(context);
  switch (op) {
    case OpCall: {
      const BuiltinCode code = callBuiltin(s, ins.symbol, arrayContext, out);
      // Only a formula marked as a FEEL formula keeps FEEL results as they
      // are; the code of function objects always converts them.
      const CodeBlock* block =
          loop == CodeLoop::formula && owner ? owner->definition.get() : nullptr;
      const bool feelFormula = block && block->feelFormula;
      if (code < 0 && !feelFormula && holdsFeelValue(out)) {
        Value converted(context);
        convertFeelResult(ins.symbol->name.c_str(), out, converted);
        s.push(converted);
        return;
      }
      break;
    }
    case OpRange:
      rangeOp(s, out);
      break;
    case OpPath:
      pathComponent(s, ins.symbol, out);
      break;
    case OpSpill:
      spill(s, out);
      break;
    case OpIntersect:
      intersect(s, out);
      break;
    case OpNegate:
      negate(s, arrayContext, out);
      break;
    case OpPercent:
      percent(s, arrayContext, out);
      break;
    case OpSubscript:
      subscript(s, ins.symbol, out);
      break;
    case OpSelect:
      select(s, ins.symbol, out);
      break;
    default: {  // the binary operators
      // A kernel's result is copied straight onto the stack, without the
      // location that a Value made here would not have either.
      const Value& result = binaryOp(s, op, arrayContext, out);
      // Comparing addresses tells whether binaryOp answered in out or in a Value held elsewhere;
      // only the latter is pushed here.
      if (&result != &out) {
        s.pushResult(result);
        return;
      }
      break;
    }
  }
  s.pushTaken(out);
}

bool CEvaluator::holdsFeelValue(const Value& v) {
  if (v.kind == kind::array && v.array) {
    // One FEEL element is enough for the whole array to count; an array without rows gives false.
    for (std::int32_t r = 0; r < v.array->rows; ++r)
      for (std::int32_t c = 0; c < v.array->columns; ++c)
        if (isFeelKind(v.array->at(r, c).kind)) return true;
    return false;
  }
  return isFeelKind(v.kind);
}

void CEvaluator::pushSymbolValue(EvalStack& s, std::uint8_t opcode, Symbol* symbol,
                                 std::int32_t slot, CodeLoop loop) {
  Value* v = &slotValue(*symbol, slot, *context);
  // The recursive loop always copies: the members it pushes change at every
  // call it carries out.
  if (loop == CodeLoop::recursive) {
    s.push(*v);
    return;
  }
  const bool feelType = v->declaredType && equalsFoldedAtoZ(v->declaredType->language, L"feel");
  // A FEEL Value is converted before the by-reference choice below, which could otherwise push it
  // unconverted. The declared type counts too, so a Value of another kind is converted when its
  // type's language is feel in any case of A to Z.
  if (isFeelKind(v->kind) || feelType) {
    Value converted(context);
    convertFeelResult(symbol->name.c_str(), *v, converted);
    s.push(converted);
    return;
  }
  // A plain name is pushed by reference: in a formula one without a model
  // binding (or with one of the reference class), in a function object's
  // code one without a code block of its own (a scope member or a cell)
  // whose copy is not made from its binding: a decision variable is copied,
  // which gives it its seed of the mode in a LET or LAMBDA as in the formula.
  const bool plainName =
      opcode == OpName &&
      (loop == CodeLoop::formula
           ? (!v->binding || v->binding->classCode == kReferenceBindingClass)
           : !symbol->definition && !v->copiesFromBinding());
  const bool byReference =
      opcode == OpArray || plainName ||
      (symbol->flags & (symbolflag::rangeReference | symbolflag::byReference));
  if (byReference)
    s.pushRef(v);
  else
    s.push(*v);
}

// Replaces the top operand by a copy of the Value it links to; an operand that links to none gives
// the ref error.
void CEvaluator::spill(EvalStack& s, Value& out) {
  Value* v = s.pop();
  if (!v->linked) {
    out.setError(errorvalue::ref);
    return;
  }
  out.assign(*v->linked);
  if (v->linked->location) {
    out.location = std::make_unique<CellLocation>();
    out.location->assign(*v->linked->location);
  }
}

// Brackets matter only while formulas are built as text; otherwise the method returns false
// without touching the stack. The popped Value is edited in place and handed back for execute to
// push.
bool CEvaluator::paren(EvalStack& s, Value*& result) {
  if (!context->symbolicText) return false;
  result = s.pop();
  if (result->kind == kind::gradient) {
    // The first character is the precedence tag; the bracketed text binds
    // tightest.
    const std::wstring& text = result->text;
    // The old tag is cut off and 0 put in its place: a text 3a+b becomes 0(a+b), and an empty text
    // becomes 0().
    result->text = L"0(" + (text.empty() ? std::wstring() : text.substr(1)) + L")";
  }
  return true;
}

// Gives the zero-based position of the first component with that name, ignoring the case of A to
// Z, or -1 when there is none.
std::int32_t CEvaluator::lookupTableColumn(const TypeDef& type, std::wstring_view columnName) {
  for (std::size_t i = 0; i < type.components.size(); ++i)
    if (equalsFoldedAtoZ(type.components[i]->name, columnName)) return static_cast<std::int32_t>(i);
  // A collection type without components has one implied column, item, at position 0.
  if (type.isCollection && type.components.empty() && equalsFoldedAtoZ(columnName, L"item"))
    return 0;
  return -1;
}

}  // namespace kelvo
