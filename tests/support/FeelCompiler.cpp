#include "support/FeelCompiler.h"
#include "kelvomod/decision/DecisionRunObjects.h"

#include "kelvomod/decision/feel/FeelOpcode.h"
#include "kelvomod/decision/feel/FeelOperator.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/decision/tables/FilterExpression.h"
#include "kelvomod/formula/DepthLimit.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/EvalStack.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Value.h"
#include "support/FeelBuiltinNames.h"
#include "support/FeelCode.h"
#include "support/FeelLexer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>
#include <vector>

namespace kelvo::test {
namespace {

// How deeply expressions may nest (parentheses, lists, calls, branches,
// loops, filters, chains of unary minus).
constexpr std::int32_t kFeelMaxNesting = 256;
// Loop bodies start at an offset that the loop instruction keeps in 16 bits.
constexpr std::int32_t kFeelMaxBodyOffset = 65535;

constexpr std::array<std::wstring_view, 17> kFeelReservedWords = {
    L"if",  L"then", L"else", L"for",  L"some",  L"every", L"in",       L"return", L"satisfies",
    L"and", L"or",   L"not",  L"true", L"false", L"null",  L"instance", L"of"};

bool isFeelReservedWord(std::wstring_view name) {
  return std::find(kFeelReservedWords.begin(), kFeelReservedWords.end(), name) !=
         kFeelReservedWords.end();
}

// What the parser knows of an operand whose code it has written.
struct FeelOperand {
  std::size_t code = 0;      // where its code starts
  std::size_t text = 0;      // where its text starts
  bool arithmetic = false;   // a number, a name, a path or an arithmetic operation of such
  bool constant = false;     // built from literals only: its value is known before any run
  bool list = false;         // a list literal
  bool isName = false;       // a name pushed on its own
  Symbol* symbol = nullptr;  // that name's symbol (none while reading only)
};

// What the compilation of one text shares with the compilation of its
// filter conditions.
struct FeelCompilation {
  FeelRuntime& runtime;
  Context& context;
  SymbolTable& symbols;
  const std::set<std::wstring>& declared;
  std::wstring_view text;
  std::int32_t nesting = 0;
  ErrorCode error = kNoError;  // the first fault
  std::wstring detail;
  bool recorded = false;  // the fault's error is already on the context
};

// A recursive-descent parser that writes the code of one expression: the
// whole text, or the condition of a filter.
class FeelTextParser {
 public:
  FeelTextParser(FeelCompilation& compilation, std::size_t start, FunctionFrame* scope,
                 const std::vector<std::wstring>& outerLoopNames, bool inForBody)
      : c_(compilation),
        lexer_(compilation.text),
        scope_(scope),
        outerLoopNames_(outerLoopNames),
        inForBody_(inForBody) {
    lexer_.seek(start);
    advance();
  }

  // The whole text: one expression, then the end.
  void parseText() {
    expression();
    if (!failed() && token_.kind != FeelTokenKind::end) failAtToken();
  }
  // One expression, up to the token that cannot continue it.
  void parseExpression() { expression(); }

  bool failed() const { return c_.error != kNoError; }
  const FeelToken& token() const { return token_; }
  std::size_t position() const { return lexer_.position(); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  // --- Faults -------------------------------------------------------------
  void fail(ErrorCode error, std::wstring detail = {}, bool recorded = false) {
    if (failed()) return;
    c_.error = error;
    c_.detail = std::move(detail);
    c_.recorded = recorded;
  }
  // Error 13 with the text from the current token (none at the end).
  void failAtToken(ErrorCode error = kErrorInvalidExpression) {
    fail(error, token_.kind == FeelTokenKind::end ? std::wstring()
                                                  : std::wstring(c_.text.substr(token_.start)));
  }

  void advance() {
    lastEnd_ = lexer_.position();
    token_ = lexer_.next();
    if (token_.kind == FeelTokenKind::invalid) failAtToken(token_.error);
  }
  bool expectSymbol(std::wstring_view s) {
    if (failed()) return false;
    if (!token_.isSymbol(s)) {
      failAtToken();
      return false;
    }
    advance();
    return !failed();
  }
  bool expectWord(std::wstring_view w) {
    if (failed()) return false;
    if (!token_.isName(w)) {
      failAtToken();
      return false;
    }
    advance();
    return !failed();
  }

  // --- Code ---------------------------------------------------------------
  // The stack grows or shrinks by delta values; beyond the runtime's stack
  // the code could not run.
  void stack(std::int32_t delta) {
    depth_ += delta;
    if (depth_ > EvalStack::kCapacity) fail(kErrorRuntimeStackOverflow);
  }
  void emit(FeelOpcode op) {
    if (!trial_) bytes_.push_back(static_cast<std::uint8_t>(op));
  }
  void emitInt(std::int32_t operand) {
    if (trial_) return;
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(operand >> (8 * i)));
  }
  void emit(FeelOpcode op, const Symbol* operand) {
    if (trial_ || !operand) return;
    emit(op);
    emitInt(operand->id);
  }
  std::size_t here() const { return bytes_.size(); }
  // An operand whose code and text start here.
  FeelOperand begin() const { return {here(), token_.start}; }
  void truncate(std::size_t position) {
    if (!trial_) bytes_.resize(position);
  }
  // A jump whose target land() sets.
  std::size_t jump(FeelOpcode op) {
    if (trial_) return 0;
    emit(op);
    emitInt(0);
    return here() - 4;
  }
  void land(std::size_t label) {
    if (trial_) return;
    const auto target = static_cast<std::int32_t>(here());
    for (int i = 0; i < 4; ++i) bytes_[label + i] = static_cast<std::uint8_t>(target >> (8 * i));
  }

