#pragma once
// The FEEL runtime of a context: the operators over FEEL values and the
// type test. An operation that FEEL cannot give a value yields FEEL null;
// when the null comes from a failed operation rather than from a null
// operand, warning 343 (diagnostic type 19) is recorded.

#include "kelvomod/decision/feel/FeelExpression.h"
#include "kelvomod/decision/feel/FeelOperator.h"
#include "kelvomod/formula/EvalStack.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class Context;
class FunctionFrame;
class Symbol;
class SymbolTable;
class TypeDef;

// Diagnostic type of warning 343 "FEEL invalid operation converted to null".
inline constexpr std::int32_t kFeelInvalidOperationDiagnostic = 19;
// Scope names in messages hold at most this many characters.
inline constexpr std::size_t kFeelScopeNameLimit = 255;
// Formatted message details hold at most this many characters.
inline constexpr std::size_t kFeelDetailLimit = 8192;

// The scope name used in messages: the scope's name cut to
// kFeelScopeNameLimit characters, or "global" without a scope.
std::wstring feelScopeName(const FunctionFrame* scope);
// The text of the expression, empty without one.
const std::wstring& feelSourceText(const FeelExpression* expression);
// The parts joined into a message detail, cut to kFeelDetailLimit.
std::wstring feelDetail(std::initializer_list<std::wstring_view> parts);
// The detail of warning 343: "'op' in expression 'text' in 'scope' scope".
std::wstring feelInvalidOperationDetail(FeelOperator op, const FeelExpression* expression,
                                        const FunctionFrame* scope);

// The constant of an instruction: its symbol's number read as an int (0
// when it is not a number that fits).
std::int32_t feelInstructionConstant(const Symbol& instruction);
// A number truncated to an int; false when it is NaN, infinite or beyond
// 32 bits.
bool feelNumberToInt(double x, std::int32_t& out);

// Sets v to FEEL null (kind 39), releasing what it held.
void setFeelNull(Value& v);

class FeelRuntime {
 public:
  FeelRuntime(Context* context, SymbolTable* symbols);
  ~FeelRuntime();
  FeelRuntime(const FeelRuntime&) = delete;
  FeelRuntime& operator=(const FeelRuntime&) = delete;

  // --- Operators ----------------------------------------------------------
  // Pops right, then left, and writes left (op) right into result; lists
  // combine element by element except for 'in' and 'instance of'.
  void binaryOp(EvalStack& stack, FeelOperator op, const FeelExpression* expression,
                const FunctionFrame* scope, Value& result);
  // One scalar pair. The operands are never changed: a text facing a
  // temporal value is converted in a copy.
  void applyOperator(FeelOperator op, const Value& left, const Value& right,
                     const FeelExpression* expression, const FunctionFrame* scope, Value& result);
  // The shape of an element-wise result over count operands (an operand
  // whose mask entry is 0 is skipped; no mask: all count).
  static void broadcastShape(std::int32_t count, const Value* const* values, std::int32_t& rows,
                             std::int32_t& columns, const std::uint8_t* mask = nullptr);
  // Unary minus and 'not' of the popped value.
  void negate(EvalStack& stack, Value& result);
  void logicalNot(EvalStack& stack, Value& result);
  // Pops high, then low; intervalType 0 to 3 (1 and 3 close the start, 2
  // and 3 the end).
  void makeRange(EvalStack& stack, std::int32_t intervalType, Value& result);
  // The popped text as a date, time, dateTime or duration; null otherwise.
  void temporalLiteral(EvalStack& stack, Value& result);

  // --- Running code -------------------------------------------------------
  // Checks the code, then runs it from its first instruction and returns
  // the Value left on top of the stack: a stack slot valid until the next
  // push into it (callers copy it at once). An error Value is released
  // first; code that fails the check records error 34 and gives an empty
  // Value. peakDepth, when given, receives the stack's peak depth.
  Value* run(const FeelExpression& expression, const FunctionFrame* scope,
             std::int32_t* peakDepth = nullptr);
  // Runs from the read position up to the next end instruction (or a
  // pending error) and copies the value then on top into result.
  void runBody(EvalStack& stack, std::int32_t& position, const FeelExpression& expression,
               const FunctionFrame* scope, Value& result);
  // Whether every instruction reachable from the start is well formed:
  // opcodes 1 to 41, symbols that exist, jumps and loop bodies inside the
  // segment, at most 256 call arguments. Records error 34 otherwise.
  bool checkCode(const FeelExpression& expression, const FunctionFrame* scope);
  // The symbol an instruction names: for the opcodes 1, 3, 14 and 15 first
  // among the members of the scope and of its enclosing scope, else the
  // symbol table's symbol of that id.
  Symbol* resolveSymbol(std::int32_t opcode, std::int32_t id, const FunctionFrame* scope) const;

