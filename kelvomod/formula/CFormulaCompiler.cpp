// The formula compiler's statement level: whole statements with their
// function objects and dependencies, scoped expressions of function
// objects, and the symbols of cells met at run time.
#include "kelvomod/formula/CFormulaCompiler.h"

#include "kelvomod/formula/CFormulaCompilerShared.h"
#include "kelvomod/formula/CFormulaLexer.h"
#include "kelvomod/formula/CFormulaRewriter.h"
#include "kelvomod/formula/CFunObj.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/CodeSegment.h"
#include "kelvomod/formula/DepthLimit.h"
#include "kelvomod/formula/FormulaToken.h"
#include "kelvomod/formula/ReferenceText.h"
#include "kelvomod/functions/date/MemoryGuard.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolList.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/TextEdit.h"

#include <algorithm>

namespace kelvo {
namespace {

// Symbol flag values of the compiler.
constexpr std::uint16_t kCompiledFlag = 0x2;
constexpr std::uint16_t kOwnFormulaFlag = symbolflag::hasFormula;
// Formula-table entry flag of a formula on a circle.
constexpr std::int32_t kCircularEntryFlag = 0x10;
// The formula text rewritten with canonical references holds at most this
// many characters.
constexpr std::size_t kRewrittenTextLimit = 8193;

// Used only to let a circle pass: compileDependencies skips a dependency still being compiled when
// this holds for both ends. A symbol without a definition is not governed.
bool isGovernedByStatement(const Symbol& s) { return s.definition && s.definition->statement; }

bool hasVolatileCode(const Symbol& s) {
  return s.definition && (s.definition->isVolatile || s.definition->indirect);
}

// Adds the cell to the error's circular chain (start: the chain begins
// there), named "'sheet'!A1" by the workbook. Runs of model text have no
// workbook to name it: their chain gains no text, but its start and
// completion are still tracked.
void addCircularCell(Context& context, const Symbol& cell, bool start) {
  if (!context.errorDetail) return;
  const CWorkbookModel* workbook = context.workbook ? context.workbook->linkedModel.get() : nullptr;
  std::wstring text;
  if (workbook) workbook->locationText(cell.value.location.get(), true, true, false, text);
  context.errorDetail->addCircularCell(&context, cell.value.location.get(), start, text);
}

}  // namespace

// The symbol and formula tables are held as raw pointers into the context, so the context must
// outlive the compiler. The symbol table has to exist by now, while the formula table may be null
// and is tested before use.
CFormulaCompiler::CFormulaCompiler(Context* c)
    : context(c),
      symbols(c->symbolTable.get()),
      formulaTable(c->formulaTable.get()),
      lexer(std::make_unique<CFormulaLexer>(c, c->languageVersion, false)),
      rewriter(std::make_unique<CFormulaRewriter>(*c)) {}

// Defined here because the header only forward declares the lexer and the rewriter, and their
// unique_ptr members need the complete types to be destroyed.
CFormulaCompiler::~CFormulaCompiler() = default;

// The symbols pointer is not fetched again, which holds only while the table is reset in its
// place; the formula table may be another object and is. A member added to the class needs its
// line here, or its value leaks into the next use. The known calls must go because their keys view
// names stored in symbols.
void CFormulaCompiler::reset() {
  formulaTable = context->formulaTable.get();
  statement = nullptr;
  rootStatement = nullptr;
  tableSymbol = nullptr;
  lexer->reset(context->languageVersion, false);
  code = nullptr;
  token = nullptr;
  tokenCode = 0;
  referenceCount = 0;
  uncertainInstances = 0;
  cubeInstances = 0;
  reductionInstances = 0;
  externalSeen = false;
  constantsAreDependencies = false;
  dimensionMode = false;
  registerCells = true;
  paramCallDepth = 0;
  sourceCallDepth = 0;
  lambdaCallDepth = 0;
  functionSources = 0;
  rewriter->reset();
  scope = nullptr;
  options = 0;
  inRecursiveLambda = 0;
  inFunctionObject = 0;
  modelNames = false;
  statementNode = nullptr;
  filterCount = 0;
  bookOverride = -1;
  sheetOverride = -1;
  text_.clear();
  functionObjects_.clear();
  beingCompiled_ = {};
  constants_.clear();
  knownCalls_.clear();
  knownCallsStamp_ = 0;
  nesting_ = 0;
  dependencyDepth_ = 0;
}

bool CFormulaCompiler::compileStatement(Symbol* s, SymbolList* compiledList, bool circularIsError) {
  if (!s || pending()) return false;
  // Compiling dependencies recurses through this method, so a long chain of cells uses up the
  // native stack. The limit turns such a chain into an error.
  const DepthLimit level(dependencyDepth_, kMaxDependencyDepth);
  if (!level.allowed()) {
    context->setErrorForSymbol(kErrorRecursion, L"dependencies chained too deeply", s);
    return false;
  }
  // Must come before the dependencies are walked: a path that leads back to this statement is
  // recognised by finding it in the set.
  beingCompiled_.insert(s);
  bool circle = false;
  // Function objects compile before the dependencies are walked because their expressions can add
  // dependencies to the owner's list.
  if (compileOwnFormula(*s) && compileFunctionObjects(scope ? scope->owner : s)) {
    circle = !compileDependencies(*s, compiledList, circularIsError);
    if (!circle) {
      beingCompiled_.erase(s);
      symbols->setPassMark(*s, kCompiledFlag);
      // Appending after the dependencies gives the order: for A1 =B1+C1, with neither compiled
      // yet, B1 and C1 are handled before A1.
      appendCompiled(*s, compiledList);
    }
  }
  beingCompiled_.erase(s);
  // The circular chain lists the cells of the circle back to where it began.
  if (context->errorCount > 0 && context->errorCode == kErrorCircularReference)
    addCircularCell(*context, *s, false);
  return !pending();
}

bool CFormulaCompiler::compileStatementFormula(Symbol* s, bool circularIsError) {
  Symbol* current = context->currentSymbol();
  // The result can be ignored because finishCompiling tests the pending error itself. The current
  // symbol has to be put back since compileOwnFormula moves it to the statement it compiles.
  compileStatement(s, nullptr, circularIsError);
  context->setCurrentSymbol(current);
  return finishCompiling();
}

bool CFormulaCompiler::compileOwnStatement(Symbol* s) {
  if (!s || pending()) return false;
  if (compileOwnFormula(*s) && compileFunctionObjects(scope ? scope->owner : s))
    symbols->setPassMark(*s, kCompiledFlag);
  return !pending();
}

bool CFormulaCompiler::finishCompiling() {
  // Runs before the test for errors, so the pass marks are cleared after a failed compile too.
  symbols->rebuildIdArray();
  // A model not made yet has nothing to index (its first use makes it).
  if (pending() || (context->model.made() && !context->model->rebuildIndexes(true))) return false;
  return context->functionTable && context->functionTable->indexUserFunctions();
}

bool CFormulaCompiler::compileOwnFormula(Symbol& s) {
  CodeBlock* block = s.definition.get();
  // Text without code is what marks a formula as uncompiled. Anything else counts as done, so
  // calling this again for the same statement costs nothing.
  if (!block || !block->formulaText || block->code) return true;
  if (context->memoryGuard && !context->memoryGuard->check(kMemoryCheckPeriod)) {
    context->setError(kErrorNotEnoughMemory);
    return false;
  }
  statement = &s;
  context->setCurrentSymbol(&s);
  // A copy, because keepSourceText may move the block's own text away before the parse has ended.
  text_ = *block->formulaText;
  if (!lexer->setText(text_)) return false;
  block->code = std::make_unique<CodeSegment>(*context, static_cast<std::int32_t>(text_.size()));
  code = block->code.get();
  next();
  // The leading equals sign is optional: "=A1+1" and "A1+1" compile alike.
  if (tokenCode == static_cast<std::uint32_t>(FormulaTokenKind::Equal)) next();
  // The errors of a model formula show it as written, from its first token.
  if (modelNames && s.sourceText.empty() && token) keepSourceText(s);
  // These belong to one formula and start afresh; the uncertain, cube and reduction counters are
  // not cleared here.
  referenceCount = 0;
  externalSeen = false;
  nesting_ = 0;
  const TypeCode type = expression();
  if (tokenCode != static_cast<std::uint32_t>(FormulaTokenKind::End)) {
    fail(kErrorUnexpectedEndOfFormula, text_);
    return false;
  }
  // A reference to another workbook is accepted only as the whole formula; met inside a larger
  // expression it is a type mismatch.
  if (type == kTypeFailed || (externalSeen && type != kTypeExternal)) fail(kErrorTypeMismatch);
  context->locatePendingError(s.value.location.get());
  if (type == kTypeExternal)
    block->code.reset();  // a whole-formula external reference keeps no code
  else
    block->code->fitToCode();

  CodeBlock::Extras* extras = block->extrasIfMade();
  if (context->sourceMode == 2 && extras && !extras->referenceTexts.empty()) {
    std::wstring rewritten = text_.substr(0, kRewrittenTextLimit);
    // The two lists run in parallel: entry i of one is the written form of entry i of the other.
    for (std::size_t i = 0; i < extras->referenceTexts.size(); ++i)
      replaceInText(rewritten, extras->referenceTexts[i], extras->canonicalReferenceTexts[i]);
    block->formulaText = std::move(rewritten);
    s.flags |= kOwnFormulaFlag;
    extras->referenceTexts.clear();
    extras->canonicalReferenceTexts.clear();
  } else if (context->sourceMode != 2) {
    // Once freed, an external reference has neither text nor code, which the test at the top takes
    // as nothing left to compile.
    block->formulaText.reset();
  }
  return !pending();
}

void CFormulaCompiler::keepSourceText(Symbol& s) {
  CodeBlock& block = *s.definition;
  // The clamp keeps substr from throwing should the token start past the end. For "=A1+1" the
  // start is 1, so the source text becomes "A1+1".
  const std::size_t start = std::min(token->start, text_.size());
  if (context->sourceMode == 2) {
    s.sourceText = text_.substr(start);
    return;
  }
  s.sourceText = std::move(*block.formulaText);
  s.sourceText.erase(0, start);
  block.formulaText.reset();
}

bool CFormulaCompiler::compileFunctionObjects(Symbol* owner) {
  const auto found = functionObjects_.find(owner);
  if (found == functionObjects_.end()) return true;
  // Compiling an object may add objects to the list (a LAMBDA inside a LET).
  for (std::size_t i = 0; i < found->second.size(); ++i) {
    // Indexing with the size read anew on each round picks up objects appended meanwhile and
    // survives a reallocation of the vector.
    CFunObj* object = found->second[i];
    if (object->compile(*this)) continue;
    const bool let = object->kind == funobjkind::let;
    context->setErrorForSymbol(let ? kErrorInvalidLet : kErrorInvalidLambda,
                               let ? L"let" : L"lambda", owner);
    return false;
  }
  return true;
}

// Returns false only when a circle met here raised an error. A failure inside a dependency just
// ends the loop, and callers see it as the pending error.
bool CFormulaCompiler::compileDependencies(Symbol& s, SymbolList* compiledList,
                                           bool circularIsError) {
  for (SymbolList::Node* node = s.list.head; node && !pending(); node = node->next) {
    Symbol* dependency = node->symbol;
    if (!dependency) continue;
    if (beingCompiled_.contains(dependency)) {
      // Procedural statements read the values their symbols hold when they
      // run: symbols of statements may name each other and themselves.
      if (isGovernedByStatement(s) && isGovernedByStatement(*dependency)) continue;
      closeCircle(*dependency, circularIsError);
      if (pending()) return false;
    } else {
      const CodeBlock* block = dependency->definition.get();
      const bool uncompiledFormula = block && block->formulaText && !block->code;
      // Covers a symbol that has its code but whose pass mark is unset, for example after
      // finishCompiling cleared it: its own formula is skipped and only its dependencies are
      // walked.
      const bool uncompiledDependencies =
          dependency->list.head && !(dependency->flags & kCompiledFlag);
      if (uncompiledFormula || uncompiledDependencies)
        compileStatement(dependency, compiledList, circularIsError);
    }
    // Has to follow the compile of the dependency, which may set its flag. If C1 is volatile, B1
    // uses C1 and A1 uses B1, then B1 is marked first and A1 through it.
    if ((dependency->flags & kVolatileFlag) || hasVolatileCode(*dependency))
      s.flags |= kVolatileFlag;
  }
  return true;
}

void CFormulaCompiler::closeCircle(Symbol& dependency, bool circularIsError) {
  dependency.flags |= kVolatileFlag;
  // The table symbol takes precedence; the formula-table entry is marked only without one, and
  // with neither nothing is marked.
  if (tableSymbol)
    tableSymbol->flags |= symbolflag::circular;
  else if (formulaTable)
    if (FormulaEntry* entry = formulaTable->find(context->formulaIndex)) {
      entry->flags |= kCircularEntryFlag;
      if (dependency.value.location) entry->location.assign(*dependency.value.location);
    }
  if (circularIsError || !iterationInForce(*context).iterate) {
    context->setErrorForSymbol(kErrorCircularReference, nullptr, &dependency);
    // For A1 =B1 and B1 =A1 the chain starts with A1 here, then gains B1 and A1 as their compiles
    // return.
    addCircularCell(*context, dependency, true);
    return;
  }
  context->addDiagnostic(kCircularAllowed, dependency.name.c_str(), &dependency);
}

void CFormulaCompiler::appendCompiled(Symbol& s, SymbolList* compiledList) {
  // Without the folding option all code stays. With it, volatile statements still keep theirs, and
  // since volatility spreads to dependents, so does whatever reads them.
  const bool keepsCode = !(options & kFoldZeroProducts) || (s.flags & kVolatileFlag) ||
                         s.name.view().starts_with(L"s0!") || hasVolatileCode(s);
  if (!keepsCode) {
    // A constant statement: its value is all that is needed.
    s.definition.reset();
    // With text, code and list gone, a later visit finds nothing to compile or walk.
    s.list.clear();
  }
  if (!compiledList || context->modelCompileMode) return;
  // The root is listed even when its code was dropped.
  if (keepsCode || &s == rootStatement) compiledList->append(&s, true);
}

bool CFormulaCompiler::compileScopedExpression(CodeBlock* block, FunctionFrame* scopeOfExpression,
                                               Symbol* owner) {
  if (!block || pending()) return false;
  if (block->formulaText && !block->code) {
    // Comes before any state is changed, so this early return has nothing to restore.
    if (!lexer->setText(*block->formulaText)) return false;
    Symbol* const outerStatement = statement;
    CodeSegment* const outerCode = code;
    FunctionFrame* const outerScope = scope;
    const std::int32_t outerNesting = nesting_;
    const std::wstring outerText = text_;
    text_ = *block->formulaText;
    // The text is not freed here, so the presence of code alone prevents a second compile.
    block->code = std::make_unique<CodeSegment>(*context, static_cast<std::int32_t>(text_.size()));
    statement = owner;
    code = block->code.get();
    scope = scopeOfExpression;
    // Each scoped expression gets the full nesting allowance, whatever the depth outside.
    nesting_ = 0;
    next();
    if (expression() == kTypeFailed) {
      std::wstring detail = L"expression '" + text_ + L"' in '" +
                            (scope ? scope->name : std::wstring(L"global")) + L"' scope";
      if (detail.size() > kRewrittenTextLimit) detail.resize(kRewrittenTextLimit);
      fail(kErrorTypeMismatch, detail);
    }
    block->code->fitToCode();
    // Reached after a failed expression too. The lexer and the current token are not restored, so
    // the outer parse must already be finished, as it is when compileFunctionObjects runs.
    statement = outerStatement;
    code = outerCode;
    scope = outerScope;
    nesting_ = outerNesting;
    text_ = outerText;
  }
  return !pending();
}

Symbol* CFormulaCompiler::symbolForLocation(const CellLocation& location, Symbol* s,
                                            bool& needsNoCompile, bool& alreadyDependency) {
  needsNoCompile = false;
  alreadyDependency = false;
  std::wstring a1;
  if (!cellRangeText(location, a1)) return nullptr;
  Symbol* found = symbols->find(qualifiedReferenceName(location.book, location.sheet, a1));
  bool made = false;
  if (!found) {
    CWorkbookLink* link = context->workbook.get();
    const std::int32_t lastId = symbols->lastId;
    bool existed = false;
    if (link) found = link->resolveReference(location.book, location.sheet, a1, existed, nullptr);
    if (!found) return nullptr;
    // Ids above the last one noted before the call belong to symbols the call made: with 40 noted,
    // 41 is new and 12 is not.
    made = found->id > lastId;
  }
  if (made) {
    noteNewReferenceSymbol(*found);
    if (!found->definition) {
      symbols->rebuildIdArray();
      // A new single cell without a definition has no formula to compile; a new range is left to
      // the caller to compile.
      needsNoCompile = location.row == location.lastRow && location.column == location.lastColumn;
    }
  } else {
    const CodeBlock* block = found->definition.get();
    needsNoCompile = !(block && block->formulaText && !block->code);
  }
  if (s) {
    // Prevents a second entry for the same symbol. Without a statement no dependency is recorded
    // and the answer stays false.
    alreadyDependency = s->list.byId(found->id, -1) == found;
    if (!alreadyDependency) s->list.append(found, true);
  }
  return found;
}

}  // namespace kelvo
