// The loops that run the code blocks of LET and LAMBDA objects: the
// code-block loop, and the recursive loop of recursive LAMBDA bodies with
// its call frames. Both run on top of what the calling thread's stack
// holds, and resolve names through the scopes of the function objects.
#include "kelvomod/formula/CEvaluator.h"

#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/CLmdObj.h"
#include "kelvomod/formula/CallDescriptor.h"
#include "kelvomod/formula/CallFrame.h"
#include "kelvomod/formula/DepthLimit.h"
#include "kelvomod/formula/JumpCondition.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/CodeSegment.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Opcode.h"
#include "kelvomod/runtime/Symbol.h"

#include <string>

namespace kelvo {
namespace {

// The 1-based position of the member in the scope, 0 when it is none.
std::int32_t memberPosition(const FunctionFrame& scope, const Symbol* member) {
  // Slot 0 of the member array is not read: positions start at 1, which leaves 0 free to mean
  // "none".
  for (std::int32_t i = 1; i <= scope.memberCount; ++i)
    if (scope.memberArray[static_cast<std::size_t>(i)] == member) return i;
  return 0;
}

// The member of the scope whose id is the operand, as its position; 0 when
// none.
std::int32_t memberWithId(const FunctionFrame& scope, std::int32_t id) {
  // Slots 1 to memberCount must hold non-null members here, since each one compared is
  // dereferenced for its id.
  for (std::int32_t i = 1; i <= scope.memberCount; ++i)
    if (scope.memberArray[static_cast<std::size_t>(i)]->id == id) return i;
  return 0;
}

}  // namespace

// Gives up a run before its first instruction. A missing stack is an internal error; with a stack
// present, the nesting limit was reached. The caller still gets a non-null #N/A, held in refused_,
// which blockResult reuses, so failure is told by the context's error and not by the pointer.
Value* CEvaluator::refuseRun(const EvalStack* stack, const Symbol* caller) {
  if (!stack)
    context->setErrorForSymbol(kErrorInternal, nullptr, caller);
  else
    context->setErrorForSymbol(kErrorRecursion, L"LAMBDA calls nested too deeply", caller);
  refused_.setError(errorvalue::na);
  return &refused_;
}

// Reads the next instruction through the plain fetch, then rebinds a name operand to the scope
// member with the same id. If no scope has that id, the symbol found by the plain fetch stands.
CEvaluator::Instruction CEvaluator::fetch(CodeSegment& code, std::int32_t* position,
                                          const FunctionFrame* scope, const Symbol* caller) {
  Instruction ins = fetch(code, position);
  if (ins.opcode != OpName && ins.opcode != OpSubscript && ins.opcode != OpSelect) return ins;
  // The search goes from the innermost scope outwards, so an inner member hides an outer one with
  // the same id.
  for (const FunctionFrame* frame = scope; frame; frame = frame->enclosing) {
    const std::int32_t hit = memberWithId(*frame, ins.operand);
    if (hit == 0) continue;
    ins.symbol = frame->memberArray[static_cast<std::size_t>(hit)];
    // A binding of a LET sees only the bindings before it.
    if (frame->kind == framekind::let) {
      // With the binding at position 2 running, a reference to position 1 passes, while 2 (itself)
      // and 3 are errors. A caller that is not a member of this LET gives 0 and is not checked.
      const std::int32_t running = memberPosition(*frame, caller);
      if (running > 0 && hit >= running)
        context->setErrorForSymbol(kErrorUninitializedLetArgument,
                                   (ins.symbol->name.str() + L" in " + frame->name).c_str(),
                                   caller);
    }
    return ins;
  }
  return ins;
}

Value* CEvaluator::evaluateCode(CodeBlock& block, Symbol* callerSymbol, FunctionFrame* scope) {
  return runCodeBlock(block, callerSymbol, nullptr, scope);
}

Value* CEvaluator::evaluateRecursiveCode(CodeBlock& block, Symbol* callerSymbol,
                                         FunctionFrame* scope) {
  return runRecursiveCodeBlock(block, callerSymbol, nullptr, scope);
}

// Takes the result of a run that began with base values on the stack. With base 3, a depth of 4
// yields the top value; a depth of 3 means the run left nothing, and popping would take a value of
// the outer run. The empty-stack error is recorded only if no other error is pending, so the first
// cause stays visible.
Value* CEvaluator::blockResult(EvalStack& s, std::int32_t base, const Symbol* caller,
                               std::int32_t* heightOut) {
  if (heightOut) *heightOut = s.highWater + 1;
  if (s.depth() > base) return s.pop();
  if (context->threadErrorCount() == 0)
    context->setErrorForSymbol(kErrorRuntimeStackEmpty, nullptr, caller);
  refused_.setError(errorvalue::na);
  return &refused_;
}

Value* CEvaluator::runCodeBlock(CodeBlock& block, Symbol* callerSymbol, std::int32_t* heightOut,
                                FunctionFrame* scope) {
  const std::int32_t slot = context->threadIndex();
  EvalStack* s = stackFor(slot);
  // Both loops count in nestedCodeRuns_, so runs that alternate between them share one limit.
  const DepthLimit nested(nestedCodeRuns_, kMaxNestedCodeRuns);
  if (!s || !nested.allowed()) return refuseRun(s, callerSymbol);
  const std::int32_t base = s->depth();
  std::int32_t position = 0;  // a read position of this run's own
  std::int32_t arrayContext = 0;
  Instruction ins =
      block.code ? fetch(*block.code, &position, scope, callerSymbol) : Instruction{OpEnd};
  // The error count is tested after the fetch, so an instruction whose name lookup failed is not
  // executed.
  while (ins.opcode != OpEnd && context->threadErrorCount() == 0) {
    step(*s, ins, arrayContext, slot, callerSymbol, CodeLoop::codeBlock);
    ins = fetch(*block.code, &position, scope, callerSymbol);
  }
  return blockResult(*s, base, callerSymbol, heightOut);
}

// Runs calls of recursive LAMBDAs without recursing in C++: a call pushes a frame and moves the
// position to the callee's body, and the end of that body pops the frame. Other calls go through
// step.
Value* CEvaluator::runRecursiveCodeBlock(CodeBlock& block, Symbol* callerSymbol,
                                         std::int32_t* heightOut, FunctionFrame* scope) {
  const std::int32_t slot = context->threadIndex();
  EvalStack* s = stackFor(slot);
  const DepthLimit nested(nestedCodeRuns_, kMaxNestedCodeRuns);
  if (!s || !nested.allowed()) return refuseRun(s, callerSymbol);
  const std::int32_t base = s->depth();
  RecursivePosition at{&block, scope, callerSymbol, 0};
  // Counts this run's frames only, as the stack may also hold frames of outer runs. Two calls deep
  // it is 2; two ends bring it to 0, and the third makes it -1 and leaves the loop.
  std::int32_t pending = 0;  // calls carried out by frames and not yet returned
  std::int32_t arrayContext = 0;
  for (;;) {
    CodeSegment* code = at.block->code.get();
    const Instruction ins =
        code ? fetch(*code, &at.position, at.scope, at.caller) : Instruction{OpEnd};
    if (ins.opcode == OpEnd || context->threadErrorCount() != 0) {
      // The end of a callee's body returns behind its call; a pending error
      // unwinds every frame of this run, putting every parameter back.
      if (--pending < 0) break;
      popCallFrame(*s, at);
      continue;
    }
    // Jumps and calls of recursive LAMBDAs move within this run; every
    // other instruction is taken as the other loops take it.
    if (ins.opcode == OpJumpIfFalse) {
      if (jumpIfFalseTaken(*s->pop(), *context, at.caller)) at.position = ins.jumpTarget;
    } else if (ins.opcode == OpJump) {
      if (ins.jumpTarget != kNoJumpTarget) at.position = ins.jumpTarget;
    } else if (CLmdObj* callee = ins.opcode == OpCall && ins.symbol
                                     ? recursiveLambdaCall(*ins.symbol)
                                     : nullptr) {
      // A refused call adds no frame and must not be counted, or the unwinding would pop a frame
      // too many.
      if (pushCallFrame(*s, *callee, *ins.symbol, pending, at)) ++pending;
    } else {
      step(*s, ins, arrayContext, slot, at.caller, CodeLoop::recursive);
    }
  }
  return blockResult(*s, base, callerSymbol, heightOut);
}

CLmdObj* CEvaluator::recursiveLambdaCall(const Symbol& descriptor) const {
  const std::optional<CallDescriptor> call = decodeCallDescriptor(descriptor.value.number);
  const CFunctionTable* table = context->functionTable.get();
  if (!call || call->code >= 0 || !table) return nullptr;
  // User functions have negative codes: -3 selects entry 3. Code 0 was turned away above, so entry
  // 0 is never chosen.
  const std::size_t index = static_cast<std::size_t>(-static_cast<std::int32_t>(call->code));
  if (index >= table->userIndex.size() || !table->userIndex[index]) return nullptr;
  CLmdObj* lambda = table->userIndex[index]->functionObject;
  return lambda && lambda->recursive ? lambda : nullptr;
}

// Enters the callee by moving the run's position into its body; true only if a frame was pushed.
// The checks come before any parameter is changed, so a refusal has nothing to restore.
bool CEvaluator::pushCallFrame(EvalStack& s, CLmdObj& callee, const Symbol& descriptor,
                               std::int32_t pending, RecursivePosition& at) {
  const std::optional<CallDescriptor> call = decodeCallDescriptor(descriptor.value.number);
  const std::int32_t argc = call ? call->argumentCount : 0;
  Value* args = s.topValues(argc);
  if (!args) return false;  // error 28 recorded
  const std::vector<Symbol*> members = callee.parameterMembers();
  const bool countMatches = argc == static_cast<std::int32_t>(members.size());
  if (!countMatches || pending >= kMaxPendingCalls || !callee.body) {
    if (!countMatches)
      context->setErrorForSymbol(kErrorLambdaArgumentCount, callee.name.c_str(), at.caller);
    else
      context->setErrorForSymbol(kErrorRecursion, callee.name.c_str(), at.caller);
    // The arguments give way to a single #N/A, the one value a call leaves.
    s.drop(argc);
    Value notAvailable(context);
    notAvailable.setError(errorvalue::na);
    s.push(notAvailable);
    return false;
  }

  auto frame = std::make_unique<CallFrame>();
  frame->functionIndex = -static_cast<std::int32_t>(call->code);
  // The fetch already moved the position past the call, so the caller resumes behind it.
  frame->returnPosition = at.position;
  frame->returnBlock = at.block;
  frame->returnScope = at.scope;
  frame->returnCaller = at.caller;
  const std::int32_t slot = context->threadIndex();
  // A callee's parameters are the same Symbols at every depth, so the old value is saved before it
  // is overwritten: when f(3) calls f(2), the 3 is set aside and comes back on return.
  for (std::int32_t i = 0; i < argc; ++i) {
    Value& parameter = slotValue(*members[static_cast<std::size_t>(i)], slot, *context);
    frame->savedValues.save(parameter);
    parameter.assign(args[i]);
  }
  s.drop(argc);
  s.callFrames.push_back(std::move(frame));
  s.callFrames.back()->depth = static_cast<std::uint32_t>(s.callFrames.size());

  at = RecursivePosition{callee.body.get(), callee.scope.get(), callee.resultSymbol, 0};
  return true;
}

// Returns to the caller's block, scope and position. The callee's result stays on the value stack,
// where the arguments stood.
void CEvaluator::popCallFrame(EvalStack& s, RecursivePosition& at) {
  if (s.callFrames.empty()) return;
  std::unique_ptr<CallFrame> frame = std::move(s.callFrames.back());
  s.callFrames.pop_back();
  frame->savedValues.restore();
  at = RecursivePosition{frame->returnBlock, frame->returnScope, frame->returnCaller,
                         frame->returnPosition};
}

}  // namespace kelvo
