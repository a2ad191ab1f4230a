#pragma once
// The stack evaluator: runs the compiled code of a formula on a stack of
// Values and returns the formula's result. One evaluator serves a model
// run; building it sets the context up for evaluation (options and scratch
// results), destroying it takes that down again.
//
// The instruction handlers are shared with the loops of LET and LAMBDA
// objects: built-in calls with array lifting, the binary operators with
// array broadcasting, the unary operators, ranges, spills and implicit
// intersection. Arrays meet by the shape rule of ArrayShape in dynamic-array
// evaluation (calculation version 16 and above, dynamic-array formulas,
// array-context calls, or arrays without a location); otherwise (legacy
// evaluation) an array with a location is first intersected with the
// current cell.

#include "kelvomod/formula/BuiltinCode.h"
#include "kelvomod/formula/EvalStack.h"
#include "kelvomod/formula/LoopOpcodes.h"
#include "kelvomod/runtime/ContextAttachments.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace kelvo {

class CAssign;
class CFormulaLoop;
class CFunctionTable;
class CIfStatement;
class CJCodeObj;
class TableIndex;
class CLmdObj;
class CWhileStatement;
class StatementList;
class CodeBlock;
struct ColumnPart;
class CodeSegment;
class Context;
class FunctionFrame;
class Symbol;
class SymbolTable;
class TypeDef;
class ValuePayload;

class CEvaluator final : public ScratchPayloadMaker {
 public:
  // The calculation version of a context without a workbook link.
  static constexpr double kDynamicArrayVersion = 16.0;

  // Builds the stacks and sets the context up for evaluation: reuseValues
  // and compareAnalysisKinds on, recordOperations, symbolicText,
  // curvatureClasses and countingMode off, no recording nodes, evalMode,
  // formulaIndex and operationCount 0, the evaluator as the maker of the
  // scratch payloads, and the scratch Value when there is none. Seeds the C
  // library's random generator with the current time in seconds.
  explicit CEvaluator(Context* context);
  // Frees what the evaluator set up in the context (scratch payloads, the
  // scratch Value it made, the argument buffers), then the context's symbol
  // table and workbook link.
  ~CEvaluator();
  CEvaluator(const CEvaluator&) = delete;
  // Brings the evaluator back to the state of a new evaluator of its
  // context, keeping its stack's storage: for a context made anew in the
  // same place (see FormulaEvaluation).
  void reset();
  CEvaluator& operator=(const CEvaluator&) = delete;

  // Makes the kernels' scratch payloads in the context, of every payload
  // class that exists, unless they are made already; a payload the context
  // holds already is kept. The context asks for them on their first use.
  void makeScratchPayloads() override;

  // Runs the formula's code and returns the result: a Value of the stack or
  // of a Symbol, which the caller copies before the next run. depth, when
  // given, receives the greatest number of Values the run held at once. The
  // first error recorded on the calling thread ends the run.
  Value* run(Symbol* formula, std::int32_t* depth = nullptr);

  // One decoded instruction with its operand resolved to a Symbol (null for
  // an operand that names none).
  struct Instruction {
    std::uint8_t opcode = 0;
    std::int32_t operand = 0;
    Symbol* symbol = nullptr;
    std::int32_t jumpTarget = -1;  // the target position of a jump
  };
  // Decodes the instruction at the read position (the segment's own cursor
  // when position is null) and moves the position past it.
  Instruction fetch(CodeSegment& code, std::int32_t* position);
  // The same inside the scopes of function objects: the operand of a name,
  // subscript or selection is first looked for among the members of scope
  // and its enclosing scopes. A LET member used by the code of a binding of
  // the same LET that does not come before it records error 101 (the member
  // has no value yet); caller is the member whose code runs.
  Instruction fetch(CodeSegment& code, std::int32_t* position, const FunctionFrame* scope,
                    const Symbol* caller);

  // --- Code blocks of LET and LAMBDA objects ------------------------------
  // How deeply code blocks may run inside each other (LAMBDAs that call
  // each other by name), and how many calls the recursive loop may have
  // pending; beyond either, error 98 ends the run.
  static constexpr std::int32_t kMaxNestedCodeRuns = 200;
  static constexpr std::int32_t kMaxPendingCalls = 100000;

