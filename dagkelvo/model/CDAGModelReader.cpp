/*
 * Reads a model text, either a flow of named stages or a single unnamed model, into stage records
 * owned by the flow. readStages cuts the text into stages, readOneModel sets the lexer on each,
 * and readBody sends every section either to a scalar field or to the entry readers. All of them
 * share one current token: a reader starts on the first token of its value and leaves the last one
 * current, so its caller advances to the separator. Errors go to the context, and false then
 * travels up and ends the read.
 */
#include "dagkelvo/model/CDAGModelReader.h"

#include "dagkelvo/model/FlowHeader.h"
#include "dagkelvo/model/ReaderEntry.h"
#include "kelvomod/model/AcceptedWords.h"
#include "kelvomod/model/CModelReader.h"
#include "kelvomod/model/ModelKeywordLists.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ModelTextUtf8.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>

namespace {

using kelvo::equalsIgnoringAsciiCase;

// Statement blocks nest at most this deep.
constexpr std::int32_t kMaxStatementBlockDepth = 64;

bool isStatementBlockKey(std::wstring_view key) {
  // Leading blanks are dropped for the two plain words alone; the loop, if and while tests get the
  // key as written.
  std::wstring_view k = key;
  while (!k.empty() && k.front() == L' ') k.remove_prefix(1);
  return kelvo::CModelReader::isLoopKey(key) || kelvo::CModelReader::isIfKey(key) ||
         kelvo::CModelReader::isWhileKey(key) || equalsIgnoringAsciiCase(k, L"else") ||
         equalsIgnoringAsciiCase(k, L"compound");
}

// A range test on the enumerators' order: one declared between these two counts as scalar, so
// place new ones with care.
bool isScalarSection(WorkflowSection section) {
  return section >= WorkflowSection::comment && section <= WorkflowSection::displayPrecision;
}

// The section keys that decide a stage's type, as written.
struct StageTypeWords {
  bool dataScience = false;
  bool optimization = false;
  bool simulation = false;
  bool calculation = false;

  // Flags are only ever set, so the order of sections does not matter. The match is exact for the
  // two spellings listed: "FORMULAS" sets nothing.
  void note(const std::wstring& key) {
    auto is = [&](std::initializer_list<const wchar_t*> words) {
      return std::any_of(words.begin(), words.end(), [&](const wchar_t* w) { return key == w; });
    };
    dataScience |=
        is({L"estimator", L"Estimator", L"transformer", L"Transformer", L"actions", L"Actions"});
    optimization |= is({L"objective", L"Objective", L"constraints", L"Constraints"});
    simulation |= is({L"uncertainFunctions", L"UncertainFunctions", L"uncertainVariables",
                      L"UncertainVariables"});
    calculation |= is({L"formulas", L"Formulas"});
  }
  // The order of tests is the precedence. Formulas may accompany any other kind, so they decide
  // last: a stage with formulas and an objective is "optimization". With no deciding section the
  // type is empty.
  const wchar_t* stageType() const {
    if (optimization) return L"optimization";
    if (simulation) return L"simulation";
    if (dataScience) return L"datamining";
    if (calculation) return L"calculation";
    return L"";
  }
};

}  // namespace

CDAGModelReader::CDAGModelReader(kelvo::Context* context, FlowRecord& flow, const char* path,
                                 const wchar_t* text)
    : context_(context), flow_(flow), lexer_(context) {
  const std::wstring widePath = path ? Vexaro::pathText(path) : std::wstring();
  namer_ = kelvo::ReferenceNamer::create(context, path ? widePath.c_str() : nullptr, text);
  if (!path && !text) context->setErrorString(kelvo::kErrorMissingModel, nullptr, 0, L"");
  // Any error already in the context counts, so a reader built on a failed context refuses to
  // read.
  loaded_ = context->errorCount == 0;
}

// Linking runs only after every stage was read, so it does not work on a partly read flow.
bool CDAGModelReader::readModel() { return readStages(false) && linkStages(); }

// Reads the first stage alone and does not link. The flag holds during this read and is reset on
// failure too, so a later readModel is unaffected.
bool CDAGModelReader::readInterfaceModel() {
  interface_ = true;
  const bool read = readStages(true);
  interface_ = false;
  return read;
}