  // --- Symbols ------------------------------------------------------------
  Symbol* tableSymbol(const std::wstring& name) {
    if (trial_) return nullptr;
    Symbol* s = c_.symbols.findOrInsert(name);
    if (!s) fail(kErrorSymbolTableFull, {}, true);
    return s;
  }
  // The symbol holding a number, shared by every use of that number.
  Symbol* numberSymbol(double x) {
    if (trial_) return nullptr;
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, x);
    Symbol* s = tableSymbol(L"#feel " + std::wstring(digits, written.ptr));
    if (s && s->value.kind != kind::number) {
      s->value.setContext(&c_.context);
      s->value.setNumber(x);
    }
    return s;
  }
  // The symbol holding true, false or FEEL null.
  Symbol* literalSymbol(const std::wstring& word) {
    if (trial_) return nullptr;
    Symbol* s = tableSymbol(L"#feel " + word);
    if (s && s->value.kind == kind::empty) {
      s->value.setContext(&c_.context);
      if (word == L"null")
        s->value.setKind(kind::feelNull);
      else
        s->value.setBoolean(word == L"true" ? 1 : 0);
    }
    return s;
  }
  // An instruction with a numeric constant.
  void emitConstant(FeelOpcode op, double constant) { emit(op, numberSymbol(constant)); }

