// The formula compiler's calls: built-in and user-defined functions with
// their argument counts and the call symbols they get, LET and LAMBDA
// written in a formula (made function objects), the LAMBDAs of a
// workbook's defined names, IF compiled to jumps in the body of a recursive
// LAMBDA, and indexed names.
#include "kelvomod/formula/CFormulaCompiler.h"

#include "kelvomod/decision/tables/FilterExpression.h"
#include "kelvomod/formula/CFormulaCompilerShared.h"
#include "kelvomod/formula/CFormulaLexer.h"
#include "kelvomod/formula/CFormulaRewriter.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/CLetObj.h"
#include "kelvomod/formula/CLmdObj.h"
#include "kelvomod/formula/CallDescriptor.h"
#include "kelvomod/formula/FormulaLiteral.h"
#include "kelvomod/formula/FormulaToken.h"
#include "kelvomod/formula/FunctionObjects.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/formula/UserFunctionEntry.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/model/variables/UncertainVarTable.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CallCounter.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/CodeSegment.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Opcode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cwchar>

namespace kelvo {
namespace {

using enum FormulaTokenKind;
using TypeCode = CFormulaCompiler::TypeCode;

// Bracket content that is a number as a whole, such as 2 or 1.5E3.
bool isNumberBracketContent(const std::wstring& content) {
  if (content.empty()) return false;
  wchar_t* end = nullptr;
  std::wcstod(content.c_str(), &end);
  return end == content.c_str() + content.size();
}

// Codes the compiler treats specially.
constexpr BuiltinCode kIf = 703;
constexpr BuiltinCode kLet = 829;
constexpr BuiltinCode kLambda = 830;
constexpr BuiltinCode kCube = 156;
constexpr BuiltinCode kReduce = 158;
constexpr BuiltinCode kAnchorArray = 831;
constexpr BuiltinCode kOffset = 812;
constexpr BuiltinCode kIndirect = 809;
constexpr BuiltinCode kSumIf = 52;
constexpr BuiltinCode kDataTable = 818;
constexpr BuiltinCode kMakeInput = 9412;

// Whether the symbol is the call symbol of a plain function's calls with
// that many arguments, which the calls of that count share.
bool servesCount(const Symbol& s, std::int32_t argumentCount) {
  if (s.kind != symbolkind::function) return false;
  const std::optional<CallDescriptor> recorded = decodeCallDescriptor(s.value.number);
  return recorded && recorded->argumentCount == argumentCount;
}

bool isCubeFunction(BuiltinCode id) { return id == 156 || id == 157 || id == 160 || id == 161; }

// Functions that read their reference argument only for where it lies or
// for the text of its formula, not for what its cells hold: COLUMN,
// COLUMNS, ROW, ROWS, AREAS, SHEET, SHEETS, ISREF and FORMULATEXT; and the
// names recognised without an implementation (code 0: CELL, INFO,
// HYPERLINK, ...), whose call is an error value whatever its cells hold.
// So FORMULATEXT(F1) in E1, where F1 is =E1, is no circle.
bool readsOnlyPlace(BuiltinCode id) {
  return id == 804 || id == 805 || id == 813 || id == 814 || id == 802 || id == 620 ||
         id == 621 || id == 614 || id == 819 || id == 0;
}

// Calls whose constant arguments become dependencies of the statement.
bool constantsDependFor(BuiltinCode id, std::int32_t argument) {
  return id == 806 || id == 808 || id == 810 || id == 811 || id == 816 ||
         (id == kOffset && argument > 0);
}

// After its argument-th argument (1-based), the next argument of these
// functions takes a bare name as text: the function to apply.
bool nameAsTextAfter(BuiltinCode id, std::int32_t argument) {
  if (id == 712 || id == 713) return argument == 1;               // BYCOL, BYROW
  if (id == 716 || id == 717 || id == 843) return argument == 2;  // REDUCE, SCAN, GROUPBY
  return false;
}

// The argument that a function taking a LAMBDA applies: BYCOL's and BYROW's
// second; MAKEARRAY's, REDUCE's, SCAN's and GROUPBY's third; MAP's last.
bool isFunctionArgument(BuiltinCode id, std::int32_t argument, bool last) {
  if (id == 712 || id == 713) return argument == 1;
  if (id == 714 || id == 716 || id == 717 || id == 843) return argument == 2;
  return id == 715 && last;
}

// Opens the call's nesting depths for the classes they count, and closes
// them when the call's compile ends.
class CallDepths {
 public:
  CallDepths(CFormulaCompiler& compiler, BuiltinCode id)
      : lambda_(CFunctionTable::takesLambdaArgument(id) ? &compiler.lambdaCallDepth : nullptr),
        parameter_(CFunctionTable::isParameterFunction(id) ? &compiler.paramCallDepth : nullptr),
        source_(CFunctionTable::isSourceFunction(id) || CFunctionTable::isFeelFunction(id)
                    ? &compiler.sourceCallDepth
                    : nullptr) {
    for (std::int32_t* depth : {lambda_, parameter_, source_})
      if (depth) ++*depth;
  }
  ~CallDepths() {
    for (std::int32_t* depth : {lambda_, parameter_, source_})
      if (depth) --*depth;
  }
  CallDepths(const CallDepths&) = delete;
  CallDepths& operator=(const CallDepths&) = delete;

