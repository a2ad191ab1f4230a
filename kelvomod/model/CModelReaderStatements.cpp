// The statement keys of the preprocessor section: loop, if, else, while and
// compound heads, their bodies, and entries with "if", "then" and "else".
#include "kelvomod/formula/DepthLimit.h"
#include "kelvomod/model/CHeaderManager.h"
#include "kelvomod/model/CModelReader.h"
#include "kelvomod/model/NumberOrDateText.h"
#include "kelvomod/model/dimensions/IndexSetRegistry.h"
#include "kelvomod/model/statements/CAssign.h"
#include "kelvomod/model/statements/CCompdStatement.h"
#include "kelvomod/model/statements/CFormulaLoop.h"
#include "kelvomod/model/statements/CIfStatement.h"
#include "kelvomod/model/statements/CWhileStatement.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolSlotValues.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <limits>

namespace kelvo {
namespace {

using K = JsonTokenKind;

// The first word of a key, for the nesting error.
std::wstring firstWordOf(const std::wstring& key) {
  CLoopManager words(key);
  std::wstring word;
  // A key from which no word can be read is reported whole.
  return words.nextWord(word) ? word : key;
}

// A bound written as a number: none when the text is no whole decimal
// number; refused when it is no 32-bit whole number once truncated.
enum class NumberBound { none, read, refused };
// The three results keep two cases apart for parseRange: none lets it try the text as a name,
// while refused ends the range, so a number too large for 32 bits is never looked up as a symbol.
NumberBound readNumberBound(const std::wstring& text, std::int32_t& bound) {
  double x = 0;
  if (!parseWholeDecimal(text, x)) return NumberBound::none;
  return truncateToInt32(x, bound) ? NumberBound::read : NumberBound::refused;
}

}  // namespace

// Shared by the loop, if, else, while and compound readers, which pass the statement already
// built. The makers return null for a head they cannot use, and that null becomes the caller's
// error code here. The token after the key must already be current.
bool CModelReader::readStatementBody(SectionState state, CJCodeObj* statement, ErrorCode failure,
                                     const std::wstring& key) {
  if (!statement) return failWith(failure, key);
  statement->line = lexer_.lineNumber;
  if (tokenKind_ != K::BeginObject) return fail(kErrorExpectingOpenBracket);
  DepthLimit depth(statementDepth_, kMaxStatementDepth);
  if (!depth.allowed()) return failWith(kErrorGeneralJson, L"statements nested too deeply");
  // The statement is on the stack only while its body is read, and it is popped after a failed
  // read too, so the stack stays balanced.
  statementStack_.push_back(statement);
  const bool read = readBody(state);
  statementStack_.pop_back();
  return read;
}

// The section is checked first because makeLoop adds the loop to the context. The loop is attached
// to its parent before its body is read.
bool CModelReader::readLoop(SectionState state, const std::wstring& key) {
  if (state != section::preProcessor) return failWith(kErrorLoopInWrongSection, key);
  return readStatementBody(state, makeLoop(key), kErrorIncorrectLoopDefinition, key);
}

// When given, made receives the statement before the body is read, or null for a bad head. In a
// wrong section it is left untouched.
bool CModelReader::readIf(SectionState state, const std::wstring& key, CIfStatement** made) {
  if (state != section::preProcessor) return failWith(kErrorStatementInWrongSection, key);
  CIfStatement* statement = makeIfStatement(key);
  if (made) *made = statement;
  return readStatementBody(state, statement, kErrorInvalidStatement, key);
}

// Reads the else body into the if statement made earlier instead of making a new one. elseFlag is
// 1 only while that body is read and is cleared after a failure too.
bool CModelReader::readElse(SectionState state, CIfStatement* remembered) {
  if (state != section::preProcessor) return failWith(kErrorStatementInWrongSection, L"else");
  if (!remembered) return failWith(kErrorInvalidStatement, L"else");
  remembered->elseFlag = 1;
  const std::int32_t line = remembered->line;
  const bool read = readStatementBody(state, remembered, kErrorInvalidStatement, L"else");
  remembered->line = line;
  remembered->elseFlag = 0;
  return read;
}

bool CModelReader::readWhile(SectionState state, const std::wstring& key) {
  if (state != section::preProcessor) return failWith(kErrorStatementInWrongSection, key);
  return readStatementBody(state, makeWhileStatement(key), kErrorInvalidStatement, key);
}

// Accepted only at the outermost level, so the stack must be empty. There is no head to parse, so
// the statement is attached directly.
bool CModelReader::readCompound(SectionState state, const std::wstring& key) {
  if (state != section::preProcessor) return failWith(kErrorStatementInWrongSection, key);
  if (!statementStack_.empty()) return failWith(kErrorUnsupportedLoopNesting, key);
  return readStatementBody(state, attachStatement(std::make_unique<CCompdStatement>()),
                           kErrorInvalidStatement, key);
}

// Looks at the direct parent only. At the outermost level everything is accepted; a for loop is
// refused inside any statement, and nothing may stand inside a loop of another kind than
// loopkind::loop. So a plain loop may hold an if, but a for loop may not.
bool CModelReader::acceptsNestedStatement(const std::wstring& key, bool forLoop) {
  const CJCodeObj* parent = innermostStatement();
  if (!parent) return true;
  const bool refused = forLoop || (parent->kind == statementkind::loop &&
                                   CJCodeObj::loopKind(parent) != loopkind::loop);
  return !refused || failWith(kErrorUnsupportedLoopNesting, firstWordOf(key));
}

// The context owns the statement; the parent's list and the returned pointer only refer to it. The
// raw pointer is taken before the move, which leaves the object where it is.
template <class T>
T* CModelReader::attachStatement(std::unique_ptr<T> statement) {
  T* built = statement.get();
  if (CJCodeObj* parent = innermostStatement()) {
    parent->openList().appendStatement(built);
    built->parent = parent;
    ++parent->childCount;
  }
  context_->statements.push_back(std::move(statement));
  return built;
}

// Returns null for a bad head and attaches nothing then. The condition is kept as text and not
// evaluated. Nesting is checked after the head has parsed, so a malformed head does not raise the
// nesting error. readConditionalEntry also comes through here with a key it builds.
CIfStatement* CModelReader::makeIfStatement(const std::wstring& key) {
  CLogicManager head(key);
  std::wstring keyword, word, symbol, condition;
  if (!head.nextWord(keyword) || !head.nextWord(word) || !head.nextSymbol(symbol) || symbol != L"(")
    return nullptr;
  if (!head.readRestAsCondition(condition) || !acceptsNestedStatement(key, false)) return nullptr;
  auto statement = std::make_unique<CIfStatement>();
  statement->condition = std::make_unique<CodeBlock>();
  statement->condition->formulaText = condition;
  return attachStatement(std::move(statement));
}

// Takes the same head steps as makeIfStatement; a change to the syntax of conditions has to be
// made in both.
CWhileStatement* CModelReader::makeWhileStatement(const std::wstring& key) {
  CLogicManager head(key);
  std::wstring keyword, word, symbol, condition;
  if (!head.nextWord(keyword) || !head.nextWord(word) || !head.nextSymbol(symbol) || symbol != L"(")
    return nullptr;
  if (!head.readRestAsCondition(condition) || !acceptsNestedStatement(key, false)) return nullptr;
  auto statement = std::make_unique<CWhileStatement>();
  statement->condition = std::make_unique<CodeBlock>();
  statement->condition->formulaText = condition;
  return attachStatement(std::move(statement));
}

// Builds the loop apart from the context and attaches it only once the whole head has been read,
// so a failed head leaves no loop among the statements.
CFormulaLoop* CModelReader::makeLoop(const std::wstring& key) {
  CLoopManager head(key);
  auto loop = std::make_unique<CFormulaLoop>();
  std::wstring word, symbol;
  if (!head.nextWord(word) || !loop->setKind(word)) return nullptr;
  // The kind has to be known first, because for loops have a stricter nesting rule.
  if (!acceptsNestedStatement(key, loop->loopKindCode == loopkind::forLoop)) return nullptr;
  if (!head.nextSymbol(symbol) || symbol != L"(") return nullptr;
  // The enclosing loops' indices name range bounds while the head is read.
  loop->parent = innermostStatement();
  // At least one index is required; nextIndex tells whether another follows.
  do {
    if (!readLoopIndex(head, *loop)) return nullptr;
  } while (head.nextIndex());
  if (head.current() != L')') return nullptr;
  // The link served only the lookups above; attachStatement sets the parent again and counts the
  // child.
  loop->parent = nullptr;
  return attachStatement(std::move(loop));
}

// Reads one index as a name, a symbol and a word: "in" takes an index set or a range, "=" a single
// value. The index joins the loop only at the end, so a range can use the earlier indices of the
// same head but not its own.
bool CModelReader::readLoopIndex(CLoopManager& head, CFormulaLoop& loop) {
  auto index = std::make_unique<LoopIndex>();
  std::wstring written, symbol, word;
  if (!head.nextWord(written) || written.empty()) return false;
  std::wstring indexName = written;
  // makeIndexName changes its argument, so the name as written is kept apart for later
  // comparisons.
  index->instance = makeIndexName(indexName);
  index->writtenName = written;
  bool found = false;
  index->symbol = namer_ ? namer_->resolveName(indexName, &found) : nullptr;
  if (!index->symbol || !head.nextSymbol(symbol) || !head.nextWord(word)) return false;
  if (symbol == L"in") {
    index->form = loopform::in;
    // A set of that name comes first; only without one is the word read as a range.
    index->indexSet = context_->indexSets ? context_->indexSets->find(word.c_str()) : nullptr;
    if (!index->indexSet &&
        !parseRange(loop, word, index->lower, index->upper, index->lowerSymbol, index->upperSymbol))
      return false;
  } else if (symbol == L"=") {
    index->form = loopform::single;
    double x = 0;
    const Symbol* global = nullptr;
    // The word is tried as a number or date, then as a global symbol, and otherwise stands for
    // itself: "= 5" stores the value 5, and "= abc" with no such symbol stores the text abc.
    if (parseNumberOrDate(word, x))
      index->singleValue = x;
    else if ((global = findSymbol(word)) && global->value.kind <= kind::number)
      index->singleValue = global->value.number;
    else if (global && global->value.kind == kind::text)
      index->singleText = global->value.text;
    else
      index->singleText = word;
  } else {
    return false;
  }
  // Ranges have no index set, hence the null test, without which two ranges would count as equal.
  // The same name twice in one head gets the same number from makeIndexName, as this loop is not
  // yet among the statements, and so is caught by its symbol.
  const bool repeated =
      std::any_of(loop.indices.begin(), loop.indices.end(), [&](const auto& other) {
        return (index->indexSet && other->indexSet == index->indexSet) ||
               other->symbol == index->symbol;
      });
  if (repeated) return failWith(kErrorDuplicateLoopIndices, written);
  loop.indices.push_back(std::move(index));
  return true;
}

// Appends a number that no attached loop uses for this name, ignoring ASCII case, and returns it.
// The first i becomes i_i0; with instances 0 and 1 present, the next becomes i_i2.
std::int32_t CModelReader::makeIndexName(std::wstring& name) {
  std::int32_t instance = 0;
  for (const auto& statement : context_->statements) {
    if (statement->kind != statementkind::loop) continue;
    for (const auto& index : static_cast<const CFormulaLoop&>(*statement).indices)
      if (equalsIgnoringAsciiCase(index->writtenName, name))
        instance = std::max(instance, index->instance + 1);
  }
  name += L"_i" + std::to_wstring(instance);
  return instance;
}

// Splits at the first "..", so "1..n" gives 1 and n. A bound taken from a symbol stores both its
// present value and the symbol.
bool CModelReader::parseRange(CFormulaLoop& loop, const std::wstring& text, std::int32_t& lower,
                              std::int32_t& upper, Symbol*& lowerSymbol, Symbol*& upperSymbol) {
  const std::size_t dots = text.find(L"..");
  if (dots == std::wstring::npos) return false;
  // A bound named by a loop index (of this loop or an enclosing one) or a
  // global symbol holding a number.
  const auto symbolBound = [&](const std::wstring& written, std::int32_t& bound, Symbol*& named) {
    const std::wstring name = lowerAscii(written);
    // Loop indices hide global symbols of the same name.
    Symbol* symbol = CJCodeObj::findLoopIndex(&loop, name);
    if (!symbol) symbol = symbols_->find(name);
    if (!symbol) return failWith(kErrorUnrecognizedJsonIdentifier, written);
    if (symbol->value.kind > kind::number || !truncateToInt32(symbol->value.number, bound))
      return false;
    named = symbol;
    return true;
  };
  const std::wstring lowerText = text.substr(0, dots);
  const std::wstring upperText = text.substr(dots + 2);
  const NumberBound lowerNumber = readNumberBound(lowerText, lower);
  if (lowerNumber == NumberBound::refused) return false;
  if (lowerNumber == NumberBound::none && !symbolBound(lowerText, lower, lowerSymbol)) return false;
  const NumberBound upperNumber = readNumberBound(upperText, upper);
  if (upperNumber != NumberBound::none) return upperNumber == NumberBound::read;
  // Only the upper bound may name an index set, which stands for its count: a set of 12 elements
  // makes "1..name" end at 12. The set goes before a symbol of that name.
  const IndexSet* set =
      context_->indexSets ? context_->indexSets->find(lowerAscii(upperText).c_str()) : nullptr;
  if (set) {
    upper = set->count;
    return true;
  }
  return symbolBound(upperText, upper, upperSymbol);
}

// Turns one entry into an if statement with an assignment for "then" and, when "else" is a text, a
// second one. Returns the assigned symbol, or null after an error.
Symbol* CModelReader::readConditionalEntry(EntryRecord& entry, SectionState state) {
  if (state != section::preProcessor) {
    failWith(kErrorStatementInWrongSection, entry.name);
    return nullptr;
  }
  if (entry.ifText.kind != kind::text || entry.thenText.kind != kind::text) {
    failWith(kErrorIfThenElse, entry.name);
    return nullptr;
  }
  CIfStatement* statement = makeIfStatement(L"if(" + entry.ifText.text + L")");
  if (!statement) {
    failWith(kErrorInvalidStatement, entry.name);
    return nullptr;
  }
  // No body is read through readStatementBody here, so the line is set directly.
  statement->line = entry.line;
  std::wstring base;
  std::vector<Symbol*> indices;
  if (!symbols_->splitIndexedName(entry.name, base, statement, indices)) {
    failWith(kErrorIncompatibleJsonAssignment, entry.name);
    return nullptr;
  }
  bool existed = false;
  Symbol* symbol = namer_ ? namer_->resolveName(base, &existed) : nullptr;
  if (!symbol) {
    failWith(kErrorGeneralJson, entry.name);
    return nullptr;
  }
  // A symbol already assigned under a statement is a duplicate; one that merely has a definition
  // can still go on, provided it holds no formula.
  if (existed && symbol->definition && symbol->definition->statement) {
    failWith(kErrorDuplicatedJsonAssignment, entry.name);
    return nullptr;
  }
  if (!makeEntryArray(entry, *symbol)) return nullptr;
  if (symbol->definition && symbol->definition->formulaText) {
    failWith(kErrorSeveralFormulas, entry.name);
    return nullptr;
  }
  if (!symbol->definition) symbol->definition = std::make_unique<CodeBlock>();
  symbol->definition->formulaText = entry.thenText.text;
  symbol->definition->modelLine = entry.line;
  if (!symbol->definition->statement) symbol->definition->statement = statement;
  symbol->line = entry.line;
  // Evaluated like any formula entry of the section.
  context_->preprocessorFormulas.push_back(symbol);
  // The "then" text is already in the symbol's definition, so no text is passed; the "else"
  // assignment carries its own. With both, childCount grows by 2.
  statement->body.appendAssignment(
      std::make_unique<CAssign>(symbol, indices, entry.line, nullptr, nullptr));
  ++statement->childCount;
  if (entry.elseText.kind == kind::text) {
    statement->elsePart.appendAssignment(std::make_unique<CAssign>(
        symbol, indices, entry.line, entry.elseText.text.c_str(), nullptr));
    ++statement->childCount;
  }
  return symbol;
}

}  // namespace kelvo
