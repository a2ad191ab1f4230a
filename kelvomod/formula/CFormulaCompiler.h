#pragma once
// The formula compiler: turns the formula text of a statement (a cell or a
// named quantity of a workbook-style model) into bytecode in the code
// segment of the statement's code block. It is a recursive-descent parser
// that emits postfix code as it parses; there is no syntax tree. On the way
// it resolves names and cell references to symbols and records them as the
// statement's dependencies, compiles depth first the dependencies that have
// a formula of their own (and detects circular references), checks the
// argument counts of calls, and turns every LET(...) and LAMBDA(...) into a
// function object whose expressions it compiles later in the object's scope.
//
// Every parsing routine returns a type code for what it compiled: a value
// kind, or one of the compiler's own codes below. Errors are recorded in the
// context; once one is pending, every routine stops and returns the failed
// type (or false).

#include "kelvomod/formula/BuiltinCode.h"
#include "kelvomod/formula/BuiltinInfo.h"
#include "kelvomod/formula/ConstantSymbol.h"
#include "kelvomod/formula/FormulaTokenKind.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/SmallPointerSet.h"
#include "kelvomod/runtime/SymbolList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelvo {

class CFormulaLexer;
class CFormulaRewriter;
class CFunObj;
class CLetObj;
class CJCodeObj;
class CodeBlock;
class CodeSegment;
class Context;
class FormulaTable;
class FunctionFrame;
class Symbol;
class SymbolTable;
struct CellLocation;
struct FormulaToken;
struct UncertainVar;

class CFormulaCompiler {
 public:
  using TypeCode = std::uint32_t;
  // The compiler's own type codes beside the value kinds.
  static constexpr TypeCode kTypeBoolean = 2;
  static constexpr TypeCode kTypeInteger = 3;
  static constexpr TypeCode kTypeNumber = 4;
  static constexpr TypeCode kTypeError = 24;
  static constexpr TypeCode kTypeText = 25;
  static constexpr TypeCode kTypeDecisionBinary = 26;  // a 0-1 decision variable
  static constexpr TypeCode kTypeAny = 28;
  static constexpr TypeCode kTypeExternal = 31;  // the formula is a reference to another workbook
  static constexpr TypeCode kTypeFailed = 33;

  // Option bit: fold products with a constant-zero factor and drop the code
  // of constant statements.
  static constexpr std::uint32_t kFoldZeroProducts = 2;
  // How deeply parentheses and calls may nest in one formula, and how long
  // a chain of dependencies may be compiled depth first; beyond, errors 21
  // and 98 end the compile.
  static constexpr std::int32_t kMaxNesting = 256;
  static constexpr std::int32_t kMaxDependencyDepth = 10000;

  // A compiler of the context's formulas, which must hold its symbol table
  // and function table by then.
  explicit CFormulaCompiler(Context* context);
  ~CFormulaCompiler();
  CFormulaCompiler(const CFormulaCompiler&) = delete;
  CFormulaCompiler& operator=(const CFormulaCompiler&) = delete;
  // Brings the compiler back to the state of a new compiler of its context,
  // keeping its buffers: for a context made anew in the same place, whose
  // symbol table was reset in its place (see FormulaEvaluation).
  void reset();

  // Compiles the statement's formula and, after it, the formulas of the
  // statements it depends on, depth first; the function objects of the
  // formula compile in between. Compiled statements are appended to
  // compiledList (when given) in evaluation order. A dependency that is
  // still being compiled closes a circle: error 23 when circularIsError is
  // set or the run does not calculate iteratively. True when no error
  // is pending afterwards.
  bool compileStatement(Symbol* statement, SymbolList* compiledList, bool circularIsError);
  // The compile used at run time (and for a formula on its own): keeps the
  // context's current symbol, compiles the statement without a list,
  // rebuilds the symbol table's id array and indexes the model's uncertain
  // functions and the user-defined names.
  bool compileStatementFormula(Symbol* statement, bool circularIsError);
  // Compiles the statement's own formula and its function objects, not the
  // formulas it depends on: for a caller that walks and orders the
  // statements itself (a workbook's cells, whatever the length of their
  // chains). True when no error is pending afterwards.
  bool compileOwnStatement(Symbol* statement);
  // The end of compiling statements one by one (compileStatement): rebuilds
  // the symbol table's id array (which clears the symbols' pass marks) and
  // indexes the model's uncertain functions and the user-defined names.
  // True when no error is pending.
  bool finishCompiling();
  // The symbol of a cell or range met at run time (by ':', INDIRECT or
  // OFFSET), found or made through the workbook link and made a dependency
  // of the statement. needsNoCompile tells whether the caller may skip
  // compiling it; alreadyDependency whether it was a dependency before.
  // Null when the location resolves to nothing.
  Symbol* symbolForLocation(const CellLocation& location, Symbol* statement,
                            bool& needsNoCompile, bool& alreadyDependency);
  // Compiles one expression of a function object in its scope, for the
  // owner statement whose formula holds the object.
  bool compileScopedExpression(CodeBlock* expression, FunctionFrame* scope, Symbol* owner);

