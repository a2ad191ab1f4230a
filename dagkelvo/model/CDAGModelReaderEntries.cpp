// The workflow reader's entries: their properties, column lists, value
// arrays and evaluation lists.
#include "brennix/problem/ResultRequestWords.h"
#include "dagkelvo/model/CDAGModelReader.h"
#include "dagkelvo/model/ReaderEntry.h"
#include "dagkelvo/model/StageEntryKeys.h"
#include "kelvomod/model/AcceptedWords.h"
#include "kelvomod/model/ModelKeywordLists.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <span>

namespace {

// The spelling under which a text property is stored, for the keys of the
// section that are texts; null for other keys.
const wchar_t* canonicalTextKey(std::span<const wchar_t* const> keys, const std::wstring& lower) {
  // The table's own spelling is returned, not the one in the text, so a key written in different
  // cases always lands in the same property.
  for (const wchar_t* key : keys)
    if (kelvo::equalsIgnoringAsciiCase(key, lower)) return key;
  return nullptr;
}

// Drops the fraction, then limits the value to the 32-bit range before the cast, which is
// undefined for a double that does not fit: -2.7 gives -2 and 3e9 gives 2147483647.
std::int32_t clampedInteger(double x) {
  // NaN would pass through the clamp unchanged and reach the cast, so it is answered first.
  if (std::isnan(x)) return 0;
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(std::trunc(x), lo, hi));
}

}  // namespace

// Without a pending key the current token must be the opening brace, since the first next() has to
// deliver a key or the closing brace. On success the closing brace is the current token, and
// endEntry can then judge the collected entry as a whole.
bool CDAGModelReader::readEntry(WorkflowSection section, Entry& entry,
                                const std::wstring* pendingKey) {
  bool pending = pendingKey != nullptr;
  for (;;) {
    std::wstring key;
    if (pending) {
      key = *pendingKey;
      pending = false;
    } else {
      // This test also runs after a comma, so an empty object and a comma before the closing brace
      // are both accepted.
      if (next() == K::EndObject) return true;
      if (tokenKind_ != K::Name && tokenKind_ != K::String)
        return fail(kelvo::kErrorExpectingCloseBracket, tokenText());
      key = tokenText();
      if (next() != K::Colon) return fail(kelvo::kErrorExpectingColon, key);
      next();
    }
    // readProperty must stop on the last token of the value, because the next token is expected to
    // be a comma or the closing brace.
    if (!readProperty(section, entry, key)) return false;
    if (next() == K::EndObject) return true;
    if (tokenKind_ != K::Comma) return fail(kelvo::kErrorExpectingCloseBracket, tokenText());
  }
}