bool CDAGModelReader::readStages(bool firstOnly) {
  if (!loaded_) return false;
  // Cleared first because an empty flow name is what marks a single model below; a name left from
  // an earlier read would hide that.
  flow_.flowName.clear();
  flow_.responseFormat.clear();
  const std::string& text = namer_->modelText;
  HeaderCursor cursor(text);
  HeaderResult header = HeaderResult::ok;
  std::optional<std::string> stage = readFlowHeader(cursor, firstLine_, lastLine_, flow_, header);
  if (header == HeaderResult::noObject) {
    context_->setErrorString(kelvo::kErrorExpectingOpenBracket, nullptr, 1, L"");
    return false;
  }
  if (header == HeaderResult::missingComma) {
    context_->setErrorString(kErrorMissingWorkflowProperty, nullptr, lastLine_, L"");
    return false;
  }
  // Without a usable flow header the whole text is one unnamed model. What the header scan stored
  // is dropped and the line range is set to the full text, from 1 to its line count.
  if (header == HeaderResult::unquotedValue || flow_.flowName.empty()) {
    flow_.flowName.clear();
    flow_.responseFormat.clear();
    firstLine_ = 1;
    lastLine_ = countLines(text);
    return readOneModel(text, false, 1);
  }
  // The first stage was already fetched with the header; each further call goes on from the cursor
  // and moves the line range to the next stage.
  for (; stage; stage = readFlowHeader(cursor, firstLine_, lastLine_, flow_, header)) {
    // Kept in a member so that the text last given to the lexer outlives this call.
    stageModelText_ = std::move(*stage);
    if (!readOneModel(stageModelText_, true, firstLine_)) return false;
    if (firstOnly) return true;
  }
  return true;
}

// A named text starts with its name and a colon, an unnamed one with the opening brace. The record
// joins the flow before its body is read, so after a failure the flow still holds the partly
// filled stage.
bool CDAGModelReader::readOneModel(const std::string& text, bool named, std::int32_t firstLine) {
  auto record = std::make_unique<StageRecord>();
  record->stageText = kelvo::widenModelText(text);
  record->firstLine = firstLine;
  record->lastLine = lastLine_;
  lexer_.setText(text.c_str());
  // Starts the count at the stage's place in the whole text, so that errors name lines of the
  // model and not of the excerpt.
  lexer_.lineNumber = firstLine;
  namedStage_ = named;
  next();
  if (named) {
    if (tokenKind_ != K::Name && tokenKind_ != K::String)
      return fail(kelvo::kErrorMissingJsonName, tokenText());
    record->name = tokenText();
  }
  flow_.stages.push_back(std::move(record));
  StageRecord& stage = currentStage();
  // Keys are lower case, and emplace keeps the first: after "Fit", a stage "fit" joins the flow
  // but look-ups still find "Fit". The pointer stays good as the list grows, since the records are
  // held by unique_ptr.
  stageIndex_.emplace(kelvo::lowerAscii(stage.name), &stage);
  if (named) {
    if (next() != K::Colon) return fail(kelvo::kErrorExpectingColon, tokenText());
    next();
  }
  if (tokenKind_ != K::BeginObject) return fail(kelvo::kErrorExpectingOpenBracket, tokenText());
  return readBody(stage);
}

// Each pass starts on a key. After a comma another key must follow, so a closing brace there is
// refused. The words noted on the way give the stage type at the end.
bool CDAGModelReader::readBody(StageRecord& stage) {
  StageTypeWords words;
  if (next() != K::EndObject) {
    for (;;) {
      if (tokenKind_ != K::Name && tokenKind_ != K::String)
        return fail(tokenKind_ == K::End ? kelvo::kErrorExpectingCloseBracket
                                         : kelvo::kErrorUnsupportedModelSection,
                    tokenText());
      const std::wstring key = tokenText();
      const WorkflowSection section = sectionOfKey(key);
      if (section == WorkflowSection::none) return fail(kelvo::kErrorUnsupportedModelSection, key);
      words.note(key);
      if (next() != K::Colon) return fail(kelvo::kErrorExpectingColon, key);
      next();
      // A bracketed value given to a scalar section is skipped, not refused, and the field keeps
      // its value. The reverse, a plain value where a block is needed, fails in readScalarSection.
      if (tokenKind_ == K::BeginObject || tokenKind_ == K::BeginArray) {
        if (section == WorkflowSection::skipped || isScalarSection(section))
          skipValue();
        else if (!readSection(section))
          return false;
      } else if (!readScalarSection(stage, section, key)) {
        return false;
      }
      next();
      if (tokenKind_ == K::EndObject) break;
      if (tokenKind_ != K::Comma) return fail(kelvo::kErrorExpectingCloseBracket, tokenText());
      next();
    }
  }
  stage.stageType = words.stageType();
  return true;
}