  // The symbol a name reads, innermost binding first: loops of this
  // expression, the scope and the frame enclosing it, loops around it,
  // `partial` in a for body, declared names. Null when it names nothing.
  Symbol* resolveName(const std::wstring& name) {
    const auto bound = [&](const std::vector<std::wstring>& names) {
      return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (bound(loopNames_)) return tableSymbol(name);
    for (const FunctionFrame* frame :
         {static_cast<const FunctionFrame*>(scope_),
          scope_ ? static_cast<const FunctionFrame*>(scope_->enclosing) : nullptr})
      if (frame)
        if (Symbol* member = frame->findMember(name)) return member;
    if (bound(outerLoopNames_) || (inForBody_ && name == L"partial")) return tableSymbol(name);
    if (c_.declared.contains(name)) return tableSymbol(name);
    return nullptr;
  }

  // --- Expressions --------------------------------------------------------
  FeelOperand expression() {
    const DepthLimit level(c_.nesting, kFeelMaxNesting);
    if (!level.allowed()) {
      failAtToken(kErrorExpressionTooLong);
      return {};
    }
    if (token_.isName(L"if")) return conditional();
    if (token_.isName(L"for")) return iteration(feelcode::forLoop, L"return");
    if (token_.isName(L"some")) return iteration(feelcode::someLoop, L"satisfies");
    if (token_.isName(L"every")) return iteration(feelcode::everyLoop, L"satisfies");
    return disjunction();
  }

  // if c then a else b: c, jump unless true to b, a, jump past b, b.
  FeelOperand conditional() {
    FeelOperand result = begin();
    advance();
    expression();
    if (!expectWord(L"then")) return {};
    const std::size_t toElse = jump(feelcode::jumpUnlessTrue);
    stack(-1);
    const std::int32_t before = depth_;
    expression();
    if (!expectWord(L"else")) return {};
    const std::size_t toEnd = jump(feelcode::jump);
    land(toElse);
    depth_ = before;
    expression();
    land(toEnd);
    return result;
  }

  // for / some / every: per index the variable, the collection (or the
  // start) and the end (null for a collection); the loop instruction; the
  // body, ended; the code after it continues.
  FeelOperand iteration(FeelOpcode op, std::wstring_view bodyWord) {
    FeelOperand result = begin();
    advance();
    std::vector<std::wstring> names;
    do {
      if (!names.empty()) advance();  // the comma
      if (failed()) return {};
      if (token_.kind != FeelTokenKind::name || isFeelReservedWord(token_.text)) {
        failAtToken();
        return {};
      }
      names.push_back(token_.text);
      // The variable is pushed by reference; the loop sets it.
      Symbol* variable = tableSymbol(token_.text);
      emit(feelcode::pushSymbol, variable);
      stack(1);
      advance();
      if (!expectWord(L"in")) return {};
      expression();
      if (failed()) return {};
      if (token_.isSymbol(L"..")) {
        advance();
        expression();
      } else {
        emit(feelcode::pushGlobal, literalSymbol(L"null"));
        stack(1);
      }
      if (failed()) return {};
    } while (token_.isSymbol(L","));
    if (!expectWord(bodyWord)) return {};

    const auto count = static_cast<std::int32_t>(names.size());
    const auto body = static_cast<std::int32_t>(here()) + 5;
    if (!trial_ && body > kFeelMaxBodyOffset) {
      failAtToken(kErrorExpressionTooLong);
      return {};
    }
    emitConstant(op, count + body * 65536.0);
    stack(-3 * count);
    const std::size_t outerNames = loopNames_.size();
    loopNames_.insert(loopNames_.end(), names.begin(), names.end());
    const bool wasInForBody = inForBody_;
    inForBody_ = inForBody_ || op == feelcode::forLoop;
    expression();
    emit(feelcode::end);
    stack(-1);
    loopNames_.resize(outerNames);
    inForBody_ = wasInForBody;
    stack(1);  // the loop's result
    return result;
  }

  // Left-associative levels of binary operators.
  template <class Next, class Match>
  FeelOperand binaryLevel(Next next, Match match) {
    FeelOperand left = (this->*next)();
    FeelOperator op = 0;
    while (!failed() && (op = match()) != 0) {
      advance();
      const FeelOperand right = (this->*next)();
      emit(op);
      stack(-1);
      const bool arithmetic = op == feelop::add || op == feelop::subtract ||
                              op == feelop::multiply || op == feelop::divide || op == feelop::power;
      left = {left.code, left.text, arithmetic && left.arithmetic && right.arithmetic,
              left.constant && right.constant};
    }
    return left;
  }

  FeelOperand disjunction() {
    return binaryLevel(&FeelTextParser::conjunction,
                       [&] { return token_.isName(L"or") ? feelop::logicalOr : 0; });
  }
  FeelOperand conjunction() {
    return binaryLevel(&FeelTextParser::comparison,
                       [&] { return token_.isName(L"and") ? feelop::logicalAnd : 0; });
  }

  FeelOperator comparisonOperator() const {
    if (token_.kind == FeelTokenKind::symbol) {
      if (token_.text == L"=") return feelop::equal;
      if (token_.text == L"!=") return feelop::notEqual;
      if (token_.text == L"<") return feelop::less;
      if (token_.text == L">") return feelop::greater;
      if (token_.text == L"<=") return feelop::lessEqual;
      if (token_.text == L">=") return feelop::greaterEqual;
    }
    if (token_.isName(L"in")) return feelop::in;
    return token_.isName(L"instance") ? feelop::instanceOf : 0;
  }

  FeelOperand comparison() {
    FeelOperand left = additive();
    FeelOperator op = 0;
    while (!failed() && (op = comparisonOperator()) != 0) {
      advance();
      bool constant = left.constant;
      if (op == feelop::instanceOf) {
        if (!typeOperand()) return {};
      } else {
        constant = additive().constant && constant;
      }
      emit(op);
      stack(-1);
      left = {left.code, left.text, false, constant};
    }
    return left;
  }

  // The type after 'instance', pushed as a text; the current token is "of".
  bool typeOperand() {
    if (failed() || !token_.isName(L"of")) {
      failAtToken();
      return false;
    }
    const std::size_t typeStart = lexer_.skipBlanks(lexer_.position());
    const std::wstring type = lexer_.typeName();
    if (type.empty()) {
      lexer_.seek(typeStart);
      advance();
      failAtToken();
      return false;
    }
    emit(feelcode::pushString, tableSymbol(type));
    stack(1);
    advance();
    return !failed();
  }

  FeelOperand additive() {
    return binaryLevel(&FeelTextParser::multiplicative, [&]() -> FeelOperator {
      if (token_.isSymbol(L"+")) return feelop::add;
      return token_.isSymbol(L"-") ? feelop::subtract : 0;
    });
  }
  FeelOperand multiplicative() {
    return binaryLevel(&FeelTextParser::power, [&]() -> FeelOperator {
      if (token_.isSymbol(L"*")) return feelop::multiply;
      return token_.isSymbol(L"/") ? feelop::divide : 0;
    });
  }
  FeelOperand power() {
    return binaryLevel(&FeelTextParser::unary,
                       [&] { return token_.isSymbol(L"**") ? feelop::power : 0; });
  }

  FeelOperand unary() {
    if (!token_.isSymbol(L"-")) return postfix();
    const DepthLimit level(c_.nesting, kFeelMaxNesting);
    if (!level.allowed()) {
      failAtToken(kErrorExpressionTooLong);
      return {};
    }
    FeelOperand result = begin();
    advance();
    const FeelOperand operand = unary();
    emit(feelcode::negate);
    result.arithmetic = operand.arithmetic;
    result.constant = operand.constant;
    return result;
  }

  // Paths (e.name) and brackets after a name or a list of constants.
  FeelOperand postfix() {
    FeelOperand operand = primary();
    while (!failed()) {
      if (token_.isSymbol(L".")) {
        advance();
        if (failed()) break;
        if (token_.kind != FeelTokenKind::name) {
          failAtToken();
          break;
        }
        emit(feelcode::pushString, tableSymbol(token_.text));
        stack(1);
        emit(feelcode::path);
        stack(-1);
        advance();
        operand = {operand.code, operand.text, true, operand.constant};
      } else if (token_.isSymbol(L"[") && (operand.isName || (operand.list && operand.constant))) {
        operand = bracket(operand);
      } else {
        break;
      }
    }
    return operand;
  }

  // list[content]: an index when the content is arithmetic, else a filter.
  FeelOperand bracket(const FeelOperand& base) {
    Symbol* list = base.symbol;
    if (!trial_ && !base.isName)
      list = constantList(base.code, std::wstring(c_.text.substr(base.text, lastEnd_ - base.text)));
    if (failed()) return {};
    truncate(base.code);
    stack(-1);
    FeelOperand result{base.code, base.text};
    advance();
    if (failed()) return {};
    // Which one it is shows from the content's form, whatever its names.
    const FeelToken contentToken = token_;
    const std::size_t contentEnd = lexer_.position();
    const bool wasTrial = trial_;
    const std::int32_t depth = depth_;
    trial_ = true;
    const bool index = expression().arithmetic;
    trial_ = wasTrial;
    depth_ = depth;
    if (failed()) return {};
    if (trial_) {
      if (!expectSymbol(L"]")) return {};
      stack(1);
      result.arithmetic = index;
      return result;
    }
    token_ = contentToken;
    lexer_.seek(contentEnd);
    if (index) {
      expression();
      stack(-1);
      emit(feelcode::index, list);
      result.arithmetic = true;
    } else {
      filter(*list, contentToken.start);
    }
    if (!expectSymbol(L"]")) return {};
    stack(1);  // the element, or the filtered list
    return result;
  }

  // The condition from start as a filter expression of the context, and
  // the code that filters the list through it.
  void filter(Symbol& list, std::size_t start) {
    FilterExpression& f = addFilterExpression(
        c_.context,
        list.name.str() + L"[" +
            std::to_wstring(decisionObjects(c_.context).filterExpressions.size() + 1),
        list.value.declaredType, scope_, &list);
    if (!f.built) {
      fail(kErrorFilterMisused, {}, true);
      return;
    }
    std::vector<std::wstring> around = outerLoopNames_;
    around.insert(around.end(), loopNames_.begin(), loopNames_.end());
    FeelTextParser condition(c_, start, &f.scope, around, inForBody_);
    condition.parseExpression();
    if (failed()) return;
    token_ = condition.token();
    lexer_.seek(condition.position());
    std::wstring_view text = c_.text.substr(start, token_.start - start);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t' || text.back() == L'\n' ||
                             text.back() == L'\r'))
      text.remove_suffix(1);
    f.setLanguage(L"Feel", std::wstring(text));
    c_.symbols.rebuildIdArray();
    f.code.feel = feelExpression(c_.context, std::wstring(text), condition.bytes());
    emit(feelcode::pushGlobal, numberSymbol(f.index));
    stack(1);
    emit(feelcode::filter, &list);
    stack(-1);
  }