// Tries the keys from the most general to the most special and ends with a fallback for unknown
// ones. The current token is the first of the value; the key is compared in lower case but quoted
// in errors as it was written.
bool CDAGModelReader::readProperty(WorkflowSection section, Entry& entry, const std::wstring& key) {
  const std::wstring lower = kelvo::lowerAscii(key);
  const kelvo::JsonToken& token = lexer_.token();
  using namespace stagekeys;
  if (kelvo::equalsIgnoringAsciiCase(kEntryName, lower)) {
    if (!isText()) return fail(kelvo::kErrorInvalidJsonDataType, key);
    // The first name that is not empty stays; a later one is checked for its type and then
    // ignored. A repeated binding, in contrast, replaces the earlier one.
    if (entry.name.empty()) entry.name = token.text;
    return true;
  }
  if (kelvo::equalsIgnoringAsciiCase(kEntryBinding, lower)) {
    if (!isText()) return fail(kelvo::kErrorInvalidJsonDataType, key);
    entry.binding = token.text;
    entry.textProperties[kEntryBinding] = token.text;
    return true;
  }
  if (section == WorkflowSection::fittedModel &&
      kelvo::equalsIgnoringAsciiCase(kFittedModelName, lower)) {
    if (!isText()) return fail(kelvo::kErrorInvalidJsonDataType, key);
    entry.fittedModelName = token.text;
    entry.textProperties[kFittedModelName] = token.text;
    return true;
  }
  // The section readers return false only for an error. A key they do not know leaves handled
  // false and goes on to the tests below.
  bool handled = false;
  if (section == WorkflowSection::datasources && !readDataSourceProperty(entry, lower, handled))
    return false;
  if (section == WorkflowSection::inputParameters && !readInputProperty(entry, key, lower, handled))
    return false;
  if (handled) return true;
  if (section == WorkflowSection::modelSettings &&
      kelvo::equalsIgnoringAsciiCase(kSolutionIndex, lower)) {
    // A number loses its fraction and is limited to 32 bits; true and false count as 1 and 0. Null
    // and texts are refused.
    if (tokenKind_ == K::Number)
      currentStage().solutionIndex = clampedInteger(token.value.number);
    else if (tokenKind_ == K::Constant && token.raw != L"null")
      currentStage().solutionIndex = token.raw == L"true" ? 1 : 0;
    else
      return fail(kelvo::kErrorInvalidJsonDataType, key);
    return true;
  }
  // A key that is itself a request must have an empty array as its value, so the opening bracket
  // is checked here and the closing one must follow at once. The request is stored without the
  // entry name, which endEntry puts before it when the stage publishes it.
  if (Corvane::DAG::isResultRequest(key)) {
    if (tokenKind_ != K::BeginArray) return fail(kelvo::kErrorExpectingOpenBracket, key);
    if (const std::wstring fault = Corvane::DAG::statisticCallFault(key); !fault.empty())
      return fail(kelvo::kErrorUnrecognizedJsonIdentifier,
                  (entry.name.empty() ? L"" : entry.name + L".") + key + L": " + fault);
    if (next() != K::EndArray) return fail(kelvo::kErrorExpectingCloseBracket, key);
    entry.requests.push_back(Corvane::DAG::requestedResultName(key));
    return true;
  }
  // An entry of the results a stage hands on holds nothing but requests.
  if (section == WorkflowSection::outputResults &&
      !kelvo::equalsIgnoringAsciiCase(kEntryEvaluations, lower) && tokenKind_ == K::BeginArray) {
    const std::wstring where = entry.name.empty() ? std::wstring() : entry.name + L".";
    return fail(kelvo::kErrorUnrecognizedJsonIdentifier,
                where + Corvane::DAG::refusedResultKey(key));
  }
  if (kelvo::equalsIgnoringAsciiCase(kEntryEvaluations, lower)) return readEvaluations(entry);
  // An unknown property is passed over without an error as long as it has a well-formed start.
  // Anything else, such as a comma directly after the colon, is a missing value and fails.
  switch (tokenKind_) {
    case K::BeginObject:
    case K::BeginArray:
      skipValue();
      return true;
    case K::Number:
    case K::String:
    case K::Constant:
      return true;
    default:
      return fail(kelvo::kErrorInvalidJsonDataType, key);
  }
}

// Sets handled before the work, so that it is true on each path that recognised the key, and takes
// it back only at the end.
bool CDAGModelReader::readDataSourceProperty(Entry& entry, const std::wstring& lower,
                                             bool& handled) {
  handled = true;
  if (const wchar_t* key = canonicalTextKey(stagekeys::kDataSourceTextKeys, lower)) {
    if (!isText()) return fail(kelvo::kErrorInvalidJsonDataType, key);
    entry.textProperties[key] = lexer_.token().text;
    return true;
  }
  // A column list of a data source is checked for its form, but its elements are dropped. Only
  // null, or a single text or number for the keys that allow one, reaches the entry's properties.
  if (const wchar_t* key = canonicalTextKey(stagekeys::kDataSourceColumnListKeys, lower)) {
    IDAGApi::TextList unused;
    return readColumnList(entry, key, unused);
  }
  handled = false;
  return true;
}