bool CDAGModelReader::readScalarSection(StageRecord& stage, WorkflowSection section,
                                        const std::wstring& key) {
  // Plain text sections only choose a target here and share the check and copy after the switch;
  // the others finish inside it.
  std::wstring* target = nullptr;
  switch (section) {
    // The text is checked for its kind and then dropped.
    case WorkflowSection::comment:
      return isText() || fail(kelvo::kErrorInvalidJsonDataType, L"comment");
    case WorkflowSection::modelType:
      // An empty text declares no type: the sections then decide.
      if (!isText()) return fail(kelvo::kErrorModelTypeMismatch, L"modelType");
      if (!kelvo::isModelType(lexer_.token().text))
        return fail(kelvo::kErrorModelTypeMismatch,
                    kelvo::refusedSettingDetail(
                        L"modelType", lexer_.token().text,
                        kelvo::keywordListWords(kelvo::keywordtables::kModelTypes)));
      stage.modelType = lexer_.token().text;
      return true;
    case WorkflowSection::displayPrecision:
      if (tokenKind_ != K::Number) return fail(kelvo::kErrorInvalidJsonDataType, key);
      stage.displayPrecision = lexer_.token().value.number;
      return true;
    case WorkflowSection::modelDescription:
      target = &stage.modelDescription;
      break;
    case WorkflowSection::modelName:
      target = &stage.modelName;
      break;
    case WorkflowSection::usingText:
      target = &stage.usingText;
      break;
    case WorkflowSection::invokeModel:
      target = &stage.invokeModel;
      break;
    case WorkflowSection::modelRecency:
      target = &stage.modelRecency;
      break;
    // Reached when a section that needs a block has a plain value.
    default:
      return fail(kelvo::kErrorExpectingOpenBracket, tokenText());
  }
  if (!isText()) return fail(kelvo::kErrorInvalidJsonDataType, key);
  *target = lexer_.token().text;
  return true;
}

// An object holds entries under their names; an array holds entry objects that start without a
// name.
bool CDAGModelReader::readSection(WorkflowSection section) {
  if (tokenKind_ == K::BeginObject) return readNamedEntries(section, 0);
  if (next() == K::EndArray) return true;
  for (;;) {
    if (tokenKind_ != K::BeginObject) return fail(kelvo::kErrorExpectingCloseBracket, tokenText());
    Entry entry;
    // endEntry closes the entry and runs only if reading it succeeded.
    if (!readEntry(section, entry, nullptr) || !endEntry(section, entry)) return false;
    next();
    if (tokenKind_ == K::EndArray) return true;
    if (tokenKind_ != K::Comma) return fail(kelvo::kErrorExpectingCloseBracket, tokenText());
    next();
  }
}