  // Runs a function object's block in its scope on top of the stack's
  // contents and returns its result, for the caller to copy before the next
  // run; callerSymbol is the member the result is for. evaluateCode runs the
  // code-block loop, evaluateRecursiveCode the recursive loop of a recursive
  // LAMBDA's body.
  Value* evaluateCode(CodeBlock& block, Symbol* callerSymbol, FunctionFrame* scope);
  Value* evaluateRecursiveCode(CodeBlock& block, Symbol* callerSymbol, FunctionFrame* scope);
  // The loops themselves; heightOut, when given, receives the stack's high
  // water mark plus one. The recursive loop carries out calls of recursive
  // LAMBDAs with call frames: the arguments go into the callee's parameter
  // members (their previous values kept in the frame) and the loop goes on
  // in the callee's body; the end of that body puts the parameters back and
  // returns behind the call.
  Value* runCodeBlock(CodeBlock& block, Symbol* callerSymbol, std::int32_t* heightOut,
                      FunctionFrame* scope);
  Value* runRecursiveCodeBlock(CodeBlock& block, Symbol* callerSymbol, std::int32_t* heightOut,
                               FunctionFrame* scope);
  // The recursive LAMBDA that a call descriptor calls, or null.
  CLmdObj* recursiveLambdaCall(const Symbol& descriptor) const;

  // --- Instruction handlers (each writes its result into out) -----------
  // OpCall: the call that the descriptor Symbol names, over the top argc
  // Values (the first argument deepest), lifted over array arguments where
  // the function asks for it. Returns the function code.
  BuiltinCode callBuiltin(EvalStack& stack, Symbol* descriptor, std::int32_t& arrayContext,
                          Value& out);
  // The operators '^' to FEEL 'in' (opcodes 18 to 30) over the top two Values,
  // broadcast over array operands. Returns out, or the kernel's own result
  // Value, which the caller copies before the next operation.
  const Value& binaryOp(EvalStack& stack, std::uint8_t opcode, std::int32_t arrayContext,
                        Value& out);
  // One operator on two non-array operands; returns out or the kernel's
  // result as binaryOp does.
  const Value& applyOperator(std::uint8_t opcode, Value& left, Value& right, Value& out);
  // Unary minus and postfix percent of the top Value, element by element.
  void negate(EvalStack& stack, std::int32_t arrayContext, Value& out);
  void percent(EvalStack& stack, std::int32_t arrayContext, Value& out);
  // Prefix '@': the element of an array that the current cell selects.
  void intersect(EvalStack& stack, Value& out);
  // The range operator ':' over the top two Values.
  void rangeOp(EvalStack& stack, Value& out);
  // The closing parenthesis: acts only in symbolic-text mode, where it pops
  // the Value and rewrites a derivative text; true when result is to be
  // pushed.
  bool paren(EvalStack& stack, Value*& result);

  // --- Handlers of component paths, subscripts and selections ------------
  void pathComponent(EvalStack& stack, Symbol* symbol, Value& out);  // OpPath
  // The errors of these handlers name the indexed Symbol and are located at
  // the formula running the subscript (the indexed Symbol without one).
  void subscriptError(ErrorCode code, const Symbol& indexed);
  void subscript(EvalStack& stack, Symbol* symbol, Value& out);      // OpSubscript
  void select(EvalStack& stack, Symbol* symbol, Value& out);         // OpSelect
  // A subscript of a Symbol whose declared type is a collection: one row
  // by its 1-based number (negative counts from the end; 0 or beyond the
  // rows records error 210).
  void subscriptCollection(EvalStack& stack, Symbol& symbol, Value& out);
  // A subscript of a table with a key index: by its row and column key
  // maps (subscriptByKeys); error 160 for a table without either map or
  // dimensions.
  void lookupKeyedTable(EvalStack& stack, Symbol& symbol, Value& out);
  // Row and column keys (the column key on top when the table has a column
  // map) looked up in the maps; a missing or unknown key means the whole
  // row or column. Without a row map an integer key is the 1-based row.
  // A position beyond the table records error 153.
  void subscriptByKeys(EvalStack& stack, Symbol& symbol, Value& out);
  // A subscript of a table keyed by dimensions: one key per dimension (the
  // last dimension's on top) names its element. With every dimension named
  // the output is the table's value there; the dimensions that no key names
  // give a column of the values of all their combinations (the last
  // dimension fastest). A combination without a value gives the integer 0.
  void lookupByDimensions(EvalStack& stack, Symbol& symbol, const TableIndex& index, Value& out);