// Collects three kinds of input property: plain texts, the value (an array or a single cell) and
// the column lists. endEntry later decides whether they describe an input of a single model or a
// link to a parent stage.
bool CDAGModelReader::readInputProperty(Entry& entry, const std::wstring& key,
                                        const std::wstring& lower, bool& handled) {
  handled = true;
  const kelvo::JsonToken& token = lexer_.token();
  if (const wchar_t* name = canonicalTextKey(stagekeys::kInputTextKeys, lower)) {
    std::wstring text;
    if (isText())
      text = token.text;
    else if (tokenKind_ == K::Constant && token.raw == L"null")
      text = L"null";
    else
      return fail(kelvo::kErrorInvalidJsonDataType, key);
    if (lower == L"type") {
      // A type of the model language's data types; null declares none.
      if (isText() && !kelvo::isDataTypeName(text))
        return fail(kelvo::kErrorJsonTypeAssignment,
                    kelvo::refusedSettingDetail(
                        name, text, kelvo::keywordListWords(kelvo::keywordtables::kDataTypeNames)));
      entry.type = text;
    }
    entry.textProperties[name] = std::move(text);
    return true;
  }
  if (kelvo::equalsIgnoringAsciiCase(stagekeys::kInputValue, lower)) {
    if (tokenKind_ == K::BeginArray) {
      // An array and a single value have separate flags, because a dataset parameter takes rows
      // from the first and a number property from the second.
      entry.hasArray = true;
      return readArray(entry.rows) || fail(kelvo::kErrorJsonDataArray, key);
    }
    if (tokenKind_ != K::Number && tokenKind_ != K::Constant && tokenKind_ != K::Name && !isText())
      return fail(kelvo::kErrorInvalidJsonDataType, key);
    cellOfToken(entry.single);
    entry.hasSingle = true;
    // A text value is also kept as a property: in a workflow stage registerDataSource splits it
    // into the parent and its result.
    if (isText()) entry.textProperties[stagekeys::kInputValue] = token.text;
    return true;
  }
  // The lists in the order of the keys of kInputColumnListKeys.
  constexpr IDAGApi::TextList Entry::*kLists[] = {&Entry::columnNames, &Entry::excludedColumns,
                                                  &Entry::indexColumns, &Entry::rowNames,
                                                  &Entry::selectedColumns};
  // This checks the number of lists only. Reordering the keys or the members without the other
  // would compile and fill the wrong lists.
  static_assert(std::size(kLists) == std::size(stagekeys::kInputColumnListKeys));
  for (std::size_t i = 0; i < std::size(kLists); ++i)
    if (kelvo::equalsIgnoringAsciiCase(stagekeys::kInputColumnListKeys[i], lower))
      return readColumnList(entry, stagekeys::kInputColumnListKeys[i], entry.*kLists[i]);
  handled = false;
  return true;
}

// An array fills the list, and null is noted as a text property. For the two selection keys a
// single text or number is also accepted and goes to the properties, leaving the list empty.
bool CDAGModelReader::readColumnList(Entry& entry, const std::wstring& key,
                                     IDAGApi::TextList& list) {
  // The reference is used again after next(), so it has to follow the lexer to the current token.
  const kelvo::JsonToken& token = lexer_.token();
  if (tokenKind_ == K::BeginArray) {
    if (next() == K::EndArray) return true;
    for (;;) {
      if (tokenKind_ == K::End) return fail(kelvo::kErrorExpectingCloseBracket, key);
      if (tokenKind_ == K::BeginArray || tokenKind_ == K::BeginObject) skipValue();
      // An element that is not text keeps its place as an empty string: ["a", 5, "b"] gives "a",
      // "" and "b".
      list.push_back(isText() ? token.text : std::wstring());
      if (next() == K::EndArray) return true;
      if (tokenKind_ != K::Comma) return fail(kelvo::kErrorExpectingCloseBracket, key);
      next();
    }
  }
  if (tokenKind_ == K::Constant && token.raw == L"null") {
    entry.textProperties[key] = L"null";
    return true;
  }
  // An exact comparison is enough, because the callers pass the key in the spelling of their
  // table.
  if (key == L"selectedCols" || key == L"excludedCols") {
    if (isText()) {
      entry.textProperties[key] = token.text;
      return true;
    }
    if (tokenKind_ == K::Number) {
      entry.numberProperties[key] = token.value.number;
      return true;
    }
  }
  return fail(kelvo::kErrorInvalidJsonDataType, key);
}

// Only texts become requests of the entry. Objects are checked and leave nothing behind, and null
// or an empty array asks for nothing. Unlike readEntry, a comma before the closing bracket is an
// error here.
bool CDAGModelReader::readEvaluations(Entry& entry) {
  const kelvo::JsonToken& token = lexer_.token();
  if ((tokenKind_ == K::Constant || tokenKind_ == K::Name) && token.raw == L"null") return true;
  if (tokenKind_ != K::BeginArray) return fail(kelvo::kErrorExpectingOpenBracket, L"evaluations");
  if (next() == K::EndArray) return true;
  for (;;) {
    if (isText())
      entry.requests.push_back(token.text);
    else if (tokenKind_ != K::BeginObject)
      return fail(kelvo::kErrorInvalidEvaluationProperty, tokenText());
    else if (!readEvaluationObject())
      return false;
    if (next() == K::EndArray) return true;
    if (tokenKind_ != K::Comma) return fail(kelvo::kErrorExpectingCloseBracket, tokenText());
    next();
  }
}