// Calls itself for loop, if, else and similar blocks, passing the same section on, so entries
// inside a block are handled like those outside it.
bool CDAGModelReader::readNamedEntries(WorkflowSection section, std::int32_t depth) {
  // The section itself is depth 0, so 64 nested blocks pass and the 65th fails. The limit bounds
  // the recursion.
  if (depth > kMaxStatementBlockDepth) return fail(kelvo::kErrorGeneralJson, tokenText());
  if (next() == K::EndObject) return true;
  for (;;) {
    if (tokenKind_ != K::Name && tokenKind_ != K::String)
      return fail(kelvo::kErrorExpectingCloseBracket, tokenText());
    const std::wstring key = tokenText();
    if (next() != K::Colon) return fail(kelvo::kErrorExpectingColon, key);
    next();
    // Only a comment with a text value is a remark; with an object as value it is read as an entry
    // of that name.
    if (equalsIgnoringAsciiCase(key, L"comment") && isText()) {
      // a remark, not an entry
    } else if (isStatementBlockKey(key)) {
      if (tokenKind_ != K::BeginObject) return fail(kelvo::kErrorGeneralJson, key);
      if (!readNamedEntries(section, depth + 1)) return false;
    } else if (tokenKind_ == K::BeginObject) {
      Entry entry;
      entry.name = key;
      if (!readEntry(section, entry, nullptr) || !endEntry(section, entry)) return false;
    } else {
      // Loose pairs are accepted only directly in the section, not inside a statement block.
      if (depth > 0) return fail(kelvo::kErrorGeneralJson, key);
      // The rest of the section is one entry whose properties are its pairs.
      Entry entry;
      // The key and colon are already consumed, so the key is passed along. In { a: 1, b: 2 } both
      // pairs go to one nameless entry, which takes the rest of the object, so the loop ends here.
      return readEntry(section, entry, &key) && endEntry(section, entry);
    }
    next();
    if (tokenKind_ == K::EndObject) return true;
    if (tokenKind_ != K::Comma) return fail(kelvo::kErrorExpectingCloseBracket, tokenText());
    next();
  }
}

// Counts only brackets of the opening kind: for [1, [2], {}] the depth goes 1, 2, 1, 0 and the
// braces pass unnoticed. The end of the text also stops the loop, so an unclosed value cannot hang
// it.
void CDAGModelReader::skipValue() {
  const K open = tokenKind_;
  const K close = open == K::BeginObject ? K::EndObject : K::EndArray;
  for (std::int64_t depth = 1; depth > 0 && next() != K::End;) {
    if (tokenKind_ == open) ++depth;
    if (tokenKind_ == close) --depth;
  }
}

// Advance through this method only; the readers test tokenKind_, which would otherwise lag behind
// the lexer.
CDAGModelReader::K CDAGModelReader::next() {
  tokenKind_ = lexer_.advance(true);
  return tokenKind_;
}

std::wstring CDAGModelReader::tokenText() const {
  const kelvo::JsonToken& token = lexer_.token();
  return tokenKind_ == K::Name || tokenKind_ == K::String ? token.text : token.raw;
}

// Reports the lexer's present line, so call it before advancing past the offending token.
bool CDAGModelReader::fail(kelvo::ErrorCode code, const std::wstring& item) {
  return failAtLine(code, item, lexer_.lineNumber);
}

// Returns false in every case, so callers can report and leave with one return statement.
bool CDAGModelReader::failAtLine(kelvo::ErrorCode code, const std::wstring& item,
                                 std::int32_t line) {
  // An unquoted key written against its value ("lower:-10") reads as one
  // name that holds the colon: say how it is written.
  const std::size_t colon = item.find(L':');
  // For "lower:-10" the colon is at 5 and the hint reads 'lower: -10'. With nothing after the
  // colon an ellipsis stands for the value; a leading colon gets no hint, as there is no key
  // before it.
  const bool gluedKey = (code == kelvo::kErrorExpectingColon ||
                         code == kelvo::kErrorUnsupportedModelSection) &&
                        colon != std::wstring::npos && colon > 0;
  context_->setErrorString(
      code, nullptr, line,
      gluedKey ? item + L" (an unquoted key needs a blank after its colon: '" +
                     item.substr(0, colon) + L": " +
                     (colon + 1 < item.size() ? item.substr(colon + 1) : L"…") + L"')"
               : item);
  return false;
}

// Folds case as the index does, for ASCII letters only. The flow owns the record; an unknown name
// gives null.
StageRecord* CDAGModelReader::findStage(const std::wstring& name) const {
  auto found = stageIndex_.find(kelvo::lowerAscii(name));
  return found == stageIndex_.end() ? nullptr : found->second;
}

// The pointer is into the stage's record, so it is valid only while that record lives and its text
// is unchanged.
const wchar_t* CDAGModelReader::stageText(const std::wstring& name) const {
  const StageRecord* stage = findStage(name);
  return stage ? stage->stageText.c_str() : nullptr;
}