 private:
  std::int32_t* lambda_;
  std::int32_t* parameter_;
  std::int32_t* source_;
};

// One value for each argument of a call, held in the call itself for as
// many arguments as most calls have, and in a vector of its own beyond.
template <typename T>
class ArgumentValues {
 public:
  void push_back(T value) {
    if (size_ < held_.size() && more_.empty()) {
      held_[size_] = value;
    } else {
      if (more_.empty()) more_.assign(held_.begin(), held_.begin() + size_);
      more_.push_back(value);
    }
    ++size_;
  }
  std::size_t size() const { return size_; }
  const T& operator[](std::size_t i) const { return data()[i]; }
  const T& back() const { return data()[size_ - 1]; }
  operator std::span<const T>() const { return {data(), size_}; }

 private:
  const T* data() const { return more_.empty() ? held_.data() : more_.data(); }

  std::array<T, 8> held_{};
  std::vector<T> more_;
  std::size_t size_ = 0;
};

}  // namespace

struct CFormulaCompiler::Call {
  BuiltinInfo info;
  std::wstring name;  // lower-cased, as the call symbols are named
  std::int32_t count = 0;
  ArgumentValues<std::int32_t> starts;  // code position of each argument
  ArgumentValues<TypeCode> types;       // compiled type of each argument
  bool anyFailed = false;
  UncertainVar* record = nullptr;  // the bound record taken for the call
  Symbol* reductionArgument = nullptr;

  // A call of the function the lexer read; its record is copied, as the
  // lexer's token moves on to the arguments.
  explicit Call(const BuiltinInfo& called) : info(called) {}