  Context* context;        // not owned
  SymbolTable* symbols;    // the context's
  FormulaTable* formulaTable = nullptr;  // the context's, when it has one
  Symbol* statement = nullptr;      // whose formula is being compiled
  Symbol* rootStatement = nullptr;  // where the owner started compiling
  // The formula-table symbol being compiled: a circle met on its way marks
  // it circular. Null: the circle marks the current formula-table entry.
  Symbol* tableSymbol = nullptr;
  std::unique_ptr<CFormulaLexer> lexer;
  CodeSegment* code = nullptr;          // the segment being written
  const FormulaToken* token = nullptr;  // the lexer's current token
  std::uint32_t tokenCode = 0;
  std::int32_t referenceCount = 0;
  std::int32_t uncertainInstances = 0;
  std::int32_t cubeInstances = 0;
  std::int32_t reductionInstances = 0;
  bool externalSeen = false;
  bool constantsAreDependencies = false;
  bool dimensionMode = false;
  bool registerCells = true;
  std::int32_t paramCallDepth = 0;
  std::int32_t sourceCallDepth = 0;
  std::int32_t lambdaCallDepth = 0;
  // Counts what the code written so far holds that may give a function to
  // apply (a LAMBDA handle, a name bound to one, a name or names as text, a
  // reference): an argument that adds none is no function.
  std::int32_t functionSources = 0;
  std::unique_ptr<CFormulaRewriter> rewriter;
  FunctionFrame* scope = nullptr;  // of the function-object expression being compiled
  std::uint32_t options = 0;
  std::uint8_t inRecursiveLambda = 0;  // IF compiles to jumps, LET is refused
  std::uint8_t inFunctionObject = 0;   // the rewriter takes no calls over
  // Model runs: names resolve through the context's ReferenceNamer (no
  // workbook), a name that resolves to nothing records error 14, and
  // INDIRECT and OFFSET record error 39.
  bool modelNames = false;
  // The procedural statement whose loop indices (and those of the loops
  // around it) the names of the expression being compiled may denote; a
  // formula of a symbol governed by a statement uses that statement.
  const CJCodeObj* statementNode = nullptr;
  // Bracket contents made filter expressions so far; each filter is named
  // after its table and this count.
  std::int32_t filterCount = 0;
  std::int32_t bookOverride = -1;      // negative: the statement's own book
  std::int32_t sheetOverride = -1;

 private:
  // --- Tokens and code -------------------------------------------------
  void next();
  bool emit(std::uint8_t op);
  bool emit(std::uint8_t op, const Symbol* operand);
  bool pending() const;
  // Records the error located at the statement.
  void fail(ErrorCode code, const std::wstring& detail = {});
  std::int32_t position() const;