  // The FEEL result conversion of function objects: temporal values become
  // their ISO texts. False after recording an error.
  bool convertFeelResult(const wchar_t* symbolText, const Value& input, Value& output);

  // The 0-based column of a table type whose component is named
  // columnName (ignoring case); 0 for "item" on a collection type without
  // components, the single column of a plain list; -1 otherwise.
  static std::int32_t lookupTableColumn(const TypeDef& type, std::wstring_view columnName);

  // Brings element (row, column), 0-based, of an array argument of a
  // built-in call in formula up to date before the call reads it: the
  // argument's range is found among formula's dependencies and the cell
  // Symbol at that element among the range's cells; a cell not yet
  // computed in this pass is computed now (its formula runs on top of the
  // running stack, formula is the current Symbol again afterwards), marked
  // computed, and its value copied into the element, computed then being
  // cleared. True, with nothing done, for an argument without location;
  // false, with error 77 recorded at the argument's range, when the range is
  // not among formula's dependencies.
  bool evalArrayArg(Symbol* formula, Value& array, std::int32_t row, std::int32_t column,
                    bool& computed);

  // --- Symbol evaluation and result storage -------------------------------
  // How deeply precedents may be walked inside one another; beyond, error
  // 98 ends the run.
  static constexpr std::int32_t kMaxPrecedentDepth = 10000;
  // How often a Symbol whose value holds #DYN! runs in one evaluation: a
  // range built at run time is read from the run after the one that built
  // it, and a runaway (a range drawn anew in every run) stops here.
  static constexpr std::int32_t kMostRunsForRangesBuilt = 64;
  // Brings a Symbol up to date: its precedents first, depth first, each at
  // most once per pass (its changed mark), then its own value. A precedent
  // still being evaluated closes a circle: error 23 located at it (with
  // descend set, or in a run that does not calculate iteratively). A
  // value holding #DYN! is evaluated once more, and again while each run
  // adds a precedent (a range built at run time). countOperations
  // is accepted for the loop statements; depth, when given, is raised to
  // the deepest stack use. True when no error is pending afterwards.
  bool evaluateSymbol(Symbol* symbol, bool descend, bool countOperations,
                      std::int32_t* depth = nullptr);
  // Runs a Symbol's code (when it must: forced, a precedent changed, or not
  // yet computed in this pass) and stores the result into it; a Symbol
  // without code is only marked changed. Returns the stored value, or null
  // when nothing ran.
  Value* computeSymbol(Symbol* symbol, std::int32_t* depth, bool force);
  // The Symbol brought up to date as the driver's caller Symbol (first:
  // a new pass, the pass marks reset); number receives its value as a
  // number (NaN for a value that is none). True without error. Memory
  // that runs out is error 2 at the formula being computed.
  bool evaluateNumber(Symbol* symbol, bool first, double& number);
  // The run driver's entry: evaluateNumber, then, for a circular Symbol of
  // a run that calculates iteratively (iterationInForce), evaluated again
  // until two values differ by less than the maximum change. Error 45 at
  // the Symbol when a relative change grows or the maximum of
  // iterations is passed; error 1 when a stop is requested (StopRequest.h)
  // while it iterates.
  bool evaluateIterative(Symbol* symbol, bool first, double& number);
  // A Symbol without code of its own takes the values of the precedents
  // that cover its cells, in list order (spilled arrays by their spill);
  // a dynamic-array precedent that starts inside it lends it its spill.
  // An array whose elements all came out plain numbers is then held
  // packed. Marked changed; false after an error.
  bool assembleFromPrecedents(Symbol& symbol);
  // A range or block of a column's cells (ColumnCells.h): a block brings
  // its part of the column's numbers up to date; a range becomes a view of
  // them when each of its cells holds a number, else (and in a worker
  // thread's slot) it takes its cells' values one by one.
  bool assembleColumnPart(Symbol& symbol, ColumnPart& part);
  // The part of precedent p that meets symbol's cells, when p changed in
  // this pass or is volatile: one cell of p into symbol's array, p's
  // element at symbol's one cell (#N/A outside p), or cell by cell; a
  // keyed table gives the element of its current row.
  bool copyPrecedentRange(Symbol& symbol, Symbol& p);
  // A what-if data table: for every element (i, j), the input cells take
  // the header values of row i and column j, the formula cell that the
  // table reads is evaluated, and its value becomes the element. The
  // inputs' values and definitions are restored afterwards; the rest of the
  // run evaluates without reusing values. False after an error.
  bool runDataTable(Symbol& table);
  // Cell by cell over the intersection of the two locations, #N/A where the
  // source array has no element.
  void copyRangeIntersection(Value& target, const Value& source);
  // The same from p's spilled array; false when p has none.
  bool copySpillIntoRange(Symbol& symbol, Symbol& p);
  // A result stored into a target with a declared type: a result with a
  // declared type must carry the target's; one without must pass the
  // type's check. False (nothing stored) otherwise.
  static bool assignTyped(Value& target, const Value& result);