  // Notes an argument compiled at start with the type.
  void add(std::int32_t start, TypeCode type) {
    starts.push_back(start);
    types.push_back(type);
    anyFailed = anyFailed || type == kTypeFailed;
    ++count;
  }
};

Symbol* CFormulaCompiler::objectOwner() const { return scope ? scope->owner : statement; }

bool CFormulaCompiler::rewriterApplies() const {
  return rewriter && !scope && statement && statement->definition &&
         code == statement->definition->code.get();
}

TypeCode CFormulaCompiler::compileCall() {
  Call call(token->functionInfo);
  call.name = token->text;
  const std::wstring writtenName = token->writtenForm;
  // A name of the enclosing scopes, which the lexer leaves without a code:
  // a LET name bound to a LAMBDA is called as the LAMBDA, its handle (the
  // name's value) going first; any other is looked up as a function.
  Symbol* const boundLambda = call.info.code == 0 ? letBoundLambda(call.name) : nullptr;
  if (boundLambda) {
    call.info.record(kLambda, L"lambda", -1, 0, 1);
    call.info.setWrittenName(writtenName);
    call.name = L"lambda";
  } else if (call.info.code == 0 && context->functionTable) {
    context->functionTable->lookup(call.name, writtenName, call.info);
  }
  const BuiltinCode id = call.info.code;
  const std::wstring& registered = call.info.name;

  if (statement &&
      (CFunctionTable::isDistributionFunction(id) || CFunctionTable::isParameterFunction(id) ||
       CFunctionTable::isTimeSeriesFunction(id) || CFunctionTable::isBoxedDefinition(id)))
    call.record = statement->popBoundRange();
  if (modelNames && (id == kIndirect || id == kOffset)) {
    fail(kErrorUnsupportedFunction, registered);
    return kTypeFailed;
  }
  CallDepths depths(*this, id);
  if (CFunctionTable::needsCallMarker(id)) emit(OpArrayContext);

  next();
  if (tokenCode != tokenOf(LeftParen)) {
    fail(kErrorMissingLeftParen, registered);
    return kTypeFailed;
  }
  bool skipArguments = false;
  if (id < 0) ++functionSources;  // a user function may give anything
  if (boundLambda) {
    const std::int32_t start = position();
    emit(OpName, boundLambda);
    call.add(start, static_cast<TypeCode>(boundLambda->value.kind));
  } else if (id == kLambda) {
    if (!compileLambdaDefinition(call, skipArguments)) return kTypeFailed;
  } else if (id == kLet) {
    if (!compileLetDefinition(call)) return kTypeFailed;
  } else if (id < 0) {
    bindNamedLambda(call, writtenName);
  }
  const bool argumentsCompiled = id != kLet && !skipArguments;
  if (argumentsCompiled) compileArguments(call);
  lexer->setNamesAsText(false);
  if (pending()) return kTypeFailed;
  if (!skipArguments && tokenCode != tokenOf(RightParen)) {
    fail(kErrorMissingRightParen, registered);
    return kTypeFailed;
  }

  const std::int32_t maxArgs = call.info.maxArgs;
  if (maxArgs >= 0 && (call.count > maxArgs || call.count < maxArgs - call.info.optionalArgs)) {
    fail(kErrorWrongArgumentCount, registered);
    return kTypeFailed;
  }
  for (std::int32_t i = 0; i < call.count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (k >= call.info.argTypes.size() || call.types[k] <= call.info.argTypes[k]) continue;
    fail(kErrorTypeMismatch, registered + L" param " + std::to_wstring(i + 1));
  }
  if (pending()) return kTypeFailed;

  bool emitCall = true;
  if (id == kDataTable) {
    context->dataTableSeen = true;
    if (!rewriterApplies() || !rewriter->compileDataTable(statement, call.count, call.starts))
      fail(kErrorTypeMismatch, registered);
    emitCall = false;
  } else if (rewriterApplies() && rewriter->active && !inFunctionObject) {
    emitCall = !(rewriter->rewriteCall(id, call.count, statement, call.starts) ||
                 (rewriter->rewriteLookup(id, call.count, statement, call.starts) && id != kSumIf));
  }
  if (id == kOffset && call.count > 0 && statement) {
    // OFFSET's first argument is a base, not an input of the statement.
    const std::int32_t end = call.count > 1 ? call.starts[1] : position();
    std::int32_t operand = 0;
    std::int32_t at = call.starts[0];
    if (code->countInstructions(call.starts[0], end) == 1 &&
        hasSymbolOperand(code->decode(operand, nullptr, &at)) && operand > 0)
      statement->list.removeById(operand);
  }
  // A LAMBDA handed to a function that takes one stays its handle.
  const bool handleOnly = id == kLambda && skipArguments;
  if (emitCall && !handleOnly && !pending()) {
    Symbol* callSymbol = makeCallSymbol(id, call.count, call.name, call.info.writtenName,
                                        call.record, call.reductionArgument);
    if (!callSymbol) return kTypeFailed;
    if (statement && call.info.isVolatile) statement->markVolatile(1);
    if (statement && (id == kIndirect || id == kOffset)) {
      if (!statement->definition) statement->definition = std::make_unique<CodeBlock>();
      statement->definition->indirect = 1;
    }
    if (statement && CFunctionTable::linksCallDependency(id))
      statement->list.append(callSymbol, true);
    registerConditionalAggregate(call);
    emit(OpCall, callSymbol);
  }
  next();
  if (pending()) return kTypeFailed;
  return call.anyFailed ? kTypeFailed : call.info.resultType;
}

void CFormulaCompiler::dropPlaceOnlyDependency(std::int32_t start,
                                               const SymbolList::Node* tailBefore) {
  if (!statement || statement->list.tail == tailBefore) return;  // the argument added none
  Symbol* added = statement->list.tail->symbol;
  if (!added || code->loneOperand(start) != added->id) return;
  --added->membershipCount;  // the argument's own membership, undone
  statement->list.remove(added);
}

void CFormulaCompiler::replaceByValueError(std::int32_t start) {
  Value error(context);
  error.setError(errorvalue::value);
  Symbol* constant = constants_.find(*symbols, L"#value!", error);
  if (constant && code->setCursor(start)) emit(OpLiteral, constant);
}

bool CFormulaCompiler::compileArguments(Call& call) {
  const BuiltinCode id = call.info.code;
  const std::int32_t first = call.count;  // 1 after the handle of an invoked LAMBDA
  for (;;) {
    next();
    if (tokenCode == tokenOf(RightParen) && call.count == first) return true;
    if (call.count >= kMaxCallArguments) {
      fail(kErrorWrongArgumentCount, call.info.name);
      return false;
    }
    const std::int32_t start = position();
    const std::size_t textStart = token->start;
    TypeCode type = kind::missing;
    if (tokenCode == tokenOf(Comma) || tokenCode == tokenOf(RightParen)) {
      Symbol* missing = missingArgument();
      if (!missing) return false;
      emit(OpLiteral, missing);
    } else {
      const bool dependencies = constantsAreDependencies;
      const bool dimensions = dimensionMode;
      constantsAreDependencies = constantsDependFor(id, call.count - first);
      if (call.count == first) {
        if (id == kCube) dimensionMode = true;
        if (id == 852 || id == 856) registerCells = false;
      }
      const SymbolList::Node* tailBefore = statement ? statement->list.tail : nullptr;
      const std::int32_t sourcesBefore = functionSources;
      type = expression();
      // A number, or a name bound to one, handed as the function is no LAMBDA.
      if (isFunctionArgument(id, call.count - first, tokenCode == tokenOf(RightParen)) &&
          functionSources == sourcesBefore && !pending())
        replaceByValueError(start);
      if (readsOnlyPlace(id)) dropPlaceOnlyDependency(start, tailBefore);
      constantsAreDependencies = dependencies;
      registerCells = true;
      if (id != kCube || call.count != first) dimensionMode = dimensions;
    }
    call.add(start, type);
    if (call.count == first + 1) afterFirstArgument(call);
    if (call.count == first + 2 && id == kMakeInput && !makeCompoundNode(call, textStart))
      return false;
    lexer->setNamesAsText(nameAsTextAfter(id, call.count - first));
    if (pending()) return false;
    if (tokenCode != tokenOf(Comma)) return true;
  }
}

void CFormulaCompiler::afterFirstArgument(Call& call) {
  const BuiltinCode id = call.info.code;
  const bool toRewriter = rewriterApplies();
  const std::int32_t start = call.starts.back();
  if (toRewriter && CFunctionTable::isBoxedDefinition(id))
    rewriter->markBoxArgument(statement, start);
  if (id == kCube) {
    if (toRewriter) rewriter->markCubeArgument(statement, start);
    dimensionMode = false;
  }
  if (toRewriter && id == kReduce)
    call.reductionArgument = rewriter->extractReductionArgument(statement, start);
  if (toRewriter && id == kAnchorArray) rewriter->markAnchorArgument(statement, start);
}

bool CFormulaCompiler::makeCompoundNode(Call& call, std::size_t textStart) {
  CodeBlock* block = statement ? statement->definition.get() : nullptr;
  // A call that no record was bound to gets its input record here, as any
  // distribution call without one does when its call symbol is made.
  if (!call.record && block && !block->compound)
    call.record =
        context->model->registry().addUncertainVar(++uncertainInstances, nullptr, kMakeInput, -1);
  if (!call.record || !block || block->compound) {
    fail(kErrorMakeInput);
    lexer->setNamesAsText(false);
    return false;
  }
  const std::size_t end = std::min(token->start, text_.size());
  std::wstring nodeText =
      textStart < end ? text_.substr(textStart, end - textStart) : std::wstring();
  if (nodeText.size() > CFunObj::kMaxTextLength) nodeText.resize(CFunObj::kMaxTextLength);
  Symbol* node = symbols->findOrInsert(L"compound_arg_node" + std::to_wstring(call.record->id));
  if (!node) return false;
  if (!node->definition) node->definition = std::make_unique<CodeBlock>();
  node->definition->formulaText = std::move(nodeText);
  node->definition->isVolatile = 1;
  node->definition->modelLine = block->modelLine;
  node->line = statement->line;
  node->flags |= symbolflag::hasFormula;
  call.record->compoundSymbol = node;
  // Compiled with the statement's dependencies.
  statement->list.append(node, true);
  block->compound = 1;
  return true;
}

Symbol* CFormulaCompiler::makeCallSymbol(BuiltinCode id, std::int32_t argumentCount,
                                         const std::wstring& callName,
                                         const std::wstring& writtenName, UncertainVar* record,
                                         Symbol* reductionArgument) {
  const bool uncertain =
      CFunctionTable::isDistributionFunction(id) || CFunctionTable::isRandomSource(id);
  const bool special = uncertain || CFunctionTable::isParameterFunction(id) || isCubeFunction(id) ||
                       id == kReduce || CFunctionTable::isBoxedDefinition(id) ||
                       CFunctionTable::isTimeSeriesFunction(id);
  std::int32_t instance = 0;
  if (record)
    instance = record->id;
  else if (uncertain)
    instance = ++uncertainInstances;
  else if (isCubeFunction(id))
    instance = ++cubeInstances;
  else if (id == kReduce)
    instance = ++reductionInstances;
  const std::optional<double> number = encodeCallDescriptor(id, argumentCount);
  if (!number) return nullptr;

  // Call symbols are shared by the calls of a plain function with the same
  // argument count; calls of special functions get one each. A call symbol
  // never takes over a symbol of another kind (its Value is the call's), nor
  // the name of a literal (TRUE(), FALSE()), whose constant symbol would
  // take it over.
  Symbol* s = special ? nullptr : knownCallSymbol(callName, argumentCount);
  if (!s) {
    Value literal;
    const bool literalName = literalValue(callName, literal);
    Symbol* named = literalName ? nullptr : symbols->find(callName);
    if (!named && !literalName) {
      named = s = symbols->findOrInsert(callName);
    } else if (!special && named && servesCount(*named, argumentCount)) {
      s = named;
    } else {
      if (!special) instance = argumentCount;
      s = symbols->findOrInsert(callName + std::to_wstring(instance));
    }
    if (!s) return nullptr;
    if (!special && named)
      knownCalls_.insert_or_assign({named->name.view(), argumentCount}, KnownCall{named, s});
  }
  s->kind = symbolkind::function;
  s->value.setNumber(*number);
  s->setAlias(writtenName);
  if (!special) return s;

  if (record) {
    s->value.binding = record;
  } else if (uncertain) {
    s->value.binding = context->model->registry().addUncertainVar(instance, nullptr, id, -1);
  } else if (id == kReduce) {
    if (!formulaTable) {
      fail(kErrorInternal, L"no formula table");
      return nullptr;
    }
    ReductionEntry* entry = formulaTable->addEntry(instance, s);
    s->extras().reductionEntry = entry;
    if (reductionArgument) {
      entry->secondSymbol = reductionArgument;
      reductionArgument->extras().reductionEntry = entry;
    }
  }
  s->flags |= kVolatileFlag;
  return s;
}

std::size_t CFormulaCompiler::CallKeyHash::operator()(
    const std::pair<std::wstring_view, std::int32_t>& key) const {
  return std::hash<std::wstring_view>{}(key.first) ^ static_cast<std::size_t>(key.second);
}

Symbol* CFormulaCompiler::knownCallSymbol(const std::wstring& callName,
                                          std::int32_t argumentCount) {
  if (knownCallsStamp_ != symbols->contentsStamp()) {
    knownCalls_.clear();
    knownCallsStamp_ = symbols->contentsStamp();
    return nullptr;
  }
  const auto known = knownCalls_.find({callName, argumentCount});
  if (known == knownCalls_.end()) return nullptr;
  const KnownCall& call = known->second;
  // The search finds the named symbol (and marks it used) and gives it
  // while it serves this count, else the symbol of the name and count.
  SymbolTable::noteUse(call.named);
  const bool servedByName = servesCount(*call.named, argumentCount);
  return servedByName == (call.symbol == call.named) ? call.symbol : nullptr;
}

bool CFormulaCompiler::captureDefinition(std::wstring& definition, const wchar_t* what,
                                         Symbol* owner) {
  if (lexer->captureBalanced(definition)) return true;
  if (definition.size() >= CFormulaLexer::kMaxCaptureLength)
    return failDefinitionTooLong(what, CFormulaLexer::kMaxCaptureLength, owner);
  context->setErrorForSymbol(kErrorMissingRightParen, what, owner);
  return false;
}

bool CFormulaCompiler::failDefinitionTooLong(const wchar_t* what, std::size_t limit,
                                             Symbol* owner) {
  const std::wstring detail =
      std::wstring(what) + L" longer than " + std::to_wstring(limit) + L" characters";
  context->setErrorForSymbol(kErrorExpressionTooLong, detail.c_str(), owner);
  return false;
}

bool CFormulaCompiler::compileLambdaDefinition(Call& call, bool& skipArguments) {
  Symbol* owner = objectOwner();
  std::wstring definition;
  if (!captureDefinition(definition, L"LAMBDA", owner)) return false;
  auto& lambdas = functionObjects(*context).lambdaObjects;
  const auto handle = static_cast<std::int32_t>(lambdas.size() + 1);
  CLmdObj* lambda =
      lambdas.emplace_back(std::make_unique<CLmdObj>(context, handle, definition, true)).get();
  if (!lambda->define(L"lambda", scope ? scope : symbols->globalFrame.get(), owner)) {
    context->setErrorForSymbol(kErrorInvalidLambda, L"LAMBDA", owner);
    return false;
  }
  if (!emitObjectHandle(call, *lambda, handle, owner)) return false;

  next();
  if (tokenCode != tokenOf(RightParen)) {
    fail(kErrorMissingRightParen, L"LAMBDA");
    return false;
  }
  // The enclosing function, or the LET name it is bound to, receives the
  // handle.
  const CLetObj* let = letObjectOf(scope);
  if (lambdaCallDepth > 0 || (let && let->isLambdaBinding(code))) {
    skipArguments = true;
    return true;
  }
  next();
  if (tokenCode == tokenOf(LeftParen)) return true;  // invoked at once: LAMBDA(x, x + 1)(5)
  lambda->notCallable = true;
  skipArguments = true;
  fail(kErrorMissingLeftParen, L"LAMBDA");
  return false;
}

bool CFormulaCompiler::compileLetDefinition(Call& call) {
  if (inRecursiveLambda) {
    fail(kErrorRecursion, L"LET");
    return false;
  }
  Symbol* owner = objectOwner();
  std::wstring definition;
  if (!captureDefinition(definition, L"LET", owner)) return false;
  auto& lets = functionObjects(*context).letObjects;
  const auto handle = static_cast<std::int32_t>(lets.size() + 1);
  CLetObj* let = lets.emplace_back(std::make_unique<CLetObj>(context, handle, definition)).get();
  if (!let->define(scope ? scope : symbols->globalFrame.get(), owner)) {
    context->setErrorForSymbol(kErrorInvalidLet, L"LET", owner);
    return false;
  }
  if (!emitObjectHandle(call, *let, handle, owner)) return false;
  next();
  return true;
}

bool CFormulaCompiler::emitObjectHandle(Call& call, CFunObj& object, std::int32_t handle,
                                        Symbol* owner) {
  functionObjects_[owner].push_back(&object);
  if (object.kind == funobjkind::lambda) ++functionSources;
  Symbol* handleValue = integerConstant(handle);
  if (!handleValue) return false;
  const std::int32_t start = position();
  emit(OpNumber, handleValue);
  call.add(start, kTypeInteger);
  return true;
}

Symbol* CFormulaCompiler::letBoundLambda(const std::wstring& name) const {
  for (const FunctionFrame* frame = scope; frame; frame = frame->enclosing) {
    Symbol* member = frame->findMember(name);
    if (!member) continue;
    const CLetObj* let = letObjectOf(frame);
    return let && let->bindsLambda(member) ? member : nullptr;
  }
  return nullptr;
}

const CLetObj* CFormulaCompiler::letObjectOf(const FunctionFrame* frame) const {
  if (!frame || frame->kind != framekind::let) return nullptr;
  for (const auto& let : functionObjects(*context).letObjects)
    if (let->scope.get() == frame) return let.get();
  return nullptr;
}

void CFormulaCompiler::bindNamedLambda(Call& call, const std::wstring& writtenName) {
  UserFunctionEntry* entry = call.info.userEntry;
  if (!entry) return;
  if (entry->functionObject) {
    if (statement)
      for (SymbolList::Node* node = entry->functionObject->scope->list.head; node;
           node = node->next)
        statement->list.append(node->symbol, true);
    return;
  }
  if (entry->decisionTable || entry->feelFunction || entry->boxFunction || entry->boxIterator)
    return;
  std::wstring definition;
  if (!namedLambdaDefinition(entry->name, definition)) return;
  std::size_t open = std::wstring::npos;
  for (const wchar_t* marker : {L"LAMBDA(", L"lambda(", L"Lambda("}) {
    open = definition.find(marker);
    if (open != std::wstring::npos) {
      open += std::wcslen(marker);
      break;
    }
  }
  if (open == std::wstring::npos) return;  // a plain call of the name
  std::wstring text = definition.substr(open);
  while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) text.pop_back();
  if (text.empty() || text.back() != L')') return;
  text.pop_back();

