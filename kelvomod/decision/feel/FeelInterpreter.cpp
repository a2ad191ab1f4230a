// The FEEL instruction loop: checking code, running it, and the dispatch of
// each instruction.
#include "kelvomod/decision/feel/FeelOpcode.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"

#include <vector>

namespace kelvo {

namespace {

// The jump target of a decoded jump, as a position; -1 when none.
std::int32_t jumpPosition(const CodeSegment& code, const std::uint8_t* address) {
  return address ? static_cast<std::int32_t>(address - code.begin()) : -1;
}

// Operands of these instructions may be members of a function frame. Other opcodes take their ids
// straight to the symbol table.
bool resolvedBySymbol(std::int32_t opcode) {
  return opcode == feelcode::pushSymbol || opcode == feelcode::pushString ||
         opcode == feelcode::index || opcode == feelcode::filter;
}

// The frame's member with the id, null when none.
Symbol* memberWithId(const FunctionFrame* frame, std::int32_t id) {
  if (!frame) return nullptr;
  for (const auto& member : frame->members)
    if (member->id == id) return member.get();
  return nullptr;
}

}  // namespace

Symbol* FeelRuntime::resolveSymbol(std::int32_t opcode, std::int32_t id,
                                   const FunctionFrame* scope) const {
  // Looks in the frame and then in the one enclosing it, no further out. With the same id in both,
  // the inner member wins. A null scope passes through to the symbol table.
  if (resolvedBySymbol(opcode))
    for (const FunctionFrame* frame :
         {scope, scope ? static_cast<const FunctionFrame*>(scope->enclosing) : nullptr})
      if (Symbol* member = memberWithId(frame, id)) return member;
  // Ids start at 1, so 0 and negative ids give null, as do ids past the table's end.
  if (!symbols_ || id < 1 || id >= static_cast<std::int32_t>(symbols_->ids.size())) return nullptr;
  return symbols_->ids[static_cast<std::size_t>(id)];
}

// Walks the reachable instructions without running them, so that execute may trust jump targets,
// operands and loop bodies. The pending list holds positions still to be visited: it starts with 0
// and gains jump targets and loop bodies. The first thing found wrong records one error and
// returns false.
bool FeelRuntime::checkCode(const FeelExpression& expression, const FunctionFrame* scope) {
  CodeSegment* code = expression.code.get();
  const auto reject = [&] {
    context_->setError(kErrorInvalidInstruction,
                       feelDetail({L"expression '", expression.sourceText, L"' in '",
                                   feelScopeName(scope), L"' scope"})
                           .c_str());
    return false;
  };
  if (!code) return reject();
  const std::int32_t size = code->capacity();
  // One mark for each byte, set where an instruction starts, so code reached by two paths is
  // checked once and the walk ends.
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(size), 0);
  std::vector<std::int32_t> pending{0};
  while (!pending.empty()) {
    std::int32_t position = pending.back();
    pending.pop_back();
    while (true) {
      if (position < 0 || position >= size) return reject();
      if (seen[static_cast<std::size_t>(position)]) break;
      seen[static_cast<std::size_t>(position)] = 1;
      // Reading the instruction moves position on, so its own start is kept for the forward tests
      // below.
      const std::int32_t start = position;
      std::int32_t id = 0;
      const std::uint8_t* address = nullptr;
      const std::int32_t opcode = code->readInstruction(id, &address, &position);
      // 'instance of' (44) is the one operator whose code lies beyond the others.
      if ((opcode < 1 || opcode > feelcode::last) && !isFeelBinaryOperator(opcode)) return reject();
      if (opcode == feelcode::end) break;
      if (feelOpcodeHasJump(opcode)) {
        const std::int32_t target = jumpPosition(*code, address);
        // A missing target is -1 and fails here as well. Forward jumps cannot form a loop, so
        // repetition comes only from the loop instructions. For example, a jump at 40 to 12 is
        // refused.
        if (target <= start) return reject();  // jumps lead forward only
        pending.push_back(target);
        // Nothing falls through an unconditional jump. Other jumps may also continue with the next
        // instruction, so there both ways are checked.
        if (opcode == feelcode::jump) break;
      }
      if (!feelOpcodeHasSymbol(opcode)) continue;
      const Symbol* operand = resolveSymbol(opcode, id, scope);
      if (!operand) return reject();
      const std::int32_t constant = feelInstructionConstant(*operand);
      // The upper 16 bits of a call's constant hold the argument count: 0x00030007 means 3
      // arguments. The count is bounded here, before anything runs.
      if (opcode == feelcode::callBuiltin &&
          static_cast<std::uint32_t>(constant) >> 16 > kFeelMaxCallArguments)
        return reject();
      if (opcode == feelcode::forLoop || opcode == feelcode::someLoop ||
          opcode == feelcode::everyLoop) {
        // A loop's constant holds the body's offset in its upper half and the number of index
        // variables in its lower half: 0x00500002 is a body at 80 with two indexes. The shift is
        // done unsigned, so offsets from 32768 up do not turn negative.
        const auto body = static_cast<std::int32_t>(static_cast<std::uint32_t>(constant) >> 16);
        if (body <= start) return reject();  // a body follows its loop
        pending.push_back(body);
      }
    }
  }
  return true;
}

// Checks the expression, executes it from position 0 and pops its value. The returned Value
// belongs to the thread's stack or is noResult, so the caller must copy what it wants to keep.
// When the check fails, peakDepth is left untouched.
Value* FeelRuntime::run(const FeelExpression& expression, const FunctionFrame* scope,
                        std::int32_t* peakDepth) {
  // Emptied first, so that a failed check does not hand out an earlier value.
  noResult.release();
  if (!checkCode(expression, scope)) return &noResult;
  EvalStack& s = threadStack();
  std::int32_t position = 0;
  execute(s, position, expression, scope);
  if (peakDepth) *peakDepth = s.highWater + 1;
  Value* top = s.pop();
  // An error value does not leave the runtime; the caller gets an emptied Value in its place.
  if (top->kind == kind::error) top->release();
  return top;
}