  // Runs the code of a list of constants from start and keeps its value in
  // the symbol named by the list's text, which brackets name (a string
  // constant of that text pushes only the name).
  Symbol* constantList(std::size_t start, const std::wstring& text) {
    Symbol* s = tableSymbol(text);
    if (!s) return nullptr;
    s->value.setContext(&c_.context);
    const std::vector<std::uint8_t> code(bytes_.begin() + static_cast<std::ptrdiff_t>(start),
                                         bytes_.end());
    c_.symbols.rebuildIdArray();
    const FeelExpression e = feelExpression(c_.context, std::wstring(c_.text), code);
    const std::int32_t errors = c_.context.threadErrorCount();
    s->value.assign(*c_.runtime.run(e, nullptr));
    if (c_.context.threadErrorCount() != errors) fail(c_.context.errorCode, {}, true);
    return s;
  }

  FeelOperand primary() {
    FeelOperand operand = begin();
    if (failed()) return operand;
    switch (token_.kind) {
      case FeelTokenKind::number:
        emit(feelcode::pushGlobal, numberSymbol(token_.number));
        stack(1);
        advance();
        operand.arithmetic = operand.constant = true;
        return operand;
      case FeelTokenKind::string:
        emit(feelcode::pushString, tableSymbol(token_.text));
        stack(1);
        advance();
        operand.constant = true;
        return operand;
      case FeelTokenKind::name:
        return named();
      case FeelTokenKind::symbol:
        if (token_.text == L"@") {
          advance();
          if (failed()) return operand;
          if (token_.kind != FeelTokenKind::string) {
            failAtToken();
            return operand;
          }
          emit(feelcode::pushString, tableSymbol(token_.text));
          emit(feelcode::temporalLiteral);
          stack(1);
          advance();
          operand.constant = true;
          return operand;
        }
        if (token_.text == L"(") return parenthesis();
        if (token_.text == L"[") return listOrRange();
        if (token_.text == L"]") {
          advance();
          return rangeFrom(operand, false);
        }
        break;
      default:
        break;
    }
    failAtToken();
    return operand;
  }