  Symbol* owner = objectOwner();
  // The text the object holds, never cut short.
  if (text.size() > CFunObj::kMaxTextLength) {
    failDefinitionTooLong((L"LAMBDA of " + writtenName).c_str(), CFunObj::kMaxTextLength, owner);
    return;
  }
  auto& lambdas = functionObjects(*context).lambdaObjects;
  const auto handle = static_cast<std::int32_t>(lambdas.size() + 1);
  CLmdObj* lambda =
      lambdas.emplace_back(std::make_unique<CLmdObj>(context, handle, text, false)).get();
  if (!lambda->define(entry->name, scope ? scope : symbols->globalFrame.get(), owner)) {
    context->setErrorForSymbol(kErrorInvalidLambda, writtenName.c_str(), owner);
    return;
  }
  functionObjects_[owner].push_back(lambda);
  entry->functionObject = lambda;
}

bool CFormulaCompiler::namedLambdaDefinition(const std::wstring& name,
                                             std::wstring& definition) const {
  if (CWorkbookLink* link = context->workbook.get()) {
    const CellLocation* at = statement ? statement->value.location.get() : nullptr;
    return link->definedNameFormula(at ? at->book : 0, 0, name, definition);
  }
  const Symbol* named = modelNames ? symbols->find(name) : nullptr;
  if (!named || named->value.kind != kind::text) return false;
  definition = named->value.text;
  return true;
}

