// The formula compiler's expression levels, from comparisons down to the
// primaries, and the references. Each level compiles its operands through
// the next tighter one and emits its operator after the right operand:
//
//   comparison     concatenation { (= < > <= >= <> in) concatenation }
//   concatenation  additive { & additive }
//   additive       term { (+ -) term }
//   term           power { (* /) power }
//   power          postfix { ^ prefixed { % } }
//   postfix        prefixed { % }
//   prefixed       { + - @ } rangeChain
//   rangeChain     primary { : primary }
//
// So a prefix minus binds tighter than '^' (-2^2 is 4), '%' binds tighter
// than '^' on both sides (2^3% is 2^(3%)), and ':' binds tighter than the
// prefix operators (-A1:B2 is -(A1:B2)).
#include "kelvomod/formula/CFormulaCompiler.h"

#include "kelvomod/formula/CFormulaCompilerShared.h"
#include "kelvomod/formula/CFormulaLexer.h"
#include "kelvomod/formula/CFormulaRewriter.h"
#include "kelvomod/formula/CLetObj.h"
#include "kelvomod/formula/ConstantSymbol.h"
#include "kelvomod/formula/DepthLimit.h"
#include "kelvomod/formula/FormulaCharClass.h"
#include "kelvomod/formula/FormulaToken.h"
#include "kelvomod/formula/ReferenceText.h"
#include "kelvomod/model/statements/CJCodeObj.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CellSymbolIndex.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/CodeSegment.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Opcode.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <string_view>

