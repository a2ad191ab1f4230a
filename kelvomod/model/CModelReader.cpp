/*
 * Walks the JSON text of a model token by token and hands its sections, statements and entries to
 * their readers. readInputs, readData and readModels each start again at the beginning of the same
 * text and pass over the sections that are not theirs. The current token is the shared state: a
 * value's reader is entered on the opening bracket and leaves on the token after the closing one,
 * where the member loops look for a comma. fail and failWith record an error in the context and
 * return false, which the callers pass up.
 */
#include "kelvomod/model/CModelReader.h"

#include "kelvomod/model/AcceptedWords.h"
#include "kelvomod/model/DataScienceText.h"
#include "kelvomod/model/ModelTextSyntax.h"
#include "kelvomod/model/ModelKeywordLists.h"
#include "kelvomod/model/dimensions/IndexSetRegistry.h"
#include "kelvomod/model/statements/CIfStatement.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ModelDocument.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/SymbolTable.h"

#include <algorithm>
#include <new>
#include <span>

namespace kelvo {
namespace {

using K = JsonTokenKind;
using namespace std::string_view_literals;

bool inSet(SectionState state, std::initializer_list<SectionState> set) {
  return std::find(set.begin(), set.end(), state) != set.end();
}

// The key without its leading spaces starts with one of the head words
// (written in lower case, A to Z folded) followed by "(" or a space.
bool startsWithHead(std::wstring_view key, std::span<const std::wstring_view> words) {
  // The whole first word is compared, so "for(i in s)" is a head while "format x" is not. A key
  // that ends with the word, such as a plain "if", has no "(" or space after it and is refused,
  // which leaves it free to be an entry name.
  std::size_t start = 0;
  while (start < key.size() && key[start] == L' ') ++start;
  std::size_t end = start;
  while (end < key.size() && key[end] != L'(' && key[end] != L' ') ++end;
  if (end == key.size()) return false;
  const std::wstring_view word = key.substr(start, end - start);
  return std::any_of(words.begin(), words.end(),
                     [&](std::wstring_view w) { return equalsIgnoringAsciiCase(word, w); });
}

constexpr std::wstring_view kLoopHeads[] = {L"for", L"sum",  L"ave", L"min",
                                            L"max", L"loop", L"prod"};
constexpr std::wstring_view kIfHeads[] = {L"if"};
constexpr std::wstring_view kWhileHeads[] = {L"while"};

}  // namespace

CModelReader::CModelReader(Context* context, IDMinerApi* host, const wchar_t* path,
                           const wchar_t* text)
    : context_(context), host_(host), lexer_(context) {
  // Parts the context already has are kept, so symbols and sections gathered earlier survive a new
  // reader; just the missing ones are made.
  context->errorLine = 0;
  if (!context->errorLocation) context->errorLocation = std::make_unique<CellLocation>();
  if (!context->errorDetail) context->errorDetail = std::make_unique<ErrorDetail>();
  if (!context->diagnostics) context->diagnostics = std::make_unique<DiagnosticsRecord>();
  if (!context->symbolTable) context->symbolTable = std::make_unique<SymbolTable>(context);
  if (!context->modelDocument) context->modelDocument = std::make_unique<ModelDocument>(context);
  if (!context->indexSets) context->indexSets = std::make_unique<IndexSetRegistry>();
  context->clearError(-1);
  // These are plain pointers to objects the context owns. The context must outlive the reader,
  // whose destructor still uses it.
  symbols_ = context->symbolTable.get();
  sections_ = context->modelDocument.get();
  namer_ = ReferenceNamer::create(context, path, text);
  context->modelReader = this;
  if (!path && !text) context->setErrorText(kErrorMissingModel, nullptr, 0, nullptr);
  // The error count was cleared before the namer was created, so a count above 0 here comes from
  // loading the text or from the missing path and text. The passes and checkSyntax then return
  // false at once.
  loaded_ = context->errorCount == 0;
  dataScience_ = holdsDataScienceWord(namer_->modelText);
}

bool CModelReader::isDataScienceModel() const { return dataScience_; }

bool CModelReader::checkSyntax() {
  return loaded_ && checkModelTextSyntax(*context_, namer_->modelText);
}

bool CModelReader::isLearnerSection(SectionState state) {
  return state == section::estimator || state == section::transformer ||
         state == section::weakLearner;
}

bool CModelReader::isLoopKey(std::wstring_view key) {
  std::wstring_view k = key;
  while (!k.empty() && k.front() == L' ') k.remove_prefix(1);
  // The shortest accepted key has five characters after its leading spaces: "for(i" passes, "for("
  // does not.
  if (k.size() < 5) return false;
  return startsWithHead(k, kLoopHeads);
}

bool CModelReader::isIfKey(std::wstring_view key) { return startsWithHead(key, kIfHeads); }

bool CModelReader::isWhileKey(std::wstring_view key) { return startsWithHead(key, kWhileHeads); }

JsonTokenKind CModelReader::nextToken() {
  tokenKind_ = lexer_.advance(true);
  return tokenKind_;
}

// When secretKey_ is set, its text is reported in place of the raw text of the current token.
bool CModelReader::fail(ErrorCode code) {
  return failWith(code, secretKey_ ? *secretKey_ : lexer_.token().raw);
}

// An empty text is handed on as null. The result is always false, so a caller can report and leave
// in one return statement.
bool CModelReader::failWith(ErrorCode code, const std::wstring& text) {
  context_->setErrorString(code, text.empty() ? nullptr : text.c_str(), lexer_.lineNumber,
                           std::wstring());
  return false;
}

// The token is left on the closing bracket, not after it as skipValue does, so the caller still
// has to step on.
bool CModelReader::expectEmptyArray() {
  if (nextToken() != K::Colon) return fail(kErrorExpectingColon);
  if (nextToken() != K::BeginArray) return fail(kErrorExpectingOpenBracket);
  if (nextToken() != K::EndArray) return fail(kErrorExpectingCloseBracket);
  return true;
}

bool CModelReader::captureObjectText(const char* prefix, std::string& target) {
  return lexer_.captureObject(prefix, target);
}

bool CModelReader::captureArrayText(const char* prefix, std::string& target) {
  return lexer_.captureArray(prefix, target);
}

// Must be entered on an opening bracket or brace, and leaves on the token after the matching
// close.
void CModelReader::skipValue() {
  const K open = tokenKind_;
  const K close = open == K::BeginObject ? K::EndObject : K::EndArray;
  const bool object = open == K::BeginObject;
  const char* start = lexer_.position();
  const auto passed = std::find_if(passedValues_.begin(), passedValues_.end(),
                                   [start](const PassedValue& v) { return v.start == start; });
  if (passed != passedValues_.end()) {
    lexer_.setPosition(passed->end);
    lexer_.lineNumber += passed->lines;
    nextToken();
    return;
  }
  const std::int32_t line = lexer_.lineNumber;
  if (lexer_.passOverValue(object ? '{' : '[', object ? '}' : ']')) {
    passedValues_.push_back({start, lexer_.position(), lexer_.lineNumber - line});
    nextToken();
    return;
  }
  // The slower way counts tokens and follows just the kind of bracket that opened the value. For
  // {"a": {"b": 1}} the depth goes 1, 2, 1, 0. The end of the text also stops the loop, so an
  // unclosed value cannot keep it running.
  for (std::int32_t depth = 1; depth > 0 && nextToken() != K::End;) {
    if (tokenKind_ == open)
      ++depth;
    else if (tokenKind_ == close)
      --depth;
  }
  nextToken();
}

bool CModelReader::readInputs() {
  return readModel({section::inputParameters, section::dataSources, section::modelDescription,
                    section::modelName, section::usingText},
                   {});
}

bool CModelReader::readData() {
  return readModel({section::data, section::datasets, section::preProcessor}, {});
}

// The empty first set means no restriction, so everything outside the second set is read,
// including sections that neither readInputs nor readData names.
bool CModelReader::readModels() {
  return readModel({}, {section::inputParameters, section::dataSources, section::data,
                        section::datasets, section::preProcessor});
}

bool CModelReader::startPass() {
  lexer_.lineNumber = 1;
  if (!loaded_) return false;
  lexer_.setText(namer_->modelText.c_str());
  nextToken();
  return true;
}

// Running out of memory anywhere in the pass becomes a model error with no text attached; other
// exceptions go on to the caller.
bool CModelReader::readModel(std::initializer_list<SectionState> onlySet,
                             std::initializer_list<SectionState> skipSet) {
  if (!startPass()) return false;
  try {
    return readModelMembers(onlySet, skipSet);
  } catch (const std::bad_alloc&) {
    return failWith(kErrorNotEnoughMemory, std::wstring());
  }
}

bool CModelReader::readModelMembers(std::initializer_list<SectionState> onlySet,
                                    std::initializer_list<SectionState> skipSet) {
  // The text may begin with a name and a colon before its outer object; that name is kept as
  // outerName.
  if (tokenKind_ != K::BeginObject) {
    if (tokenKind_ != K::Name && tokenKind_ != K::String)
      return failWith(kErrorMissingJsonName, lexer_.token().text);
    sections_->outerName = lexer_.token().text;
    if (nextToken() != K::Colon) return fail(kErrorExpectingColon);
    if (nextToken() != K::BeginObject) return fail(kErrorExpectingOpenBracket);
  }
  // Set before the members are read, so a modelType member in the text replaces it.
  if (isDataScienceModel()) sections_->modelType = L"datamining";
  do {
    if (nextToken() == K::EndObject) break;
    if (tokenKind_ == K::End) return fail(kErrorExpectingCloseBracket);
    // Copied, because the token moves on to the colon and the value while the key is still needed
    // for the error text.
    const std::wstring key = lexer_.token().raw;
    const SectionState state = sectionStateOf(key);
    if (state == section::none)
      return failWith(kErrorUnsupportedModelSection,
                      refusedWordDetail(lexer_.token().text.empty() ? key : lexer_.token().text,
                                        sectionKeyNames(), sectionKeyNames().size()));
    if (nextToken() != K::Colon) return fail(kErrorExpectingColon);
    nextToken();
    if (tokenKind_ == K::BeginArray || tokenKind_ == K::BeginObject) {
      // The sets are consulted for arrays and objects alone; scalar members such as modelName are
      // read again in each pass.
      const bool skipped = inSet(state, skipSet) || (onlySet.size() > 0 && !inSet(state, onlySet));
      if (skipped)
        skipValue();
      else if (!readSection(state, tokenKind_ == K::BeginObject))
        return false;
      // In a do-while, continue goes to the loop's condition. skipValue and readSection have
      // already moved past the value, so the comma test sees the right token; a scalar is still
      // current and needs the nextToken below.
      continue;
    }
    if (!readHeaderScalar(state)) return false;
    nextToken();
  } while (tokenKind_ == K::Comma);
  if (tokenKind_ != K::EndObject) return fail(kErrorExpectingCloseBracket);
  return true;
}

bool CModelReader::readHeaderScalar(SectionState state) {
  const JsonToken& t = lexer_.token();
  const bool isString = t.kind == K::String;
  const std::wstring keyName = sectionKeyName(state);
  switch (state) {
    case section::comment:
      return isString || failWith(kErrorInvalidJsonDataType, keyName);
    case section::modelType:
      if (!isString) return failWith(kErrorModelTypeMismatch, keyName);
      if (!isModelType(t.raw))
        return failWith(
            kErrorModelTypeMismatch,
            refusedSettingDetail(keyName, t.raw, keywordListWords(keywordtables::kModelTypes)));
      sections_->modelType = t.raw;
      return true;
    case section::displayPrecision:
      if (t.kind != K::Number) return failWith(kErrorInvalidJsonDataType, keyName);
      sections_->displayPrecision = t.value.number;
      return true;
    case section::modelDescription:
    case section::modelName:
    case section::modelRecency:
    case section::usingText: {
      if (!isString) return failWith(kErrorInvalidJsonDataType, keyName);
      std::wstring& target = state == section::modelDescription ? sections_->modelDescription
                             : state == section::modelName      ? sections_->modelName
                             : state == section::modelRecency   ? sections_->modelRecency
                                                                : sections_->usingText;
      target = t.raw;
      return true;
    }
    default:
      // The remaining sections hold an object or an array, so a scalar is reported as a missing
      // open bracket.
      return fail(kErrorExpectingOpenBracket);
  }
}

bool CModelReader::readSection(SectionState state, bool object) {
  if (!object) {
    bool first = true;
    do {
      // An empty array is accepted. Anything that is not an object ends the loop, and the test
      // after it decides whether that was the closing bracket. Array entries have no key, so their
      // name has to come from a property.
      if (nextToken() == K::EndArray && first) break;
      if (tokenKind_ != K::BeginObject) break;
      if (!readEntry(state, nullptr, nullptr)) return false;
      first = false;
    } while (tokenKind_ == K::Comma);
    if (tokenKind_ != K::EndArray) return fail(kErrorExpectingCloseBracket);
    nextToken();
    return true;
  }
  return readObjectMembers(state, false);
}

bool CModelReader::readObjectMembers(SectionState state, bool body) {
  std::int32_t entries = 0;
  CIfStatement* rememberedIf = nullptr;
  // The key in lower case and, when it differs, the key as written: their
  // buffers serve every member.
  std::wstring key;
  std::wstring writtenCopy;
  do {
    // Kept so that the reader can go back to before the key once the value shows that the object
    // is itself an entry.
    const char* before = lexer_.position();
    if (nextToken() == K::EndObject && entries == 0) break;
    assignLowerAscii(lexer_.token().raw, key);
    const std::wstring& written =
        lexer_.token().text.empty() ? lexer_.token().raw : lexer_.token().text;
    // The token's texts change with the next nextToken, so the written key must refer to one of
    // the two local buffers; the copy is made just when the spelling differs from the lower-case
    // key.
    const std::wstring& writtenKey = written == key ? key : (writtenCopy = written);
    if (nextToken() != K::Colon) return fail(kErrorExpectingColon);
    nextToken();
    // This skips the rest of the turn, rememberedIf included, so a comment between an if and its
    // else does not part them. A comment whose value is not a string is treated like other
    // members.
    if (key == L"comment"sv && tokenKind_ == K::String) {
      nextToken();
      continue;
    }
    CIfStatement* madeIf = nullptr;
    bool statementRead = true;
    if (isLoopKey(key))
      statementRead = readLoop(state, writtenKey);
    else if (isIfKey(key))
      statementRead = readIf(state, writtenKey, &madeIf);
    else if (key == L"else"sv)
      statementRead = readElse(state, rememberedIf);
    else if (isWhileKey(key))
      statementRead = readWhile(state, writtenKey);
    else if (key == L"compound"sv)
      statementRead = readCompound(state, writtenKey);
    else if (tokenKind_ != K::BeginObject) {
      // In a statement body each plain member must have an object as its value.
      if (body) return failWith(kErrorGeneralJson, writtenKey);
      // The section object itself, from this key on, is one unnamed entry.
      lexer_.setPosition(before);
      // The key is read a second time, now as the first property of the entry. The entry also
      // consumes the closing brace of the section, hence the direct return without the checks
      // below.
      return readEntry(state, nullptr, nullptr);
    } else {
      if (!readEntry(state, &key, &writtenKey)) return false;
      ++entries;
    }
    if (!statementRead) return false;
    // Any statement or entry other than an if sets this to null, so readElse receives an if just
    // when it came directly before, comments aside.
    rememberedIf = madeIf;
  } while (tokenKind_ == K::Comma);
  if (tokenKind_ != K::EndObject) return fail(kErrorExpectingCloseBracket);
  nextToken();
  return true;
}

bool CModelReader::readBody(SectionState state) { return readObjectMembers(state, true); }

bool CModelReader::readEntry(SectionState state, const std::wstring* key,
                             const std::wstring* writtenKey) {
  // The spare record is moved out while in use. An entry read inside this one therefore finds no
  // spare and gets a record of its own instead of overwriting the outer one.
  std::unique_ptr<EntryRecord> entry =
      spareEntry_ ? std::move(spareEntry_) : std::make_unique<EntryRecord>(context_);
  const bool read = readEntryInto(*entry, state, key, writtenKey);
  // Reset after a failed read as well, so no property carries over into the next entry that uses
  // the record.
  entry->reset();
  spareEntry_ = std::move(entry);
  return read;
}

bool CModelReader::readEntryInto(EntryRecord& entry, SectionState state, const std::wstring* key,
                                 const std::wstring* writtenKey) {
  entry.section = sectionKeyName(state);
  entry.line = lexer_.lineNumber;
  if (key) entry.name = *key;
  if (writtenKey) entry.writtenName = *writtenKey;
  bool first = true;
  do {
    if (nextToken() == K::EndObject && first) break;
    if (!readEntryProperty(state, entry)) return false;
    first = false;
  } while (tokenKind_ == K::Comma);
  if (tokenKind_ != K::EndObject) return fail(kErrorExpectingCloseBracket);
  nextToken();

  // The checks wait until the closing brace because properties can come in any order: the name,
  // the binding and the formula flag are known for certain only here.
  if (entry.name.empty()) return failWith(kErrorMissingJsonName, std::wstring());
  const bool learner = isLearnerSection(state);
  if (entry.formulaFlag && state != section::preProcessor)
    return failWith(kErrorFormulaNotAllowed, entry.name);
  if (entry.binding && (state == section::dataSources || learner))
    return failWith(kErrorInvalidBinding, entry.name);
  // The binding "get", in any case of its letters, is accepted in the data section alone.
  if (entry.binding && equalsIgnoringAsciiCase(*entry.binding, L"get") && state != section::data)
    return failWith(kErrorInvalidBinding, entry.name);
  if (state == section::fittedModel && !entry.binding && !entry.modelName)
    return failWith(kErrorInvalidBinding, entry.name);
  // An entry with a text condition goes to readConditionalEntry instead of being completed here; a
  // null result is reported as an error under the entry's name.
  if (entry.ifText.kind == kind::text)
    return readConditionalEntry(entry, state) != nullptr || failWith(kErrorGeneralJson, entry.name);
  return completeEntry(state, entry);
}

// A newer reader may have registered itself with the same context, so the pointer is cleared just
// when it still names this one.
CModelReader::~CModelReader() {
  if (context_->modelReader == this) context_->modelReader = nullptr;
}

// The name is folded to lower case before the lookup, in line with the lower-case keys that name
// the entries.
Symbol* CModelReader::findSymbol(const std::wstring& name) const {
  return symbols_ ? symbols_->find(lowerAscii(name)) : nullptr;
}

}  // namespace kelvo