TypeCode CFormulaCompiler::compileIfJumps() {
  BuiltinInfo info;
  BuiltinInfo::assign(info, token->functionInfo);
  next();
  if (tokenCode != tokenOf(LeftParen)) {
    fail(kErrorMissingLeftParen, L"IF");
    return kTypeFailed;
  }
  std::int32_t count = 0;
  std::int32_t elseOperand = -1;  // where the operands of the two jumps are patched
  std::int32_t endOperand = -1;
  bool failed = false;
  for (;;) {
    next();
    if (tokenCode == tokenOf(RightParen) && count == 0) break;
    if (tokenCode == tokenOf(Comma) || tokenCode == tokenOf(RightParen)) {
      Symbol* missing = missingArgument();
      if (!missing) return kTypeFailed;
      emit(OpLiteral, missing);
    } else {
      failed = expression() == kTypeFailed || failed;
    }
    if (pending()) return kTypeFailed;
    ++count;
    if (count == 1) {  // the condition: jump to the else branch when false
      emit(OpJumpIfFalse);
      elseOperand = position();
      code->emitInt(0);
    } else if (count == 2) {  // the then branch: jump past the else branch
      emit(OpJump);
      endOperand = position();
      code->emitInt(0);
      code->patchInt(elseOperand, position());
    } else if (count == 3) {
      code->patchInt(endOperand, position());
    }
    if (pending()) return kTypeFailed;
    if (tokenCode != tokenOf(Comma)) break;
  }
  if (tokenCode != tokenOf(RightParen)) {
    fail(kErrorMissingRightParen, L"IF");
    return kTypeFailed;
  }
  if (info.maxArgs >= 0 && (count > info.maxArgs || count < info.maxArgs - info.optionalArgs))
    fail(kErrorWrongArgumentCount, L"IF");
  else if (count != 3)
    fail(kErrorWrongArgumentCount, L"IF statement must have 3 params");
  next();
  return pending() || failed ? kTypeFailed : info.resultType;
}