  // --- Expression levels ----------------------------------------------------
  // The expression entry: the comparison level, the end instruction at the
  // end of the text, and error 5 for a token that cannot follow.
  TypeCode expression();
  TypeCode comparison();
  TypeCode concatenation();
  TypeCode additive();
  TypeCode term();
  TypeCode power();
  TypeCode postfix();
  TypeCode prefixed();
  TypeCode rangeChain();
  // Model runs: a primary followed by '.' member names, each compiled to
  // the member's name as text and a path step.
  TypeCode memberAccess();
  TypeCode primary();
  TypeCode parenthesised();
  // Pushes of constants, texts and names.
  TypeCode constant();
  TypeCode text();
  TypeCode name();
  TypeCode reference();
  // Whether the current token stands as an operand of an operator (one
  // stands right before or after it), where only its value counts.
  bool isOperatorOperand() const;
  // The value of a workbook cell, compiled as a constant in place of the
  // reference to it.
  TypeCode constantCell(const Value& value);
  // The factor just compiled from `from` is a single push of a reference
  // to a constant zero.
  bool constantZeroFactor(std::int32_t from) const;
  // Discards the code from `from` on and pushes the constant 0 instead.
  void foldToZero(std::int32_t from);
  // The symbol of the missing argument, and of the integer constant n
  // (a function object's handle, the folded zero).
  Symbol* missingArgument();
  Symbol* integerConstant(std::int32_t n);

  // --- References -------------------------------------------------------------
  // The book and sheet references resolve on.
  std::int32_t referenceBook() const;
  std::int32_t referenceSheet() const;
  // The reference names another workbook and is the whole formula.
  bool isExternalWorkbookFormula(const std::wstring& text);
  // A symbol made for a reference: volatile when uncertain or in a listed
  // range, registered as a range symbol when it covers several cells.
  void noteNewReferenceSymbol(Symbol& symbol);
  // The written and canonical texts of a reference with blanks (source mode
  // 2).
  void recordReferenceText(const Symbol& symbol);
  void registerRangeCells(Symbol& symbol);
  void registerRangeInputs(Symbol& symbol);
  // The symbol of a model name, through the ReferenceNamer; null after
  // error 14 for a name the namer made empty.
  Symbol* resolveModelName(const std::wstring& text);
  // Whether a reference's symbol reads as the constant zero.
  bool isConstantZero(const Symbol& symbol) const;
  // Adds the symbol to the statement's dependencies and to those of the
  // nearest enclosing scope of a LAMBDA kind.
  void addDependency(Symbol* symbol);

  // --- Calls -------------------------------------------------------------------
  struct Call;
  TypeCode compileCall();
  // The arguments of a call from the token after its "(" on; false when an
  // error ended them.
  bool compileArguments(Call& call);
  // Hands the first argument to the rewriter where the function asks for it.
  void afterFirstArgument(Call& call);
  // A reference that is a whole argument read only for where it lies (ROW,
  // COLUMN, ...) is no dependency of the statement: the one that the
  // argument from start added after tailBefore is taken out again.
  void dropPlaceOnlyDependency(std::int32_t start, const SymbolList::Node* tailBefore);
  // Puts #VALUE! in place of the argument written from start on.
  void replaceByValueError(std::int32_t start);
  // The second argument of qor_makeinput made a compound input node.
  bool makeCompoundNode(Call& call, std::size_t textStart);
  TypeCode compileIfJumps();
  TypeCode compileIndexedName();
  // Model runs: the bracket content after a table name read as a filter,
  // the push of the new filter expression's handle compiled, when the
  // table has components or the content names item (and is not just item);
  // type is then the handle's. False, with the lexer back at the start of
  // the content, when the content is to be read as indexes.
  bool compileBracketFilter(Symbol& table, TypeCode& type);
  // A filter expression for the content, unless it is a number or a known
  // name; false then.
  bool compileFilterExpression(Symbol& table, const std::wstring& content);
  // A conditional aggregate (SUMIF, SUMIFS, COUNTIF, COUNTIFS, AVERAGEIF,
  // AVERAGEIFS, MAXIFS, MINIFS) gets its entry in the statement's evaluation
  // record; its do-not-reuse bit is set unless every range argument is an
  // array constant, which cannot change between evaluations.
  void registerConditionalAggregate(const Call& call);
  // LAMBDA(...) and LET(...) made function objects; the LAMBDA answers
  // whether the call's arguments are skipped.
  bool compileLambdaDefinition(Call& call, bool& skipArguments);
  bool compileLetDefinition(Call& call);
  // The call that trims the reference just compiled: TRIMRANGE for dots on
  // both sides of its ':' (A1.:.A9), _TRO_LEADING for a dot before it
  // (A1.:A9), _TRO_TRAILING for a dot after it (A1:.A9).
  bool emitTrimCall(bool leading, bool trailing);
  // The member of an enclosing LET scope that a LAMBDA is bound to under
  // the name (LET(f, LAMBDA(x, x*2), f(3))); null when the name is no such
  // member, or an inner scope has a member of its own by that name.
  Symbol* letBoundLambda(const std::wstring& name) const;
  // The LET object whose scope the frame is; null for other frames.
  const CLetObj* letObjectOf(const FunctionFrame* frame) const;
  // A user-defined name bound to the LAMBDA of its definition; an invalid
  // definition records error 96 with the name as written.
  void bindNamedLambda(Call& call, const std::wstring& writtenName);
  // The definition of a user-defined name: the workbook's defined name, or
  // in a model run the text held by the symbol of that name.
  bool namedLambdaDefinition(const std::wstring& name, std::wstring& definition) const;
  Symbol* makeCallSymbol(BuiltinCode id, std::int32_t argumentCount, const std::wstring& name,
                         const std::wstring& writtenName, UncertainVar* record,
                         Symbol* reductionArgument);
  // The call symbol that a search of the symbol table would give a plain
  // function's call of that name and argument count, as remembered from the
  // last search; null when there is none to trust.
  Symbol* knownCallSymbol(const std::wstring& name, std::int32_t argumentCount);
  // The text of the current LET or LAMBDA up to its closing parenthesis;
  // false, with error 17 (or 21 for a text too long) recorded for what,
  // when it cannot be had.
  bool captureDefinition(std::wstring& text, const wchar_t* what, Symbol* owner);
  // Error 21 for a LET or LAMBDA (what) whose text is longer than limit
  // characters, naming the limit; false.
  bool failDefinitionTooLong(const wchar_t* what, std::size_t limit, Symbol* owner);
  // The owner of the function objects made now: the scope's owner statement
  // inside a scope, else the statement.
  Symbol* objectOwner() const;
  // Keeps the new function object with its owner's objects and pushes its
  // handle as the call's next argument; false when the handle has no symbol.
  bool emitObjectHandle(Call& call, CFunObj& object, std::int32_t handle, Symbol* owner);
  // Whether the code being written is the statement's own, which the
  // rewriter works on (not the code of a function object's expression).
  bool rewriterApplies() const;