  FeelOperand named() {
    FeelOperand operand = begin();
    const std::wstring word = token_.text;
    if (word == L"true" || word == L"false" || word == L"null") {
      emit(feelcode::pushGlobal, literalSymbol(word));
      stack(1);
      advance();
      operand.constant = true;
      return operand;
    }
    if (word == L"not") {
      advance();
      if (!expectSymbol(L"(")) return operand;
      operand.constant = expression().constant;
      if (!expectSymbol(L")")) return operand;
      emit(feelcode::logicalNot);
      return operand;
    }
    // A built-in written in several words: the words, then "(".
    for (const std::wstring& name : multiwordFeelFunctionNames()) {
      const std::size_t end = lexer_.wordsAt(token_.start, name);
      if (!end) continue;
      const std::size_t open = lexer_.skipBlanks(end);
      if (open >= c_.text.size() || c_.text[open] != L'(') continue;
      lexer_.seek(end);
      advance();
      return call(name);
    }
    if (isFeelReservedWord(word)) {
      failAtToken();
      return operand;
    }
    advance();
    if (failed()) return operand;
    if (token_.isSymbol(L"(")) return call(word);
    Symbol* symbol = resolveName(word);
    if (!trial_ && !symbol) {
      fail(kErrorUnknownName, word);
      return operand;
    }
    emit(feelcode::pushSymbol, symbol);
    stack(1);
    operand.arithmetic = operand.isName = true;
    operand.symbol = symbol;
    return operand;
  }

  // The id of a user-defined name of the context's function table that a
  // decision object serves; 0 when there is none.
  BuiltinCode userFunctionId(const std::wstring& name) const {
    const CFunctionTable* table = c_.context.functionTable.get();
    if (!table) return 0;
    const std::wstring key = lowerAscii(name);
    for (const auto& entry : table->userFunctions)
      if (entry->name == key && (entry->decisionTable || entry->boxFunction || entry->boxIterator))
        return entry->id;
    return 0;
  }