  // --- Instructions -------------------------------------------------------
  void callBuiltin(EvalStack& stack, const Symbol& instruction, const FeelExpression& expression,
                   const FunctionFrame* scope, Value& result);
  void makeList(EvalStack& stack, const Symbol& instruction, Value& result);
  void indexList(EvalStack& stack, Symbol& list, Value& result);
  void filterList(EvalStack& stack, Symbol& list, Value& result);
  void pathProperty(EvalStack& stack, const FeelExpression& expression, const FunctionFrame* scope,
                    Value& result);
  // Pops the condition: true goes on, false moves position to the target,
  // anything else records error 19.
  void checkIfCondition(EvalStack& stack, std::int32_t target, std::int32_t& position,
                        const FeelExpression& expression);

  // --- Iteration ----------------------------------------------------------
  // 'for' (instruction 37) and 'some'/'every' (40, 41): pop the index
  // operands, run the body at the instruction's body offset once per
  // iteration, and leave position after the body.
  void evalFor(EvalStack& stack, std::int32_t& position, const FeelExpression& expression,
               const FunctionFrame* scope, const Symbol& instruction, Value& result);
  void evalSomeEvery(EvalStack& stack, std::int32_t& position, const FeelExpression& expression,
                     const FunctionFrame* scope, const Symbol& instruction, bool isSome,
                     Value& result);
  // Writes iteration r's result into 'partial' (total rows); false when it
  // does not fit the width of the earlier results.
  static bool storePartial(std::int32_t r, std::int32_t total, Value& partial, const Value& x);
  // The iteration results as one list (nulls dropped), or as a matrix of
  // secondCount columns; false when their shapes do not fit together.
  static bool assembleList(const std::deque<Value>& results, Value& result);
  static bool assembleMatrix(const std::deque<Value>& results, Value& result,
                             std::int32_t secondCount);

  // --- Types --------------------------------------------------------------
  // value instance of typeName: result is the boolean. False (and result
  // false) only when typeName is not a text.
  bool instanceOf(const Value& value, const Value& typeName, Value& result) const;

  Context* context() const { return context_; }
  SymbolTable* symbols() const { return symbols_; }

  // --- Thread slots -------------------------------------------------------
  // The stack and the iteration counter of the calling thread: the
  // embedded ones without worker slots, else its slot's.
  EvalStack& threadStack();
  std::int32_t& threadIterationCounter();
  // Frees the per-thread stacks and counters; the object stays.
  void releaseThreadState();

  EvalStack stack;
  Value noResult;                     // what a run of rejected code gives; stays empty
  std::int32_t iterationCounter = 0;  // iteration of the innermost running 'for'
  // One stack and one counter per worker slot of the Context, made with the
  // runtime when the Context has worker slots.
  std::vector<std::unique_ptr<EvalStack>> threadStacks;
  std::vector<std::int32_t> threadIterationCounters;

 private:
  // The instruction loop: runs until an end instruction or a pending error.
  void execute(EvalStack& stack, std::int32_t& position, const FeelExpression& expression,
               const FunctionFrame* scope);
  // One instruction other than end and jump; false for an unknown opcode.
  bool executeOne(EvalStack& stack, std::int32_t opcode, Symbol* operand, std::int32_t target,
                  std::int32_t& position, const FeelExpression& expression,
                  const FunctionFrame* scope, Value& scratch);

  Context* context_;
  SymbolTable* symbols_;
};

// FEEL equality of the list built-ins: same FEEL kind (34 to 39) compares
// numbers (two nulls equal); exactly one FEEL kind is false; otherwise the
// general equality. The outcome goes to result.
void feelEquals(const Value& a, const Value& b, Value& result);

}  // namespace kelvo