  // --- Statements and loops ----------------------------------------------
  // How often one While(...) may run its body; one pass more records error
  // 187 "While(...)" and ends the run.
  static constexpr std::int32_t kMaxWhilePasses = 100000;
  // How deeply statements may run inside each other through the inputs
  // their assignments need; beyond, error 98 ends the run.
  static constexpr std::int32_t kMaxNestedStatementRuns = 200;
  // Runs the body of a loop or compound statement once: the list reset,
  // run, and the statement marked done. False after an error.
  bool executeStatementBlock(CJCodeObj& node, bool countOperations, std::int32_t* depth);
  // Runs the members of a list in order, each by its kind; an unknown kind
  // records error 187 at its line. False at the first failure.
  bool executeStatementList(StatementList& list, bool countOperations, std::int32_t* depth);
  // The inputs of the target first, then its value (the assignment's fixed
  // value, its own formula, or the target's formula), stored at the
  // element the assignment addresses; error 143 when there is no value or
  // the target refuses it.
  bool executeAssignment(CAssign& node, bool countOperations, std::int32_t* depth);
  // The then-list when the condition holds, else the else-list; a
  // condition that is no number (trial vectors, texts, errors, arrays)
  // records error 187 "If(...)".
  bool executeIf(CIfStatement& node, bool countOperations, std::int32_t* depth);
  // The body while the condition holds, at most kMaxWhilePasses times; a
  // condition that is no number records error 187 "While(...)".
  bool executeWhile(CWhileStatement& node, bool countOperations, std::int32_t* depth);
  // A Loop(...): the body once per index combination; a failing body
  // records error 187 "Loop(...)".
  bool executeLoop(CFormulaLoop& node, bool countOperations, std::int32_t* depth);
  // Computes a symbol whose formula sits in an aggregation or for loop once
  // per index combination (at least once) and folds the values: sum and ave
  // from the integer 0 (ave divided by the passes), prod from 1, min and max
  // from +/- infinity. A value holding #DYN! records error 39.
  bool runAggregationLoop(Symbol& symbol, bool countOperations, std::int32_t* depth);
  // Runs an assignment's own formula for its target and returns the
  // result, for the caller to copy before the next run; null after an
  // error, or for a target of an aggregation or for loop (error 143 when the
  // block has no code).
  // During a dependency analysis each run is counted (process-wide), and
  // an array met clears the fixed-structure flag of the current formula.
  Value* runStatementCode(CodeBlock& block, Symbol& symbol, std::int32_t* depth);
  // The number of statement right-hand sides run during dependency
  // analyses, over the whole process.
  static std::int64_t statementEvaluationCount();
  // Brings the precedents of symbol up to date that have inputs or code of
  // their own, are not yet computed in this pass and are governed by no
  // statement.
  void evaluatePendingInputs(Symbol& symbol, bool countOperations, std::int32_t* depth);
  // Stacks the values of a for loop into one array: scalars as rows of one
  // column; arrays (all of the first one's length and declared type) as
  // rows, a column array laid on its side. Empty values are skipped; no row
  // gives #N/A. False, result untouched, when a value does not fit.
  bool composeLoopResult(std::span<const Value* const> values, Value& result);
  // Stores a loop's result (an array's first element) into target: the
  // whole of a non-array target; in a table keyed by index sets the element
  // of the index values; else the element at the loop indices' positions
  // (one index along a row or column, two for row and column). False when
  // the element lies outside.
  bool storeLoopResult(CFormulaLoop* node, Value* target, const Value& result);
  // The element of cells that node's indices stand at in this slot: the
  // element of the index values in a table, else the one at the indices'
  // positions. Null when it lies outside.
  Value* loopElement(CFormulaLoop& node, ValueArray& cells);
  // What a pass of loop over symbol changed in value (symbol's value): the
  // element just stored by a for loop over an untyped array, else the
  // whole value.
  const Value& assignedPart(const Symbol& symbol, CFormulaLoop* loop, Value& value);
  // A formula holding qor_makeinput, whose first run gave result: with a
  // count n other than 1 in the input's record, the call's second argument
  // (a Symbol of its own) is evaluated n times, each value less the
  // deductible and lowered to the limit, and the formula runs once more
  // with their sum (0 for n = 0) as the input's value; that run's result,
  // else result.
  Value* iterateCompound(Symbol& formula, Value* result, std::int32_t* depth);