// Runs one pass of a loop body from position, which the loop must set before each pass. The code
// is not checked again, because checkCode has followed the loop's body offset. The value is copied
// out, since the next pass reuses the stack entry.
void FeelRuntime::runBody(EvalStack& s, std::int32_t& position, const FeelExpression& expression,
                          const FunctionFrame* scope, Value& result) {
  execute(s, position, expression, scope);
  Value* top = s.pop();
  if (top->kind == kind::error) top->release();
  result.assign(*top);
}

void FeelRuntime::execute(EvalStack& s, std::int32_t& position, const FeelExpression& expression,
                          const FunctionFrame* scope) {
  CodeSegment& code = *expression.code;
  // Each execute call has its own scratch, so a loop body run from within evalFor cannot overwrite
  // the result that the outer instruction is building.
  Value scratch(context_);
  // Handlers report failure by recording an error on the context. This test then stops the code
  // before its next instruction.
  while (context_->threadErrorCount() == 0) {
    std::int32_t id = 0;
    const std::uint8_t* address = nullptr;
    const std::int32_t opcode = code.readInstruction(id, &address, &position);
    // The end instruction closes an expression and also a loop body, so a nested execute returns
    // to its loop here.
    if (opcode == feelcode::end || opcode == 0) return;
    const std::int32_t target = jumpPosition(code, address);
    if (opcode == feelcode::jump) {
      if (target >= 0) position = target;
      continue;
    }
    Symbol* operand = feelOpcodeHasSymbol(opcode) ? resolveSymbol(opcode, id, scope) : nullptr;
    if (feelOpcodeHasSymbol(opcode) && !operand) return;  // checked code never gets here
    if (!executeOne(s, opcode, operand, target, position, expression, scope, scratch)) {
      context_->setError(kErrorInvalidInstruction,
                         feelDetail({L"expression '", expression.sourceText, L"' in '",
                                     feelScopeName(scope), L"' scope"})
                             .c_str());
      // Leaves a value on the stack for the pop that the caller makes after execute.
      s.pushNumber(0);
    }
  }
}

// Carries out one instruction; false means that the opcode is unknown. Cases that return directly
// have pushed their value themselves or, like jumpUnlessTrue, push none. Cases that break have
// left their value in scratch, which is pushed and released after the switch.
bool FeelRuntime::executeOne(EvalStack& s, std::int32_t opcode, Symbol* operand,
                             std::int32_t target, std::int32_t& position,
                             const FeelExpression& expression, const FunctionFrame* scope,
                             Value& scratch) {
  switch (opcode) {
    case feelcode::pushSymbol: {
      Value& value = slotValue(*operand, context_->threadIndex(), *context_);
      // A symbol with a definition is pushed as a value, any other as a reference to its slot. The
      // loop instructions depend on the reference: they pop the index variable and assign to it.
      if (operand->definition)
        s.push(value);
      else
        s.pushRef(&value);
      return true;
    }
    case feelcode::pushGlobal:
    case feelcode::pushGlobalCopy:
      s.push(slotValue(*operand, context_->threadIndex(), *context_));
      return true;
    case feelcode::pushString:
      s.pushString(operand->name);
      return true;
    case feelcode::noOperation:
      return true;
    case feelcode::jumpUnlessTrue:
      checkIfCondition(s, target, position, expression);
      return true;
    case feelcode::callBuiltin:
      callBuiltin(s, *operand, expression, scope, scratch);
      break;
    case feelcode::makeList:
      makeList(s, *operand, scratch);
      break;
    case feelcode::makeRange:
      makeRange(s, feelInstructionConstant(*operand), scratch);
      break;
    case feelcode::index:
      indexList(s, *operand, scratch);
      break;
    case feelcode::filter:
      filterList(s, *operand, scratch);
      break;
    case feelcode::path:
      pathProperty(s, expression, scope, scratch);
      break;
    case feelcode::negate:
      negate(s, scratch);
      break;
    case feelcode::logicalNot:
      logicalNot(s, scratch);
      break;
    case feelcode::temporalLiteral:
      temporalLiteral(s, scratch);
      break;
    case feelcode::forLoop:
      evalFor(s, position, expression, scope, *operand, scratch);
      break;
    case feelcode::someLoop:
    // Both loops share one routine; the flag tells 'some' from 'every'.
    case feelcode::everyLoop:
      evalSomeEvery(s, position, expression, scope, *operand, opcode == feelcode::someLoop,
                    scratch);
      break;
    default:
      if (!isFeelBinaryOperator(opcode)) return false;
      binaryOp(s, opcode, &expression, scope, scratch);
      break;
  }
  s.push(scratch);
  scratch.release();
  return true;
}

void FeelRuntime::checkIfCondition(EvalStack& s, std::int32_t target, std::int32_t& position,
                                   const FeelExpression& expression) {
  // The condition leaves the stack in either case, so both branches start at the same depth.
  const Value& condition = *s.pop();
  // Numbers are not taken as conditions: an integer 1 records a type mismatch, just as a null
  // does.
  if (condition.kind != kind::boolean) {
    context_->setError(
        kErrorTypeMismatch,
        feelDetail({L"IF condition must be boolean in expression '", expression.sourceText, L"'"})
            .c_str());
    return;
  }
  // Only false jumps. For true, position stays on the next instruction, which starts the branch
  // that follows the test.
  if (condition.number == 0 && target >= 0) position = target;
}

}  // namespace kelvo