namespace {

// The range arguments (0-based) of a conditional aggregate with count
// arguments; none for any other function.
std::vector<std::int32_t> conditionalRangeArguments(BuiltinCode id, std::int32_t count) {
  std::vector<std::int32_t> ranges;
  switch (id) {
    case 52:   // sumif: range, criterion, sum range
    case 979:  // averageif: the same
      ranges = {0, 2};
      break;
    case 981:  // countif: range, criterion
      ranges = {0};
      break;
    case 982:  // countifs: pairs of criteria range and criterion
      for (std::int32_t k = 0; k < count; k += 2) ranges.push_back(k);
      break;
    case 61:    // sumifs: sum range, then pairs
    case 980:   // averageifs
    case 9914:  // maxifs
    case 9915:  // minifs
      ranges.push_back(0);
      for (std::int32_t k = 1; k < count; k += 2) ranges.push_back(k);
      break;
    default:
      break;
  }
  std::erase_if(ranges, [&](std::int32_t k) { return k >= count; });
  return ranges;
}

}  // namespace

void CFormulaCompiler::registerConditionalAggregate(const Call& call) {
  const std::vector<std::int32_t> ranges = conditionalRangeArguments(call.info.code, call.count);
  if (ranges.empty() || !statement || inFunctionObject) return;
  if (!statement->definition) statement->definition = std::make_unique<CodeBlock>();
  CodeBlock& block = *statement->definition;
  const std::int32_t entry = CallCounter::step(block, -1);
  CallCounter* counter = block.callCounter();
  if (entry < 1 || !counter) return;
  bool unchanging = true;
  for (const std::int32_t k : ranges) {
    const std::size_t at = static_cast<std::size_t>(k);
    const std::int32_t end = at + 1 < call.starts.size() ? call.starts[at + 1] : position();
    std::int32_t operand = 0;
    std::int32_t from = call.starts[at];
    unchanging = unchanging && code->countInstructions(from, end) == 1 &&
                 code->decode(operand, nullptr, &from) == OpArray;
  }
  if (!unchanging) counter->callFlags[static_cast<std::size_t>(entry) - 1] = true;
}