  // The stack of a thread slot (-1: the single-thread stack); null for a
  // slot the evaluator has no stack for.
  EvalStack* stackFor(std::int32_t slot);

  Context* context;  // not owned
  double compatVersion = kDynamicArrayVersion;
  // While set, a run starts on top of the stack's contents instead of
  // emptying it; one flag for the single thread and one per worker slot.
  std::uint8_t nestedRun = 0;
  std::vector<std::uint8_t> slotNestedRun;
  // Set while the dependencies of a formula are collected; one byte for the
  // single thread and one per worker slot.
  std::uint8_t collecting = 0;
  std::vector<std::uint8_t> slotCollecting;
  bool collectingDependencies(std::int32_t slot) const {
    if (slot >= 0 && static_cast<std::size_t>(slot) < slotCollecting.size())
      return slotCollecting[static_cast<std::size_t>(slot)] != 0;
    return collecting != 0;
  }
  SymbolTable* symbols;  // the context's, not owned
  EvalStack stack;
  std::vector<std::unique_ptr<EvalStack>> threadStacks;  // one per worker slot

 private:
  // One instruction as the loop takes it (opcodeAction): an array context
  // counted, the reserved byte passed over, an instruction the loop does not
  // accept recorded as invalid with 0 pushed in its place, any other one
  // executed. owner is the formula (formula loop) or the symbol whose block
  // runs (the loops of function objects).
  void step(EvalStack& stack, const Instruction& ins, std::int32_t& arrayContext,
            std::int32_t slot, Symbol* owner, CodeLoop loop);
  // One instruction of a loop, carried out.
  void execute(EvalStack& stack, const Instruction& ins, std::int32_t& arrayContext,
               std::int32_t slot, Symbol* owner, CodeLoop loop);
  // Where the recursive loop stands: the block it runs, in which scope and
  // for which symbol, and the read position.
  struct RecursivePosition {
    CodeBlock* block = nullptr;
    FunctionFrame* scope = nullptr;
    Symbol* caller = nullptr;
    std::int32_t position = 0;
  };
  // A call of a recursive LAMBDA in the recursive loop: pops the arguments
  // into a new call frame and moves at to the start of the callee's body.
  // False, with an error recorded and #N/A pushed, when the argument count
  // differs from the callee's parameters or too many calls are pending.
  bool pushCallFrame(EvalStack& stack, CLmdObj& callee, const Symbol& descriptor,
                     std::int32_t pending, RecursivePosition& at);
  // The end of a callee's body: the last frame's parameters are put back
  // and at returns behind its call.
  void popCallFrame(EvalStack& stack, RecursivePosition& at);
  // The result of a block on top of the stack, which held base values when
  // the block began. A block that leaves nothing of its own records error 28
  // and gives #N/A, without touching the values below it.
  Value* blockResult(EvalStack& stack, std::int32_t base, const Symbol* caller,
                     std::int32_t* heightOut);
  // A block run that cannot begin: error 98 when runs already nest too
  // deeply, an internal error when the thread has no stack; gives #N/A.
  Value* refuseRun(const EvalStack* stack, const Symbol* caller);
  // Whether arrays meet by the shape rule: the current Symbol's formula is
  // a dynamic-array formula or an array formula, the call opens an array
  // context, no array operand has a location, or the calculation version is
  // 16 or above.
  bool dynamicMode(const Symbol* current, std::int32_t arrayContext,
                   std::span<const Value* const> operands) const;
  // A call lifted over its array arguments: once per element of the
  // combined shape (dynamic evaluation), or once over the elements the
  // current cell selects (legacy evaluation).
  void liftCall(EvalStack& stack, CFunctionTable& table, BuiltinCode code, std::int32_t argc,
                Value* args, std::int32_t instance, const wchar_t* callName,
                std::int32_t arrayContext, Value& out);
  // The spill reference '#': the complete array behind a spilled result.
  void spill(EvalStack& stack, Value& out);
  // A FEEL value, or an array holding one.
  static bool holdsFeelValue(const Value& v);
  // The current Symbol, or null after recording error 190 (an array
  // operation outside an assigned formula).
  Symbol* arraySymbol();
  // The pushing of an operand Symbol's Value (opcodes 2, 3, 4 and 6).
  void pushSymbolValue(EvalStack& stack, std::uint8_t opcode, Symbol* symbol, std::int32_t slot,
                       CodeLoop loop);
  // A unary operation over the top Value, element by element for arrays.
  template <class Operation>
  void unaryOp(EvalStack& stack, std::int32_t arrayContext, Value& out, Operation operation);