// Accepts only keys of the two tables, with a text for one and true or false for the other. The
// values are not stored; an empty object is valid.
bool CDAGModelReader::readEvaluationObject() {
  if (next() == K::EndObject) return true;
  for (;;) {
    if (tokenKind_ != K::Name && tokenKind_ != K::String)
      return fail(kelvo::kErrorInvalidEvaluationProperty, tokenText());
    const std::wstring key = tokenText();
    if (next() != K::Colon) return fail(kelvo::kErrorExpectingColon, key);
    next();
    const std::wstring lower = kelvo::lowerAscii(key);
    const bool isTruth = tokenKind_ == K::Constant && lexer_.token().raw != L"null";
    if (canonicalTextKey(stagekeys::kEvaluationTextKeys, lower)) {
      if (!isText()) return fail(kelvo::kErrorInvalidJsonDataType, key);
    } else if (canonicalTextKey(stagekeys::kEvaluationTruthKeys, lower)) {
      if (!isTruth) return fail(kelvo::kErrorInvalidJsonDataType, key);
    } else {
      return fail(kelvo::kErrorInvalidEvaluationProperty, key);
    }
    if (next() == K::EndObject) return true;
    if (tokenKind_ != K::Comma) return fail(kelvo::kErrorExpectingCloseBracket, tokenText());
    next();
  }
}

// The kinds are 2 for true and false, 3 for an integer, 4 for another number and 6 for text. Null
// and bare names keep the kind of a fresh cell. addDatasetParameter relies on 2 to 4 being the
// kinds that carry a number.
bool CDAGModelReader::cellOfToken(RowCell& cell) const {
  const kelvo::JsonToken& token = lexer_.token();
  cell = RowCell{};
  switch (tokenKind_) {
    case K::Number:
      cell.kind = token.value.kind == kelvo::kind::integer ? 3 : 4;
      cell.number = token.value.number;
      return true;
    case K::Constant:
      if (token.raw != L"null") {
        cell.kind = 2;
        cell.number = token.raw == L"true" ? 1 : 0;
      }
      return true;
    case K::Name:
      return true;
    case K::String:
      cell.kind = 6;
      cell.text = token.text;
      return true;
    default:
      return false;
  }
}

// Reads after an opening bracket up to its closing one. Plain cells go to row and inner arrays to
// nested; mixing the two in one array fails.
bool CDAGModelReader::readArrayRow(std::vector<RowCell>& row, bool allowNested, ValueRows* nested) {
  // True where an element may stand, false where only a comma or the closing bracket may. It tells
  // an empty place from a separator: [1,,2] gives three cells and [1,] gives two.
  bool elementDue = true;
  for (;;) {
    next();
    if (!elementDue) {
      if (tokenKind_ == K::EndArray) return true;
      if (tokenKind_ != K::Comma) return false;
      elementDue = true;
      continue;
    }
    if (tokenKind_ == K::Comma || tokenKind_ == K::EndArray) {
      // an empty place
      if (!nested->empty()) return false;
      row.emplace_back();
      if (tokenKind_ == K::EndArray) return true;
      continue;
    }
    elementDue = false;
    if (tokenKind_ == K::BeginArray) {
      if (!allowNested || !row.empty()) return false;
      std::vector<RowCell> inner;
      // Inner arrays may not nest again, so this stays empty; it is passed because the checks on
      // nested dereference the pointer.
      ValueRows none;
      if (!readArrayRow(inner, false, &none)) return false;
      // All inner arrays need the length of the first, so [[1,2],[3]] is refused.
      if (!nested->empty() && inner.size() != nested->front().size()) return false;
      nested->push_back(std::move(inner));
      continue;
    }
    if (!nested->empty()) return false;
    RowCell cell;
    if (!cellOfToken(cell)) return false;
    row.push_back(std::move(cell));
  }
}

// The result is always a list of rows: [1,2,3] becomes one row of three cells and [[1,2],[3,4]]
// two rows of two. An empty array becomes one row with one empty cell.
bool CDAGModelReader::readArray(ValueRows& rows) {
  rows.clear();
  std::vector<RowCell> row;
  ValueRows nested;
  if (!readArrayRow(row, true, &nested)) return false;
  if (nested.empty())
    rows.push_back(std::move(row));
  else
    rows = std::move(nested);
  return true;
}