TypeCode CFormulaCompiler::compileIndexedName() {
  const std::wstring indexed = token->text;
  Symbol* s = symbols->find(indexed);
  if (!s) {
    if (CWorkbookLink* link = context->workbook.get()) {
      const std::int32_t lastId = symbols->lastId;
      bool found = false;
      s = link->resolveReference(referenceBook(), referenceSheet(), indexed, found,
                                 dimensionMode ? L"d" : nullptr);
      if (s && s->id > lastId && context->model->bindInputs(s->value)) s->flags |= kVolatileFlag;
    }
  }
  if (!s && modelNames) {
    s = resolveModelName(indexed);
    if (!s) return kTypeFailed;
  }
  if (!s) {
    fail(kErrorUnknownName, indexed);
    return kTypeFailed;
  }
  if (s->value.kind != kind::array && !(s->flags & symbolflag::hasFormula)) {
    fail(kErrorIndexMisused, indexed);
    return kTypeFailed;
  }
  const ValueArray* shape = s->value.kind == kind::array ? s->value.array.get() : nullptr;
  const bool twoIndexes = shape && ((shape->rows == 1 && shape->columns > 1) ||
                                    (shape->rows >= 2 && shape->columns >= 2));
  next();
  if (tokenCode != tokenOf(LeftBracket)) {
    fail(kErrorMissingLeftParen);
    return kTypeFailed;
  }
  TypeCode type = kTypeFailed;
  std::int32_t count = 0;
  const bool filtered = modelNames && compileBracketFilter(*s, type);
  if (pending()) return kTypeFailed;
  next();  // the first index, or the ']' after a filter
  while (!filtered) {
    if (count == 2) {  // no array holds a third dimension
      fail(kErrorWrongArgumentCount, indexed);
      return kTypeFailed;
    }
    if (tokenCode == tokenOf(Comma) || tokenCode == tokenOf(RightBracket)) {
      Symbol* missing = missingArgument();
      if (!missing) return kTypeFailed;
      emit(OpLiteral, missing);
      type = kind::missing;
    } else {
      type = expression();
    }
    ++count;
    if (pending()) return kTypeFailed;
    if (tokenCode != tokenOf(Comma)) break;
    next();
  }
  if (tokenCode != tokenOf(RightBracket)) {
    fail(kErrorMissingRightParen);
    return kTypeFailed;
  }
  // A table with a declared type takes its own subscripts (a row of a
  // collection, a condition), which the evaluator checks.
  if (!filtered && !s->value.declaredType && count != (twoIndexes ? 2 : 1)) {
    fail(kErrorIndexMisused, indexed);
    return kTypeFailed;
  }
  if (context->modelKind == 9 && paramCallDepth == 0) registerRangeCells(*s);
  if (statement) {
    statement->markVolatile(1);
    if (s != statement) addDependency(s);
  }
  emit(filtered ? OpSelect : OpSubscript, s);
  next();
  return type;
}