  // --- Statements ------------------------------------------------------------
  // Steps 4 to 7 of a statement compile: its own code.
  bool compileOwnFormula(Symbol& statement);
  // Keeps the statement's formula, from the current token on, as its source
  // text: a copy in source mode 2 (which keeps the formula text), else the
  // block's text itself, which the compile would free.
  void keepSourceText(Symbol& statement);
  // The function objects of the owner compiled in list order; false, with
  // error 95 or 96 recorded, at the first refusal.
  bool compileFunctionObjects(Symbol* owner);
  // The dependencies of the statement compiled depth first.
  bool compileDependencies(Symbol& statement, SymbolList* compiledList, bool circularIsError);
  void closeCircle(Symbol& dependency, bool circularIsError);
  void appendCompiled(Symbol& statement, SymbolList* compiledList);

  std::wstring text_;  // the text the lexer holds
  std::unordered_map<const Symbol*, std::vector<CFunObj*>> functionObjects_;  // by owner
  SmallPointerSet<Symbol> beingCompiled_;
  ConstantSymbols constants_;  // of the formulas compiled since the last reset
  // The call symbols of plain functions, by the name and the argument count
  // of the call: the symbol of the name itself (named), and the one the
  // calls get (itself, or the name with the count appended when the named
  // one serves another count). Symbols never move; the table's contents
  // stamp tells when the symbols were let go.
  struct KnownCall {
    Symbol* named;
    Symbol* symbol;
  };
  struct CallKeyHash {
    std::size_t operator()(const std::pair<std::wstring_view, std::int32_t>& key) const;
  };
  std::unordered_map<std::pair<std::wstring_view, std::int32_t>, KnownCall, CallKeyHash>
      knownCalls_;  // the name viewed in the named symbol
  std::uint64_t knownCallsStamp_ = 0;
  std::int32_t nesting_ = 0;          // expressions open in the current formula
  std::int32_t dependencyDepth_ = 0;  // statement compiles open
};

}  // namespace kelvo