  // The payloads and the scratch Value this evaluator made in the context.
  std::vector<std::unique_ptr<ValuePayload>> scratchPayloads_;
  bool scratchPayloadsMade_ = false;
  std::unique_ptr<Value> scratchValue_;
  // What a new evaluator does to its context: the per-slot stacks, the
  // evaluation settings and the scratch result.
  void bindToContext();
  // Stores a result into the Symbol it was computed for: a block of cells
  // takes a scalar in every cell and an array cell by cell; a single cell
  // of a dynamic-array calculation or formula holds element (0, 0) with the
  // whole array as its spill; another single cell takes one element (that
  // of its own row or column of a located array, element (0, 0) of an
  // array formula's result); otherwise the Symbol becomes the result.
  void storeResult(Symbol& symbol, const Value& result);
  // The result of a Symbol governed by a statement: handed back unstored
  // for assignments, If, While and Loop(...), which store it themselves;
  // stored by the loop's indices (typed for a for loop over a declared
  // type) for an aggregation or for loop, error 143 when refused.
  Value* storeStatementResult(Symbol& symbol, const Value& result);
  // One walk of evaluateSymbol: the precedents, then the Symbol itself.
  bool bringUpToDate(Symbol& symbol, bool descend, std::int32_t* depth);
  // The precedents of a Symbol, depth first; false after an error.
  bool walkPrecedents(Symbol& symbol, bool descend, std::int32_t* depth);
  // A Symbol whose formula sits in a top-level aggregation or for loop:
  // its precedents, then its value over every index combination.
  bool evaluateLoopSymbol(Symbol& symbol, CFormulaLoop& loop, bool descend, std::int32_t* depth);
  // The passes of an aggregation or for loop over symbol (one pass without
  // a loop), folded into the symbol's value.
  bool iterateLoopSymbol(Symbol& symbol, CFormulaLoop* loop, std::int32_t* depth);
  // A Symbol governed by a statement: the outermost statement of its chain
  // runs, unless it already ran in this pass.
  bool executeOwningStatement(Symbol& symbol, CJCodeObj& node, bool countOperations,
                              std::int32_t* depth);
  // One statement by its kind.
  bool executeStatementNode(CJCodeObj& node, bool countOperations, std::int32_t* depth);
  // Evaluates a condition block after the symbols it names; false when its
  // value is no condition (or an error is pending), else holds is set.
  bool evaluateCondition(CodeBlock* condition, bool& holds);
  std::int32_t nestedStatementRuns_ = 0;  // statements running inside each other
  std::int32_t precedentDepth_ = 0;  // precedent walks open inside each other
  // The driver's caller Symbol is circular: every precedent is walked and
  // every formula recomputed.
  bool circularCaller_ = false;
  // A statement's array (a result of an array formula, or an array value
  // outside loops) clears the fixed-structure flag of the current formula.
  void noteArrayStructure(const Symbol& symbol, const CJCodeObj* node, const Value* result);
  std::int32_t nestedCodeRuns_ = 0;  // code blocks running inside each other
  Value refused_;                    // the result of a refused or empty block run
};

}  // namespace kelvo