bool CFormulaCompiler::compileBracketFilter(Symbol& table, TypeCode& type) {
  std::wstring content;
  std::size_t start = 0;
  lexer->readBracketed(content, start);
  if (pending()) return false;
  const TypeDef* declared = table.value.declaredType;
  const bool hasMembers = declared && !declared->components.empty();
  const bool namesItem =
      content.find(L"item") != std::wstring::npos && !equalsIgnoringAsciiCase(content, L"item");
  if ((hasMembers || namesItem) && compileFilterExpression(table, content)) {
    type = kTypeInteger;
    return true;
  }
  lexer->setPosition(start);  // read as indexes
  return false;
}

bool CFormulaCompiler::compileFilterExpression(Symbol& table, const std::wstring& content) {
  const std::wstring lowered = lowerAscii(content);
  if (isNumberBracketContent(content) || (scope && scope->findMember(lowered)) ||
      symbols->find(lowered))
    return false;
  ++filterCount;
  FilterExpression& filter =
      addFilterExpression(*context, table.name.str() + L"[" + std::to_wstring(filterCount),
                          table.value.declaredType, scope, statement);
  if (!filter.setLanguage(L"Excel", content)) return false;
  Symbol* handle = integerConstant(filter.index);
  return handle && emit(OpNumber, handle);
}

}  // namespace kelvo