namespace kelvo {
namespace {

using enum FormulaTokenKind;

// A symbol with this flag gets kVolatileFlag each time a reference to it is compiled, and
// isConstantZero() refuses it, so a product with it as its sole zero is not folded.
constexpr std::uint16_t kForcedVolatileFlag = 0x2000;
// Diagnostic of a whole-formula reference to another workbook.
constexpr DiagnosticType kExternalWorkbookFormula = 4;
// Scopes whose dependency lists collect the references of their code.
constexpr std::int32_t kCollectingScopeKinds[] = {framekind::lambda, 5, 7};

using TypeCode = CFormulaCompiler::TypeCode;

// The type of two operands combined by an arithmetic operator.
TypeCode combine(TypeCode a, TypeCode b, bool division) {
  // The order of the tests is the rule: a failed operand outweighs text, text outweighs a number,
  // and a number outweighs an operand of unknown type. So text + any is an error, while number +
  // any is a number.
  if (a == CFormulaCompiler::kTypeFailed || b == CFormulaCompiler::kTypeFailed)
    return CFormulaCompiler::kTypeFailed;
  if (a == CFormulaCompiler::kTypeText || b == CFormulaCompiler::kTypeText)
    return CFormulaCompiler::kTypeError;
  // Division gives a number even for two integers, since 1/2 is no integer. The same two operands
  // under '+' fall through to kTypeInteger at the end.
  if (a == CFormulaCompiler::kTypeNumber || b == CFormulaCompiler::kTypeNumber || division)
    return CFormulaCompiler::kTypeNumber;
  if (a == CFormulaCompiler::kTypeAny || b == CFormulaCompiler::kTypeAny)
    return CFormulaCompiler::kTypeAny;
  return CFormulaCompiler::kTypeInteger;
}

// The type of an operator whose result type is fixed (comparison,
// concatenation), unless an operand failed.
TypeCode fixedType(TypeCode a, TypeCode b, TypeCode result) {
  return a == CFormulaCompiler::kTypeFailed || b == CFormulaCompiler::kTypeFailed
             ? CFormulaCompiler::kTypeFailed
             : result;
}

bool isFileName(std::wstring_view text) {
  // The size test is strict, so a bare ".xls" is no file name. The match is on the exact ending,
  // which is why ".xlsx" needs its own entry beside ".xls". The comparison is case-sensitive.
  for (std::wstring_view extension : {L".xls", L".xlsx", L".xlsm", L".xla"})
    if (text.size() > extension.size() && text.ends_with(extension)) return true;
  return false;
}

}  // namespace

// --- Tokens and code ---------------------------------------------------------

void CFormulaCompiler::next() {
  // The token belongs to the lexer and is overwritten by the next read, so a caller that needs its
  // text or kind afterwards must copy it or finish with it first. tokenCode repeats the kind as a
  // number, for the token tables and for kinds that are emitted directly as opcodes.
  token = &lexer->nextToken(scope);
  tokenCode = static_cast<std::uint32_t>(token->kind);
}

// Without a code buffer nothing is written and the result is false. The expression levels ignore
// that result, so they still parse and work out types.
bool CFormulaCompiler::emit(std::uint8_t op) { return code && code->emitByte(op); }

// The operand is stored as the symbol's id, not as a pointer. constantZeroFactor() relies on this
// when it looks a decoded operand up in the statement's dependency list.
bool CFormulaCompiler::emit(std::uint8_t op, const Symbol* operand) {
  return emit(op) && code->emitInt(operand->id);
}

// Errors are kept in the context, not passed up by return value, so each level asks here after
// compiling an operand. The reverse does not hold: reference() can return kTypeFailed without
// raising an error itself, and then parsing goes on with a failed type.
bool CFormulaCompiler::pending() const { return context->threadErrorCount() != 0; }

void CFormulaCompiler::fail(ErrorCode errorCode, const std::wstring& detail) {
  context->setErrorForSymbol(errorCode, detail.empty() ? nullptr : detail.c_str(), statement);
}

// Offsets taken here mark where an operand's code starts, for folding products and merging ranges.
// Without a code buffer every offset is 0, so a caller must check code before reading anything
// into a difference of offsets.
std::int32_t CFormulaCompiler::position() const { return code ? code->cursor() : 0; }

// --- Expression levels ---------------------------------------------------------

TypeCode CFormulaCompiler::expression() {
  // parenthesised() calls back into expression(), so each open bracket adds a level of recursion.
  // The guard has to stay in scope until this call returns, because the nested calls run inside
  // it.
  const DepthLimit level(nesting_, kMaxNesting);
  if (!level.allowed()) {
    fail(kErrorExpressionTooLong, L" nested too deeply");
    return kTypeFailed;
  }
  const TypeCode type = comparison();
  // OpEnd belongs to the end of the formula. A bracketed expression normally stops at its closing
  // bracket instead, emits no OpEnd, and leaves the ending token unread for its caller to judge.
  if (tokenCode == tokenOf(End)) emit(OpEnd);
  if (!containsCode(tokenCode, ExpressionEndTokens))
    fail(kErrorUnexpectedEndOfFormula, token->text);
  return pending() ? kTypeFailed : type;
}

TypeCode CFormulaCompiler::comparison() {
  TypeCode type = concatenation();
  // The loop groups from the left: 1<2<3 compiles as (1<2)<3, so the second comparison gets the
  // boolean result of the first as its left operand. An error ends the loop before more tokens are
  // read.
  while (!pending() && containsCode(tokenCode, ComparisonTokens)) {
    // The kind of an operator token doubles as its opcode. It must be saved before next(), which
    // overwrites tokenCode, because the operator is emitted after the right operand.
    const auto op = static_cast<std::uint8_t>(tokenCode);
    next();
    const TypeCode right = concatenation();
    emit(op);
    type = fixedType(type, right, kTypeBoolean);
  }
  return pending() ? kTypeFailed : type;
}

TypeCode CFormulaCompiler::concatenation() {
  TypeCode type = additive();
  while (!pending() && tokenCode == tokenOf(Concat)) {
    next();
    const TypeCode right = additive();
    emit(OpConcat);
    // The result is text whatever the operands are: 1&2 has type text although both sides are
    // numbers. Only a failed operand changes that.
    type = fixedType(type, right, kTypeText);
  }
  return pending() ? kTypeFailed : type;
}

TypeCode CFormulaCompiler::additive() {
  TypeCode type = term();
  // Left grouping matters for '-': 10-4-3 is emitted as 10 4 - 3 -, which gives 3. Compiling the
  // right side through additive() instead would give 10-(4-3), which is 9.
  while (!pending() && containsCode(tokenCode, AdditiveTokens)) {
    const auto op = static_cast<std::uint8_t>(tokenCode);
    next();
    const TypeCode right = term();
    emit(op);
    type = combine(type, right, false);
  }
  return pending() ? kTypeFailed : type;
}

TypeCode CFormulaCompiler::term() {
  // A product with a constant-zero factor folds to the constant 0.
  const bool folding = (options & kFoldZeroProducts) && context->sourceMode != 2;
  // The start of the whole product is kept so that foldToZero() can rewind over all its factors,
  // not just the one that is zero.
  const std::int32_t start = position();
  TypeCode type = power();
  // The first factor counts only if '*' or '/' follows. A lone reference to a zero cell is no
  // product and must stay a reference.
  bool zero = folding && constantZeroFactor(start) &&
              containsCode(tokenCode, MultiplicativeTokens);
  while (!pending() && containsCode(tokenCode, MultiplicativeTokens)) {
    const auto op = static_cast<std::uint8_t>(tokenCode);
    next();
    const std::int32_t factor = position();
    const TypeCode right = power();
    // A later factor counts only after '*'. A zero divisor does not make the result zero, so it
    // must not set the mark.
    if (folding && op == OpMultiply && constantZeroFactor(factor)) zero = true;
    emit(op);
    type = combine(type, right, op == OpDivide);
  }
  // Folding waits until every factor has been compiled, so syntax errors in later factors are
  // still found and their references are already in the dependency list. The fold replaces the
  // code alone; the dependencies and the combined type stay.
  if (zero && !pending()) foldToZero(start);
  return pending() ? kTypeFailed : type;
}

TypeCode CFormulaCompiler::power() {
  TypeCode type = postfix();
  // The right operand is read by prefixed(), not by power(), so a chain groups from the left:
  // 2^3^2 is (2^3)^2, which is 64, not 2^9.
  while (!pending() && tokenCode == tokenOf(Power)) {
    next();
    TypeCode right = prefixed();
    // prefixed() stops before '%', so the signs that belong to the exponent are taken here, ahead
    // of OpPower. In 2^50% the exponent is therefore 0.5. Each further '%' emits one more
    // OpPercent.
    for (; !pending() && tokenCode == tokenOf(Percent); next()) {
      emit(OpPercent);
      if (right == kTypeText) right = kTypeError;
    }
    emit(OpPower);
    type = combine(type, right, false);
  }
  return pending() ? kTypeFailed : type;
}

TypeCode CFormulaCompiler::postfix() {
  TypeCode type = prefixed();
  // A run of signs is applied one by one: 500%% is divided by 100 twice and gives 0.05. A
  // percentage of text is typed as an error.
  for (; !pending() && tokenCode == tokenOf(Percent); next()) {
    emit(OpPercent);
    if (type == kTypeText) type = kTypeError;
  }
  return pending() ? kTypeFailed : type;
}

TypeCode CFormulaCompiler::prefixed() {
  // Minus signs count 1, 2, 1, 2, ...: an odd run negates once, an even
  // run twice.
  std::int32_t negations = 0;
  bool lastWasMinus = false;
  bool lastWasAt = false;
  bool someAt = false;
  // The whole run of prefix operators is read before the operand, but their opcodes can only
  // follow the operand's code, so the run is summed up in the counter and the flags. A '+' changes
  // none of them: -+A1 compiles like -A1.
  for (;; next()) {
    if (tokenCode == tokenOf(Minus)) {
      negations = negations == 1 ? 2 : 1;
      lastWasMinus = true;
      lastWasAt = false;
    } else if (tokenCode == tokenOf(At)) {
      lastWasAt = true;
      lastWasMinus = false;
      someAt = true;
    } else if (tokenCode != tokenOf(Plus)) {
      break;
    }
  }
  // With model names a dot selects a member, so the operand goes through memberAccess() in place
  // of rangeChain(), and ':' is not taken as a range operator at this level.
  const TypeCode type = modelNames ? memberAccess() : rangeChain();
  if (pending()) return kTypeFailed;
  auto negate = [&] {
    for (std::int32_t i = 0; i < negations; ++i) emit(OpNegate);
  };
  // The operator written last stands next to the operand and must be applied first. -@A1 emits the
  // intersection and then the negation; @-A1 emits the negation and then the intersection. However
  // many '@' were written, one OpIntersect is emitted.
  if (lastWasMinus) {
    negate();
    if (someAt) emit(OpIntersect);
  } else if (lastWasAt) {
    emit(OpIntersect);
    negate();
  }
  return type;
}

TypeCode CFormulaCompiler::rangeChain() {
  std::int32_t left = position();
  TypeCode type = primary();
  for (bool first = true; !pending() && tokenCode == tokenOf(Colon); first = false) {
    next();
    const std::int32_t right = position();
    const TypeCode rightType = primary();
    if (pending()) break;
    // Only the first pair is offered to the rewriter, with the offsets where the two operands'
    // code begins. In A1:B2:C3 the left side of the second ':' is already a combined range, so
    // that pair gets OpRange. After a successful merge OpRange must be left out, since the pair
    // has become one operand.
    const bool merged = first && rewriterApplies() && rewriter->active &&
                        rewriter->mergeRangeOperands(statement, left, right);
    if (!merged) emit(OpRange);
    if (rightType == kTypeFailed) type = kTypeFailed;
    left = right;
  }
  return pending() ? kTypeFailed : type;
}

TypeCode CFormulaCompiler::memberAccess() {
  TypeCode type = primary();
  while (!pending() && tokenCode == tokenOf(Dot)) {
    next();
    if (tokenCode != tokenOf(Name)) {
      fail(kErrorInvalidExpression, token->text);
      return kTypeFailed;
    }
    // Each member is named by a text operand. The lexer reads the members
    // after the first as one name (a.b), since a member is no known name.
    const std::wstring members = token->text;
    // The bound includes the end of the text so that an empty last member is noticed: "a." yields
    // "a" and then an empty piece at position 2, which fails below. "a.b" yields "a" at 0 and "b"
    // at 2, and then start is 4 and the loop ends.
    for (std::size_t start = 0; start <= members.size();) {
      const std::size_t dot = std::min(members.find(L'.', start), members.size());
      Symbol* member =
          dot > start ? symbols->findOrInsert(members.substr(start, dot - start)) : nullptr;
      if (!member) {
        fail(kErrorInvalidExpression, members);
        return kTypeFailed;
      }
      emit(OpString, member);
      // One OpPath follows each member name, so x.a.b is compiled as x, "a", path, "b", path, each
      // step working on the result of the one before.
      emit(OpPath);
      // What a member holds is not known while compiling, so the type becomes kTypeAny. A text has
      // no members and gives an error type, and a failed type is kept.
      if (type != kTypeFailed) type = type == kTypeText ? kTypeError : kTypeAny;
      start = dot + 1;
    }
    next();
  }
  return pending() ? kTypeFailed : type;
}

TypeCode CFormulaCompiler::primary() {
  switch (static_cast<FormulaTokenKind>(tokenCode)) {
    case FunctionName:
      if (inRecursiveLambda && token->functionInfo.code == 703) return compileIfJumps();
      return compileCall();
    case Constant:
    case Number:
    case Array:
      return constant();
    case Text:
      return text();
    case Name:
      return name();
    case LeftParen:
      return parenthesised();
    case IndexedName:
      return compileIndexedName();
    default:
      fail(kErrorInvalidExpression, token->text);
      return kTypeFailed;
  }
}

TypeCode CFormulaCompiler::parenthesised() {
  next();
  const TypeCode type = expression();
  if (pending()) return kTypeFailed;
  // A comma inside plain brackets, as in (A1,B2), would be a reference of several areas. It is
  // tested before the bracket so that it gets its own message and not the one for a missing
  // bracket.
  if (tokenCode == tokenOf(Comma)) {
    fail(kErrorMultiAreaRange);
    return kTypeFailed;
  }
  if (tokenCode != tokenOf(RightParen)) {
    fail(kErrorMissingRightParen);
    return kTypeFailed;
  }
  // The brackets leave an instruction of their own in the code. One effect is that a bracketed
  // reference is longer than a single instruction, so constantZeroFactor() does not recognise it.
  emit(OpParen);
  next();
  return type;
}

// --- Constants, texts and names ------------------------------------------------------

TypeCode CFormulaCompiler::constant() {
  if (tokenCode == tokenOf(Array)) ++functionSources;  // an array of names
  Symbol* symbol = constants_.find(*symbols, token->text, token->value);
  if (!symbol) return kTypeFailed;
  // The kinds that primary() sends here serve as their own opcodes, so one emit covers them all.
  emit(static_cast<std::uint8_t>(tokenCode), symbol);
  next();
  // After next() the current token is the one behind the constant, so a comma or closing bracket
  // means that the constant ends an argument. The other branch adds the constant only while the
  // dependency list is empty, which makes it the first entry.
  if (constantsAreDependencies && (tokenCode == tokenOf(Comma) || tokenCode == tokenOf(RightParen)))
    statement->list.append(symbol, true);
  else if (context->firstDependencySwitch && statement && !statement->list.head)
    statement->list.append(symbol, true);
  return static_cast<TypeCode>(symbol->value.kind);
}

TypeCode CFormulaCompiler::text() {
  ++functionSources;  // a function's name, or a LET name bound to a LAMBDA
  // Where a bare function name arrives as text (BYROW(A1:B3, f)), a LET
  // name bound to a LAMBDA hands on the LAMBDA.
  if (Symbol* lambda = lexer->namesAsText() ? letBoundLambda(token->text) : nullptr) {
    emit(OpName, lambda);
    next();
    return static_cast<TypeCode>(lambda->value.kind);
  }
  // The value is set only for a symbol made here. A symbol that already exists under this text may
  // hold a value of its own, which must not be overwritten.
  Symbol* symbol = symbols->find(token->text);
  if (!symbol) {
    symbol = symbols->findOrInsert(token->text);
    if (!symbol) return kTypeFailed;
    symbol->value.setString(token->text);
  }
  emit(OpString, symbol);
  next();
  if (context->firstDependencySwitch && statement && !statement->list.head)
    statement->list.append(symbol, true);
  return kTypeText;
}

TypeCode CFormulaCompiler::name() {
  // The walk below goes from the innermost frame outwards, so a name bound in an inner scope hides
  // the same name further out.
  if (!scope) return reference();
  // Inside a scope: a member of this scope or of an enclosing one; the
  // global scope turns the name into a reference of the owner's formula.
  for (const FunctionFrame* frame = scope; frame; frame = frame->enclosing) {
    if (frame->kind == framekind::global) {
      Symbol* const inner = statement;
      // The reference has to be resolved and recorded for the formula that owns the scope, so
      // statement is switched for the one call. reference() has many early returns, and restoring
      // out here covers all of them.
      statement = scope->owner;
      const TypeCode type = reference();
      statement = inner;
      return type;
    }
    if (Symbol* member = frame->findMember(token->text)) {
      // A name bound to a LAMBDA is called, or handed to a function that
      // takes a LAMBDA, as the LAMBDA itself would be.
      const CLetObj* let = letObjectOf(frame);
      const bool boundToLambda = let && let->bindsLambda(member);
      if (boundToLambda && lambdaCallDepth == 0) {
        fail(kErrorMissingLeftParen, token->text);
        return kTypeFailed;
      }
      // Only a LET name bound to a value other than a LAMBDA surely is no
      // function.
      if (!let || boundToLambda) ++functionSources;
      emit(OpName, member);
      next();
      return static_cast<TypeCode>(member->value.kind);
    }
  }
  // Outside every scope chain that reaches the global one: the name as text.
  Symbol* global = symbols->findOrInsert(token->text);
  if (!global) return kTypeFailed;
  emit(OpString, global);
  next();
  return static_cast<TypeCode>(global->value.kind);
}

Symbol* CFormulaCompiler::missingArgument() {
  // All omitted arguments share this one symbol, so nothing specific to one call may be stored in
  // it.
  Symbol* symbol = symbols->findOrInsert(L"MisArg");
  if (symbol) symbol->value.setKind(kind::missing);
  return symbol;
}

Symbol* CFormulaCompiler::integerConstant(std::int32_t n) {
  // The decimal text and the value go through the same lookup as constants written in a formula.
  Value value(context);
  value.setInteger(n);
  return constants_.find(*symbols, std::to_wstring(n), value);
}

// --- Constant-zero products ----------------------------------------------------------

bool CFormulaCompiler::isConstantZero(const Symbol& s) const {
  const Value& v = s.value;
  // Besides being zero, the value must have nothing that could change it later: no formula, no
  // binding to the model, no dependencies and no forced recalculation. Dropping one of these tests
  // would freeze a zero that holds only for now.
  return v.kind <= kind::number && v.number == 0 && !s.definesFormula() && !v.binding &&
         !s.list.head && !(s.flags & kForcedVolatileFlag);
}

bool CFormulaCompiler::constantZeroFactor(std::int32_t from) const {
  // The factor must consist of exactly one instruction with an operand. A longer factor, such as a
  // sum or a bracketed reference, is rejected by its length before anything is decoded.
  if (!code || code->cursor() - from != kLongInstructionLength) return false;
  std::int32_t operand = 0;
  std::int32_t at = from;
  // Only a reference qualifies. A literal 0 is emitted under its token kind, not as OpName, so
  // 0*A1 is not folded, while A1*B1 is when A1 holds a constant zero.
  if (code->decode(operand, nullptr, &at) != OpName || !statement) return false;
  const Symbol* s = statement->list.byId(operand, -1);
  return s && isConstantZero(*s);
}

void CFormulaCompiler::foldToZero(std::int32_t from) {
  Symbol* zero = integerConstant(0);
  // The constant is fetched before the cursor moves, so if it cannot be made, the code of the
  // product stays whole.
  if (!zero || !code->setCursor(from)) return;
  emit(OpNumber, zero);
}

// --- References ------------------------------------------------------------------------

std::int32_t CFormulaCompiler::referenceBook() const {
  // An override of 0 or more wins, so a negative value means none is set. Otherwise the formula's
  // own cell decides, and a statement without a cell falls back to 0. referenceSheet() follows the
  // same rule.
  if (bookOverride >= 0) return bookOverride;
  const CellLocation* at = statement ? statement->value.location.get() : nullptr;
  return at ? at->book : 0;
}

std::int32_t CFormulaCompiler::referenceSheet() const {
  if (sheetOverride >= 0) return sheetOverride;
  const CellLocation* at = statement ? statement->value.location.get() : nullptr;
  return at ? at->sheet : 0;
}

bool CFormulaCompiler::isExternalWorkbookFormula(const std::wstring& referenceText) {
  // The reference must be the whole formula: none compiled before it and no text left after it. In
  // A1+[Book.xlsx]Sheet1!B1 the count is already 1, so the answer is false.
  if (referenceCount != 0 || !lexer->atEnd()) return false;
  const std::size_t bang = referenceText.find(L'!');
  if (bang == std::wstring::npos) return false;
  const std::wstring_view before = std::wstring_view(referenceText).substr(0, bang);
  const std::size_t open = before.find(L'[');
  const bool bracketed =
      open != std::wstring_view::npos && before.find(L']', open) != std::wstring_view::npos;
  std::wstring_view file = before;
  if (!file.empty() && file.front() == L'\'') file.remove_prefix(1);
  if (!file.empty() && file.back() == L'\'') file.remove_suffix(1);
  // '[Book.xlsx]Sheet1'!A1 is recognised by its brackets, and 'Book.xlsx'!Total by the file name
  // once the quotes are off. Sheet1!A1 has neither and is an ordinary reference.
  return bracketed || isFileName(file);
}

void CFormulaCompiler::noteNewReferenceSymbol(Symbol& s) {
  if (context->model->bindInputs(s.value) || (rewriter && rewriter->isInListedRange(s.value)))
    s.flags |= kVolatileFlag;
  const CellLocation* at = s.value.location.get();
  // The last row and column are inclusive, so a single cell has them equal to the first ones. Only
  // larger ranges are entered in the list.
  if (at && (at->lastRow != at->row || at->lastColumn != at->column))
    symbols->rangeSymbols.append(&s);
}

void CFormulaCompiler::recordReferenceText(const Symbol& s) {
  const CellLocation* at = s.value.location.get();
  std::wstring canonical;
  if (!statement || !at || !cellRangeText(*at, canonical)) return;
  const CellLocation* own = statement->value.location.get();
  // The sheet is added only when it differs from the formula's own, so a reference within the same
  // sheet is recorded without it.
  if (own && own->sheet != at->sheet) canonical = qualifiedReferenceName(0, at->sheet, canonical);
  if (!statement->definition) statement->definition = std::make_unique<CodeBlock>();
  CodeBlock::Extras& extras = statement->definition->extras();
  // The two lists run in parallel: the text as written and its canonical form share an index, so
  // they must be appended together.
  extras.referenceTexts.push_back(token->writtenForm);
  extras.canonicalReferenceTexts.push_back(canonical);
}

void CFormulaCompiler::addDependency(Symbol* s) {
  if (statement) statement->list.append(s, true);
  // Only the nearest collecting scope records the symbol. The break keeps outer scopes from
  // listing a reference that belongs to an inner one.
  for (FunctionFrame* frame = scope; frame; frame = frame->enclosing)
    if (std::ranges::find(kCollectingScopeKinds, frame->kind) != std::end(kCollectingScopeKinds)) {
      frame->list.append(s, true);
      break;
    }
}

TypeCode CFormulaCompiler::reference() {
  // The token's own text, which stays until the next token is read.
  const std::wstring& referenceText =
      token->text.find(L"https:") != std::wstring::npos ? token->writtenForm : token->text;
  const std::int32_t book = referenceBook();
  const std::int32_t sheet = referenceSheet();
  const bool registering = context->modelKind == 9 || context->sourceMode == 3;

  Symbol* s = nullptr;
  // While registering, the search for a known symbol is skipped on purpose. Registration happens
  // further down under the condition that s is still null, so a symbol found here would leave its
  // cells unregistered.
  if (!dimensionMode && !registering && symbols->holdsQualifiedNames()) {
    // A plain cell reference is found by its position, any other text by
    // its qualified name.
    std::int32_t row = 0;
    std::int32_t column = 0;
    if (CellSymbolIndex::readCellText(referenceText, row, column) &&
        CellSymbolIndex::positionOf(book, sheet, row, column) != 0)
      s = symbols->findCell(book, sheet, row, column);
    else
      s = symbols->find(qualifiedReferenceName(book, sheet, referenceText));
  }
  if (!s && context->workbookModelCells && context->workbook && !dimensionMode && !registering &&
      !token->spill && !token->dotColon && !token->colonDot && isOperatorOperand()) {
    Value cell(context);
    // The cell's value goes into the code as a constant, and this return skips the reference count
    // and the dependency list. The formula thus keeps no link to the cell.
    if (context->workbook->readConstantCell(book, sheet, referenceText, cell))
      return constantCell(cell);
  }
  if (!s) {
    if (isExternalWorkbookFormula(referenceText)) {
      context->addDiagnostic(kExternalWorkbookFormula, referenceText.c_str(), statement);
      bool open = false;
      if (context->allowExternalWorkbooks && context->workbook) {
        CellLocation target;
        open = context->workbook->parseReferenceText(book, referenceText, target, false);
      }
      // When the target workbook cannot be used, the formula emits no code here. externalSeen and
      // kTypeExternal tell the caller, and no error is raised.
      if (!open) {
        externalSeen = true;
        next();
        return kTypeExternal;
      }
    }
    if (CWorkbookLink* link = context->workbook.get()) {
      const std::int32_t lastId = symbols->lastId;
      bool found = false;
      s = link->resolveReference(book, sheet, referenceText, found, dimensionMode ? L"d" : nullptr);
      // An id above the last one noted before the call means that the lookup has just created the
      // symbol. An existing symbol must not be entered in the range list again.
      if (s && s->id > lastId) noteNewReferenceSymbol(*s);
    } else if (modelNames) {
      s = resolveModelName(referenceText);
      if (!s) return kTypeFailed;
    }
    if (s && context->sourceMode == 2 && token->innerBlank) recordReferenceText(*s);
    if (s && registering && registerCells && paramCallDepth == 0 && sourceCallDepth == 0) {
      if (context->sourceMode == 3)
        registerRangeInputs(*s);
      else
        registerRangeCells(*s);
    }
  }
  if (!s) {
    next();
    // No error is raised here; the failed type alone travels up through combine() and fixedType().
    // The token is still consumed, so the rest of the formula can be parsed.
    return kTypeFailed;
  }
  if (s->flags & kForcedVolatileFlag) s->flags |= kVolatileFlag;
  ++referenceCount;
  ++functionSources;
  emit(OpName, s);
  addDependency(s);
  // The suffix works on the reference, so its opcode must follow the OpName emitted above. The
  // trim call below likewise takes that reference as its single argument.
  if (token->spill) {
    emit(OpSpill);
    s->markVolatile(1);
  }
  if ((token->dotColon || token->colonDot) && !emitTrimCall(token->dotColon, token->colonDot)) {
    next();
    return kTypeFailed;
  }
  next();
  return static_cast<TypeCode>(s->value.kind);
}

bool CFormulaCompiler::isOperatorOperand() const {
  const auto isOperator = [](wchar_t c) {
    constexpr std::wstring_view kOperators = L"+-*/^&=<>";
    return std::find(kOperators.begin(), kOperators.end(), c) != kOperators.end();
  };
  const wchar_t after = lexer->upcomingChar();
  // '%' is tested only behind the operand, because it is a postfix operator. The operator in front
  // is sought past any spacing. In A1*2 and in 2 * A1 the cell is an operand; in SUM(A1) it stands
  // between brackets and is not.
  if (isOperator(after) || after == L'%') return true;
  std::size_t at = std::min(token->start, text_.size());
  while (at > 0 && isSpacing(text_[at - 1])) --at;
  return at > 0 && isOperator(text_[at - 1]);
}

TypeCode CFormulaCompiler::constantCell(const Value& value) {
  const bool boolean = value.kind == kind::boolean;
  // Booleans are kept under the names true and false and need OpLiteral; numbers have a lookup of
  // their own and need OpNumber. The same flag must choose both the symbol and the opcode.
  Symbol* symbol = boolean ? constants_.find(*symbols, value.number != 0 ? L"true" : L"false", value)
                           : constants_.findCellNumber(*symbols, value);
  next();
  if (!symbol) return kTypeFailed;
  emit(boolean ? OpLiteral : OpNumber, symbol);
  return static_cast<TypeCode>(symbol->value.kind);
}

bool CFormulaCompiler::emitTrimCall(bool leading, bool trailing) {
  constexpr BuiltinCode kTrimRange = 845;
  constexpr BuiltinCode kTrimLeading = 846;
  constexpr BuiltinCode kTrimTrailing = 847;
  struct Trim {
    BuiltinCode id;
    const wchar_t* name;
    const wchar_t* registeredName;
  };
  // Trimming both ends is one call, not two. With both flags false this would pick the trailing
  // form, so the caller must check that at least one is set.
  const Trim trim = leading && trailing ? Trim{kTrimRange, L"trimrange", L"TRIMRANGE"}
                    : leading           ? Trim{kTrimLeading, L"_tro_leading", L"_TRO_LEADING"}
                                        : Trim{kTrimTrailing, L"_tro_trailing", L"_TRO_TRAILING"};
  Symbol* call = makeCallSymbol(trim.id, 1, trim.name, trim.registeredName, nullptr, nullptr);
  if (!call) return false;
  emit(OpCall, call);
  return true;
}

Symbol* CFormulaCompiler::resolveModelName(const std::wstring& text) {
  // Inside a procedural statement a loop index comes first.
  const CJCodeObj* node = statementNode;
  // A statement node set on the compiler comes first; otherwise the one stored with the
  // statement's definition is used. Without either, no loop index is looked for.
  if (!node && statement && statement->definition) node = statement->definition->statement;
  if (Symbol* index = node ? CJCodeObj::findLoopIndex(node, text) : nullptr) return index;
  ReferenceNamer* namer = context->referenceNamer.get();
  const std::int32_t lastId = symbols->lastId;
  bool found = false;
  Symbol* s =
      namer ? namer->resolveReference(referenceSheet(), text, &found, nullptr, false) : nullptr;
  // A model has no worksheet: a name made now that holds nothing is unknown,
  // also when it reads as a cell reference (a1) and so got a cell location,
  // unless it lies in a range that fills it.
  const bool madeEmpty = s && s->id > lastId && !s->definition && s->value.kind == kind::empty &&
                         !s->value.binding && (!s->value.location || !s->list.head);
  if (!s || madeEmpty) {
    fail(kErrorUnknownName, text);
    return nullptr;
  }
  return s;
}

// --- Registering referenced cells with the model ------------------------------------------

namespace {

// The cells of a multi-cell symbol that are not registered: cells holding
// text or bound to a model entry (onlyText: text only), and cells that lie
// in the location of a dependency of the symbol.
std::vector<std::uint8_t> skippedCells(Symbol& s, const CellLocation& range, bool onlyText) {
  // Both ends are inclusive, hence the + 1. The flags lie row by row: a range of rows 2 to 5 and
  // columns 2 to 4 has 4 x 3 = 12 of them, and row 4, column 3 is at (4-2)*3 + (3-2) = 7.
  const std::int32_t rows = range.lastRow - range.row + 1;
  const std::int32_t columns = range.lastColumn - range.column + 1;
  std::vector<std::uint8_t> skip(static_cast<std::size_t>(rows) * columns, 0);
  const ValueArray* elements = s.value.kind == kind::array ? s.value.array.get() : nullptr;
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < columns; ++c) {
      // The array may be missing or smaller than the range. Cells without an element are left
      // unmarked here, but a dependency below can still mark them.
      if (!elements || r >= elements->rows || c >= elements->columns) continue;
      const Value& element = elements->at(r, c);
      if (element.kind == kind::text || (!onlyText && element.binding))
        skip[static_cast<std::size_t>(r) * columns + c] = 1;
    }
  for (SymbolList::Node* node = s.list.head; node; node = node->next) {
    const CellLocation* other = node->symbol ? node->symbol->value.location.get() : nullptr;
    CellLocation overlap;
    if (!other || !range.intersects(*other) || !range.intersect(*other, overlap)) continue;
    for (std::int32_t r = overlap.row; r <= overlap.lastRow; ++r)
      for (std::int32_t c = overlap.column; c <= overlap.lastColumn; ++c)
        skip[static_cast<std::size_t>(r - range.row) * columns + (c - range.column)] = 1;
  }
  return skip;
}

// The single cell (row, column) of the range.
void singleCell(const CellLocation& range, std::int32_t row, std::int32_t column,
                CellLocation& cell) {
  // Copying the whole range first carries over its book and sheet; then both corners are set to
  // the one cell.
  cell.assign(range);
  cell.row = cell.lastRow = row;
  cell.column = cell.lastColumn = static_cast<std::int16_t>(column);
}

}  // namespace