  // name(arguments) of a built-in, or of a user-defined name that a
  // decision object serves; the current token is "(".
  FeelOperand call(const std::wstring& name) {
    FeelOperand operand = begin();
    const BuiltinCode id =
        feelFunctionByName(name) ? feelFunctionByName(name) : userFunctionId(name);
    if (!id) {
      fail(kErrorUnknownName, name);
      return operand;
    }
    advance();
    std::int32_t count = 0;
    if (!token_.isSymbol(L")")) {
      do {
        if (count > 0) advance();
        expression();
        ++count;
      } while (!failed() && token_.isSymbol(L","));
    }
    if (!expectSymbol(L")")) return operand;
    if (count > kFeelMaxCallArguments) {
      fail(kErrorWrongArgumentCount, name);
      return operand;
    }
    emitConstant(feelcode::callBuiltin, (static_cast<std::int32_t>(id) & 0xFFFF) + count * 65536.0);
    stack(1 - count);
    return operand;
  }

  // (e) or a range (a..b] / (a..b).
  FeelOperand parenthesis() {
    FeelOperand operand = begin();
    advance();
    const FeelOperand inner = expression();
    if (failed()) return operand;
    if (token_.isSymbol(L"..")) return rangeFrom(operand, false, inner);
    if (!expectSymbol(L")")) return operand;
    operand.arithmetic = inner.arithmetic;
    operand.constant = inner.constant;
    operand.list = inner.list;
    return operand;
  }

  // [e, ...], [] or a range [a..b] / [a..b).
  FeelOperand listOrRange() {
    FeelOperand operand = begin();
    advance();
    if (failed()) return operand;
    operand.list = operand.constant = true;
    std::int32_t rows = 0;
    if (!token_.isSymbol(L"]")) {
      do {
        if (rows > 0) advance();
        const FeelOperand element = expression();
        if (failed()) return operand;
        if (rows == 0 && token_.isSymbol(L"..")) return rangeFrom(operand, true, element);
        operand.constant = operand.constant && element.constant;
        ++rows;
      } while (token_.isSymbol(L","));
    }
    if (!expectSymbol(L"]")) return operand;
    emitConstant(feelcode::makeList, rows);
    stack(1 - rows);
    return operand;
  }

  // The rest of a range whose low endpoint is written (low given) or comes
  // next; the current token is "..", or the low endpoint's first token.
  FeelOperand rangeFrom(FeelOperand operand, bool startClosed,
                        std::optional<FeelOperand> low = std::nullopt) {
    if (!low) {
      low = expression();
      if (failed()) return operand;
    }
    if (!expectSymbol(L"..")) return operand;
    const FeelOperand high = expression();
    if (failed()) return operand;
    bool endClosed = false;
    if (token_.isSymbol(L"]"))
      endClosed = true;
    else if (!token_.isSymbol(L")") && !token_.isSymbol(L"[")) {
      failAtToken();
      return operand;
    }
    advance();
    // Interval types: 1 or 3 close the start, 2 or 3 the end.
    emitConstant(feelcode::makeRange, (startClosed ? 1 : 0) + (endClosed ? 2 : 0));
    stack(-1);
    return {operand.code, operand.text, false, low->constant && high.constant};
  }

  FeelCompilation& c_;
  FeelLexer lexer_;
  FeelToken token_;
  FunctionFrame* scope_;
  const std::vector<std::wstring>& outerLoopNames_;
  std::vector<std::wstring> loopNames_;  // variables of the loops this parser is inside
  bool inForBody_;
  std::size_t lastEnd_ = 0;  // the end of the token before the current one
  bool trial_ = false;       // reading only: no code, no symbols, any name accepted
  std::int32_t depth_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::optional<FeelExpression> FeelCompiler::compile(const std::wstring& text) {
  Context& context = *runtime_.context();
  FeelCompilation compilation{runtime_, context, *runtime_.symbols(), declared_, text, 0, kNoError,
                              {},       false};
  const std::vector<std::wstring> noLoops;
  FeelTextParser parser(compilation, 0, scope_, noLoops, false);
  parser.parseText();
  if (compilation.error != kNoError) {
    if (!compilation.recorded) {
      // A detail stops at a NUL, as every wide C text does.
      const std::wstring detail = compilation.detail.c_str();
      context.setError(compilation.error, detail.empty() ? nullptr : detail.c_str());
    }
    return std::nullopt;
  }
  runtime_.symbols()->rebuildIdArray();
  return feelExpression(context, text, parser.bytes());
}

}  // namespace kelvo::test