void CFormulaCompiler::registerRangeCells(Symbol& s) {
  if (s.definesFormula()) return;
  const CellLocation* range = s.value.location.get();
  if (!range || !range->isValid()) return;
  CWorkbookLink* link = context->workbook.get();
  bool added = false;
  if (range->lastRow != range->row || range->lastColumn != range->column) {
    const std::vector<std::uint8_t> skip = skippedCells(s, *range, false);
    const std::int32_t columns = range->lastColumn - range->column + 1;
    CellLocation cell;
    for (std::int32_t r = range->row; r <= range->lastRow; ++r)
      for (std::int32_t c = range->column; c <= range->lastColumn; ++c) {
        if (skip[static_cast<std::size_t>(r - range->row) * columns + (c - range->column)])
          continue;
        singleCell(*range, r, c, cell);
        if (link && link->isKnownRange(cell)) continue;
        // The call stands left of || so that it runs for every cell. With added in front, the
        // first success would stop all later cells from being added.
        added = context->model->addVariableCell(range->book, range->sheet, c, r) || added;
      }
  } else if (!s.value.binding && s.value.kind != kind::text &&
             !(link && link->isKnownRange(*range))) {
    added = context->model->addVariableCell(range->book, range->sheet, range->column, range->row);
  }
  // The indexes are rebuilt once after the loop, not per cell, and before bindInputs() looks for
  // the model's entries.
  if (added) context->model->rebuildIndexes(false);
  if (!s.value.binding && context->model->bindInputs(s.value)) s.flags |= kVolatileFlag;
}

void CFormulaCompiler::registerRangeInputs(Symbol& s) {
  if (s.definesFormula()) return;
  const CellLocation* range = s.value.location.get();
  if (!range || !range->isValid()) return;
  CWorkbookLink* link = context->workbook.get();
  if (range->lastRow == range->row && range->lastColumn == range->column) {
    // A single cell is left out if it is already bound, holds text, or is known to the workbook
    // link as a range or through a query.
    if (!s.value.binding && s.value.kind != kind::text &&
        !(link && (link->queryRange(*range) || link->isKnownRange(*range))))
      context->model->registerInputCell(range->book, range->sheet, range->column, range->row);
    return;
  }
  const std::vector<std::uint8_t> skip = skippedCells(s, *range, true);
  // Single cells are queried only if the query for the whole range gave an answer, which saves a
  // query per cell otherwise.
  const bool wholeAnswered = link && link->queryRange(*range);
  const std::int32_t columns = range->lastColumn - range->column + 1;
  std::vector<std::pair<std::int32_t, std::int32_t>> cells;  // (row, column) not skipped
  bool skipped = false;
  CellLocation cell;
  for (std::int32_t r = range->row; r <= range->lastRow; ++r)
    for (std::int32_t c = range->column; c <= range->lastColumn; ++c) {
      singleCell(*range, r, c, cell);
      const bool skipCell =
          skip[static_cast<std::size_t>(r - range->row) * columns + (c - range->column)] ||
          (link && link->isKnownRange(cell)) || (wholeAnswered && link->queryRange(cell));
      if (skipCell)
        skipped = true;
      else
        cells.emplace_back(r, c);
    }
  // A range with nothing left out is registered as one piece. One skipped cell forces the
  // cell-by-cell way: with text in A2, A1:A3 registers A1 and A3 separately.
  if (!skipped) {
    context->model->registerInputRange(*range);
    return;
  }
  // The pairs hold the row first, but registerInputCell() takes the column first. If every cell
  // was skipped, the list is empty and nothing is registered.
  for (const auto& [r, c] : cells)
    context->model->registerInputCell(range->book, range->sheet, c, r);
}

}  // namespace kelvo
