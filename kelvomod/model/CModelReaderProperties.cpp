// The properties of the entries of data-science sections: every key that an
// entry may hold, the value forms each key accepts, the checks made on the
// value, and what goes into the entry's record.
#include "kelvomod/formula/DepthLimit.h"
#include "kelvomod/model/AcceptedWords.h"
#include "kelvomod/model/CModelReader.h"
#include "kelvomod/model/DataSourceWords.h"
#include "kelvomod/model/EntryKeys.h"
#include "kelvomod/model/ModelKeywordLists.h"
#include "kelvomod/model/StrictJsonText.h"
#include "kelvomod/model/dimensions/DataObject.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/NumberText.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <optional>
#include <span>
#include <limits>

namespace kelvo {
namespace {

using K = JsonTokenKind;
using namespace std::string_view_literals;

// Keys whose values are secrets: errors name the key, never the value.
bool isSecretKey(std::wstring_view key) {
  // The comparison is exact, so the key must already be lowered to a-z. readEntryProperty passes
  // the lowered spelling, which makes "AwsS3SecretKey" match too.
  return key == L"awss3accesskey"sv || key == L"awss3secretkey"sv || key == L"connection"sv;
}

// Quoted words count as well, in any letter case: true, "true" and "TRUE" are the same here. A
// reader that tests this before looking up a symbol therefore takes "true" as the constant and not
// as a symbol's name.
bool isTrueOrFalse(const JsonToken& t) {
  return (t.kind == K::Constant || t.kind == K::Name || t.kind == K::String) &&
         (equalsIgnoringAsciiCase(t.raw, L"true") || equalsIgnoringAsciiCase(t.raw, L"false"));
}

// The quoted text "null" is a String token and does not count, and the match is case sensitive.
bool isNull(const JsonToken& t) { return t.kind == K::Constant && t.raw == L"null"; }

// Makes the object on first use and hands back the same one afterwards. That is how "dimensions"
// and "value" of one entry come to fill and check a single array, whichever key is written first.
template <class T>
T& ensure(std::unique_ptr<T>& slot) {
  if (!slot) slot = std::make_unique<T>();
  return *slot;
}

// The first text wins. An empty text also fills the slot, so a later text does not replace it.
void setOnce(std::optional<std::wstring>& slot, const std::wstring& text) {
  if (!slot) slot = text;
}

// Spells a word as the list has it (A to Z folded); false, the word as it
// was, when the list does not hold it. The empty word names none.
bool spellAsListed(std::wstring& word, std::span<const wchar_t* const> words) {
  if (word.empty()) return true;
  for (const wchar_t* listed : words) {
    if (!equalsIgnoringAsciiCase(word, listed)) continue;
    word = listed;
    return true;
  }
  return false;
}

// What is wrong with an imputation table, which must be at least one row
// of two texts, the second an imputation strategy: the parameter's name,
// or the refusal of a strategy that is none; nothing for a right table.
std::optional<std::wstring> imputationStrategyRefusal(const EntryArray* table) {
  const std::wstring name = L"imputationStrategy";
  // A missing table is refused like an empty one. This is the case when the parameter was given as
  // a single text or null, since then no array was made.
  if (!table || table->values.empty() || table->columns != 2) return name;
  // Values lie row by row, so with two columns each step of 2 is one row: four values are checked
  // as the pairs 0, 1 and 2, 3. The bound i + 1 keeps the second read inside the vector.
  for (std::size_t i = 0; i + 1 < table->values.size(); i += 2) {
    const Value& column = table->values[i];
    const Value& strategy = table->values[i + 1];
    if (column.kind != kind::text || strategy.kind != kind::text) return name;
    if (!isImputationStrategy(strategy.text))
      return refusedSettingDetail(name, strategy.text,
                                  keywordListWords(keywordtables::kImputationStrategies));
  }
  return std::nullopt;
}

}  // namespace

// Expects the key to be the current token and leaves the colon as the current one. The value's
// reader must still call nextToken.
bool CModelReader::expectColon() { return nextToken() == K::Colon || fail(kErrorExpectingColon); }

// Leaves the string itself as the current token so that the caller can still read it. Moving past
// it is the caller's job.
bool CModelReader::expectStringValue() {
  if (!expectColon()) return false;
  return nextToken() == K::String || fail(kErrorInvalidJsonDataType);
}

bool CModelReader::expectBooleanValue() {
  if (!expectColon()) return false;
  nextToken();
  return isTrueOrFalse(lexer_.token()) || fail(kErrorInvalidJsonDataType);
}

bool CModelReader::readStringProperty(std::wstring& out) {
  if (!expectStringValue()) return false;
  out = lexer_.token().raw;
  return true;
}

// Reads one key with its value. The key is the current token on entry, and on success the current
// token is the one after the value, normally a comma or a closing bracket, which the calling loops
// test. It is entered again for the keys inside a "parameters" object, hence the depth limit.
bool CModelReader::readEntryProperty(SectionState state, EntryRecord& entry) {
  DepthLimit depth(propertyDepth_, kMaxPropertyDepth);
  if (!depth.allowed()) return failWith(kErrorGeneralJson, L"parameters nested too deeply");
  const JsonToken& t = lexer_.token();
  // Each nesting level keeps its key in its own slot, level 1 in slot 0. The key is copied because
  // the token changes as soon as the value is read, and an inner key must not overwrite the outer
  // one, which is still in use by reference.
  std::wstring& keyRaw = propertyKeys_[static_cast<std::size_t>(propertyDepth_ - 1)];
  keyRaw = t.raw;
  std::wstring lowered;
  const std::wstring& key = lowerAscii(keyRaw, lowered);
  // The token's text is copied only when it differs from the raw key; otherwise the slot itself
  // serves as the written form. The copy is declared out here so that the reference stays valid
  // until the return.
  std::wstring writtenCopy;
  const std::wstring& written =
      t.text.empty() || t.text == keyRaw ? keyRaw : (writtenCopy = t.text);
  // The outer key is put back after the value is read, on failure too. The pointer may refer to a
  // local string of this call, so leaving it set would make it dangle. While it is set, errors
  // raised inside the value can tell that they concern a secret.
  const std::wstring* outerSecret = secretKey_;
  if (isSecretKey(key)) secretKey_ = &written;
  const bool ok = readPropertyValue(state, entry, key, keyRaw, written);
  secretKey_ = outerSecret;
  return ok;
}

bool CModelReader::readPropertyValue(SectionState state, EntryRecord& entry, std::wstring_view key,
                                     const std::wstring& keyRaw, const std::wstring& written) {
  std::wstring text;
  // A case that breaks must leave the last token of its value current, because the shared
  // nextToken at the end moves past it. A case that returns directly must have moved past the
  // value itself. Mixing the two would skip a token or leave one unread.
  switch (const EntryKey which = entryKeyOf(key, state)) {
    case EntryKey::formula:
      if (!expectStringValue()) return false;
      // Formulas take the token's formulaText, unlike the plain string properties, which take the
      // raw text.
      entry.formula.setString(lexer_.token().formulaText());
      entry.formulaFlag = true;
      break;
    case EntryKey::comment:
      if (!readStringProperty(text)) return false;
      entry.comment = text;
      entry.setTextProperty(L"comment", text);
      break;
    case EntryKey::name:
      if (!readStringProperty(text)) return false;
      // A name already present stays. For a parameter of a data source the name was set from its
      // key beforehand, so a "name" inside the object does not rename it, though the line number
      // is still updated.
      if (entry.name.empty()) {
        entry.name = lowerAscii(text);
        entry.writtenName = text;
      }
      entry.line = lexer_.lineNumber;
      break;
    case EntryKey::connection:
    case EntryKey::selection:
    case EntryKey::content:
    case EntryKey::direction: {
      if (!readStringProperty(text)) return false;
      if (which == EntryKey::content || which == EntryKey::direction) {
        // These two accept listed words in any letter case and store the list's own spelling, so
        // the record holds one form. An empty text passes unchanged.
        const bool content = which == EntryKey::content;
        const std::span<const wchar_t* const> words =
            content ? std::span<const wchar_t* const>(kDataSourceContents)
                    : std::span<const wchar_t* const>(kDataSourceDirections);
        if (!spellAsListed(text, words))
          return failWith(kErrorInvalidEnumerationValue,
                          refusedSettingDetail(content ? L"content" : L"direction", text,
                                               {words.begin(), words.end()}));
      }
      // The field keeps the first text when a key is repeated, while the text property is set each
      // time.
      setOnce(which == EntryKey::connection  ? entry.connection
              : which == EntryKey::selection ? entry.selection
              : which == EntryKey::content   ? entry.content
                                             : entry.direction,
              text);
      entry.setTextProperty(which == EntryKey::connection  ? L"connection"
                            : which == EntryKey::selection ? L"selection"
                            : which == EntryKey::content   ? L"content"
                                                           : L"direction",
                            text);
      break;
    }
    case EntryKey::colIndex:
    case EntryKey::rowIndex:
      // The index texts go into the record's fields alone; no text property is set for them.
      if (!readStringProperty(text)) return false;
      setOnce(which == EntryKey::colIndex ? entry.colIndex : entry.rowIndex, text);
      break;
    case EntryKey::binding:
      if (!readStringProperty(text)) return false;
      entry.setTextProperty(L"binding", text);
      entry.binding = text;
      break;
    case EntryKey::modelName:
      if (!readStringProperty(text)) return false;
      entry.setTextProperty(L"modelName", text);
      entry.modelName = text;
      break;
    case EntryKey::dimensions:
      if (!expectColon()) return false;
      if (nextToken() != K::BeginArray) return fail(kErrorExpectingOpenBracket);
      // The sizes go into the same array that "value" fills, so the two must agree in either
      // order.
      if (!readDimensions(ensure(entry.valueArray))) return fail(kErrorJsonArrayDimensions);
      break;
    case EntryKey::value:
      if (!readValueProperty(entry)) return false;
      break;
    case EntryKey::parameters:
      // In a data source each parameter is an object that defines a symbol. In the other sections
      // the object's keys are read as further properties of this same entry.
      return state == section::dataSources ? readDataSourceParameters(entry)
                                           : readParametersObject(state, entry);
    case EntryKey::learners:
      return readCapturedText("learners : ", entry.learnersText);
    case EntryKey::simulation:
      return readCapturedText("simulation : ", entry.simulationText);
    case EntryKey::type:
      if (!readTypeProperty(state, entry, keyRaw)) return false;
      break;
    case EntryKey::algorithm:
      if (!readStringProperty(text)) return false;
      // The name is checked against the list but stored as it was written, not in the list's
      // spelling.
      if (!isAlgorithmName(text)) {
        std::vector<std::wstring_view> algorithms;
        appendKeywordList(algorithms, keywordtables::kAlgorithmNames);
        return failWith(kErrorInvalidAlgorithmName, refusedWordDetail(text, algorithms));
      }
      entry.setTextProperty(L"algorithm", text);
      break;
    case EntryKey::evaluations:
      return readEvaluationsProperty(entry);
    case EntryKey::levels:
    case EntryKey::synonyms:
      if (!expectColon()) return false;
      if (nextToken() != K::BeginArray) return fail(kErrorInvalidJsonDataType);
      // Both keys share one reader, but each has its own list in the record.
      if (!readLevelList(ensure(which == EntryKey::levels ? entry.levels : entry.synonyms)))
        return fail(kErrorJsonDataArray);
      break;
    case EntryKey::ifText:
    case EntryKey::thenText:
    case EntryKey::elseText:
      if (!expectStringValue()) return false;
      (which == EntryKey::ifText     ? entry.ifText
       : which == EntryKey::thenText ? entry.thenText
                                     : entry.elseText)
          .setString(lexer_.token().formulaText());
      break;
    case EntryKey::parameter:
      return readParameterProperty(state, entry, written);
  }
  // Moves past the value for every case that left by break.
  nextToken();
  return true;
}

// The refusal of an unknown key of an entry: the keys of its section and
// the parameter names, the closest first.
bool CModelReader::failUnknownKey(SectionState state, const std::wstring& written) {
  std::vector<std::wstring_view> keys;
  appendEntryKeys(keys, state);
  for (const ModelKeywordList list :
       {keywordtables::kListParameterNames, keywordtables::kBooleanParameterNames,
        keywordtables::kNumberParameterNames, keywordtables::kTextParameterNames,
        keywordtables::kResultOptionNames})
    appendKeywordList(keys, list);
  return failWith(kErrorUnrecognizedJsonIdentifier, refusedWordDetail(written, keys));
}

bool CModelReader::readParameterProperty(SectionState state, EntryRecord& entry,
                                         const std::wstring& written) {
  // An empty key would match the end of every list: it is no parameter.
  if (written.empty()) return failWith(kErrorUnrecognizedJsonIdentifier, written);
  // The kinds are tried in this order and the first match decides how the value is read.
  if (listParameterSlot(written) >= 0) return readListParameter(written, entry);
  if (isBooleanParameterName(written)) return readBooleanParameter(written, entry);
  if (isNumberParameterName(written)) return readNumberParameter(written, entry);
  if (isTextParameterName(written)) return readTextParameter(state, written, entry);
  if (isResultOptionName(written)) {
    // A result option has no value of its own: its name is recorded, and an empty array must
    // follow.
    entry.resultOptions.push_back(written);
    if (!expectEmptyArray()) return false;
    nextToken();
    return true;
  }
  return failUnknownKey(state, written);
}

bool CModelReader::readValueProperty(EntryRecord& entry) {
  if (!expectColon()) return false;
  // The reference is bound before nextToken but read after it, so it shows the value's token. The
  // other readers here use the same pattern.
  const JsonToken& t = lexer_.token();
  double x = 0;
  switch (nextToken()) {
    case K::Number:
    case K::Constant:
      entry.value.assign(t.value);
      return true;
    case K::String:
      // A string that names a scalar symbol, or an array's size, becomes that number: "d.rows"
      // gives 10 when d has ten rows. Any other string stays text.
      if (resolveSizeReference(t.raw, x))
        entry.value.setNumber(x);
      else
        entry.value.setString(t.raw);
      return true;
    case K::BeginArray: {
      std::string captured;
      // The text is captured ahead of the reading, since the tokens are then consumed by
      // readValueArray. It is stored once the array has proved well formed.
      if (!lexer_.peekArray("value : ", captured)) return fail(kErrorJsonDataArray);
      if (!readValueArray(ensure(entry.valueArray))) return fail(kErrorJsonDataArray);
      entry.valueText = strictJsonText(captured);
      return true;
    }
    default:
      return fail(kErrorInvalidJsonDataType);
  }
}

bool CModelReader::readDataSourceParameters(EntryRecord& entry) {
  if (!expectColon()) return false;
  nextToken();
  if (isNull(lexer_.token())) {
    nextToken();
    return true;
  }
  if (tokenKind_ != K::BeginObject)
    return failWith(kErrorExpectingOpenBracket, lexer_.token().text);
  bool first = true;
  do {
    // A closing brace ends the loop here only for an empty object. After a comma it is taken as a
    // parameter's name, so a trailing comma does not end the list.
    if (nextToken() == K::EndObject && first) break;
    first = false;
    // Both spellings are copied now because the colon's token replaces them.
    const std::wstring name = lowerAscii(lexer_.token().raw);
    const std::wstring written =
        lexer_.token().text.empty() ? lexer_.token().raw : lexer_.token().text;
    if (nextToken() != K::Colon) return failWith(kErrorExpectingColon, lexer_.token().text);
    if (nextToken() != K::BeginObject)
      return failWith(kErrorExpectingOpenBracket, lexer_.token().text);
    if (!readDataSourceParameter(name, written, entry)) return false;
  } while (tokenKind_ == K::Comma);
  if (tokenKind_ != K::EndObject) return failWith(kErrorExpectingCloseBracket, lexer_.token().text);
  nextToken();
  return true;
}

bool CModelReader::readDataSourceParameter(const std::wstring& name,
                                           const std::wstring& writtenName, EntryRecord& source) {
  // The parameter is read into a record of its own, so its properties do not mix with those of the
  // data source. Only its resulting value and written name are handed on.
  EntryRecord member(context_);
  member.name = name;
  member.writtenName = writtenName;
  member.line = lexer_.lineNumber;
  bool first = true;
  do {
    if (nextToken() == K::EndObject && first) break;
    if (!readEntryProperty(section::dataSources, member)) return false;
    first = false;
  } while (tokenKind_ == K::Comma);
  if (tokenKind_ != K::EndObject) return fail(kErrorExpectingCloseBracket);
  nextToken();
  // Checked after the properties, because an empty key can still be given a name by a "name"
  // property inside the object.
  if (member.name.empty()) return failWith(kErrorMissingJsonName, std::wstring());
  bool existed = false;
  // Whether the symbol existed before makes no difference: its value is replaced either way.
  // Without a namer the parameter is refused.
  Symbol* symbol = namer_ ? namer_->resolveName(member.name, &existed) : nullptr;
  if (!symbol) return failWith(kErrorGeneralJson, member.name);
  symbol->value.assign(member.value);
  if (member.binding && equalsIgnoringAsciiCase(*member.binding, L"get") &&
      !completeGetBinding(member, symbol))
    return false;
  // Comes after the "get" binding is completed, so the text is made from the symbol's value as it
  // stands then.
  source.addParameterText(member.writtenName, symbol->value);
  return true;
}

bool CModelReader::readParametersObject(SectionState state, EntryRecord& entry) {
  if (!expectColon()) return false;
  nextToken();
  if (isNull(lexer_.token())) {
    entry.parametersText.clear();
    nextToken();
    return true;
  }
  if (tokenKind_ != K::BeginObject) return fail(kErrorExpectingOpenBracket);
  std::string captured;
  // The capture must come first, because reading the properties consumes the object.
  if (!lexer_.peekObject("parameters : ", captured)) return fail(kErrorExpectingCloseBracket);
  do {
    // A closing brace ends the loop at any turn, so both an empty object and one with a comma
    // before its brace are accepted.
    if (nextToken() == K::EndObject) break;
    if (!readEntryProperty(state, entry)) return false;
  } while (tokenKind_ == K::Comma);
  if (tokenKind_ != K::EndObject) return failWith(kErrorExpectingCloseBracket, lexer_.token().text);
  // Done after the loop because the keys add to the substitutions as they are read. A parameter
  // bound to a symbol n holding 5 has added the pair n and 5 by now, and the earlier capture still
  // holds the name.
  entry.parametersText = strictJsonText(captured, entry.substitutions);
  nextToken();
  return true;
}

// Keeps an object or array as text without reading its keys as properties, so unknown keys inside
// are not refused here. A null empties the text.
bool CModelReader::readCapturedText(const char* prefix, std::wstring& target) {
  if (!expectColon()) return false;
  nextToken();
  std::string captured;
  if (isNull(lexer_.token())) {
    target.clear();
  } else if (tokenKind_ == K::BeginObject) {
    if (!captureObjectText(prefix, captured)) return fail(kErrorExpectingCloseBracket);
    target = strictJsonText(captured);
  } else if (tokenKind_ == K::BeginArray) {
    if (!captureArrayText(prefix, captured)) return fail(kErrorJsonDataArray);
    target = strictJsonText(captured);
  } else {
    return fail(kErrorExpectingOpenBracket);
  }
  nextToken();
  return true;
}

// Which names are allowed depends on the section, so the same word can be accepted in one and
// refused in another. The type's string stays the current token, and the caller moves past it.
bool CModelReader::readTypeProperty(SectionState state, EntryRecord& entry,
                                    const std::wstring& keyRaw) {
  std::wstring text;
  if (!readStringProperty(text)) return false;
  if (isLearnerSection(state) && !isEstimatorFamily(text)) {
    std::vector<std::wstring_view> families;
    appendKeywordList(families, keywordtables::kEstimatorFamilies);
    return failWith(kErrorInvalidEstimatorType, refusedWordDetail(text, families));
  }
  if (state == section::dataSources && !isDataSourceType(text))
    return failWith(
        kErrorInvalidDataSourceType,
        refusedSettingDetail(L"type", text, keywordListWords(keywordtables::kDataSourceTypes)));
  entry.setTextProperty(keyRaw, text);
  if (state == section::dataSources) setOnce(entry.dataSourceType, text);
  if (state == section::inputParameters || state == section::data) {
    if (!isDataTypeName(text))
      return failWith(
          kErrorJsonTypeAssignment,
          refusedSettingDetail(L"type", text, keywordListWords(keywordtables::kDataTypeNames)));
    entry.typeName = text;
  }
  return true;
}

bool CModelReader::readEvaluationsProperty(EntryRecord& entry) {
  if (!expectColon()) return false;
  nextToken();
  if (isNull(lexer_.token())) {
    entry.evaluationsText.clear();
    nextToken();
    return true;
  }
  if (tokenKind_ != K::BeginArray) return fail(kErrorExpectingOpenBracket);
  std::string captured;
  // The captured text is what the record keeps. The walk that follows checks the elements and
  // stores nothing, so it needs no access to the entry.
  if (!lexer_.peekArray("evaluations : ", captured)) return fail(kErrorExpectingCloseBracket);
  if (!readEvaluations()) return false;
  if (tokenKind_ != K::EndArray) return fail(kErrorExpectingCloseBracket);
  entry.evaluationsText = strictJsonText(captured);
  nextToken();
  return true;
}

// At least one element is needed: for an empty array the first token is the closing bracket, which
// is neither a string nor an object and is refused. String elements are accepted without looking
// at their text.
bool CModelReader::readEvaluations() {
  do {
    nextToken();
    if (tokenKind_ == K::String) {
      nextToken();
    } else if (tokenKind_ == K::BeginObject) {
      if (!readEvaluationObject()) return false;
    } else {
      return fail(kErrorInvalidEvaluationProperty);
    }
  } while (tokenKind_ == K::Comma);
  return true;
}

bool CModelReader::readEvaluationObject() {
  do {
    // An empty object passes, as does one with a comma before its closing brace.
    if (nextToken() == K::EndObject) break;
    const std::wstring key = lowerAscii(lexer_.token().raw);
    if (key == L"comment"sv || key == L"name"sv) {
      if (!expectStringValue()) return false;
    } else if (key == L"binding"sv) {
      if (!expectStringValue()) return false;
      // An evaluation is saved through its data object: one that exists
      // must be an export.
      const std::wstring& binding = lexer_.token().raw;
      const DataObject* object = dataObjects_.find(binding.c_str());
      if (object && !equalsIgnoringAsciiCase(object->direction, L"export"))
        return failWith(kErrorExportDirectionRequired, binding);
    } else if (key == L"dataframe"sv || key == L"header"sv) {
      if (!expectBooleanValue()) return false;
    } else {
      return fail(kErrorInvalidEvaluationProperty);
    }
    // Each branch above leaves its value as the current token, so this one call moves past it for
    // all of them.
    nextToken();
  } while (tokenKind_ == K::Comma);
  if (tokenKind_ != K::EndObject) return fail(kErrorExpectingCloseBracket);
  nextToken();
  return true;
}

// The slot must be valid, which readParameterProperty has tested before the call. The forms tell
// which single values the parameter accepts besides an array.
bool CModelReader::readListParameter(const std::wstring& written, EntryRecord& entry) {
  const std::int32_t slot = listParameterSlot(written);
  const ListParameterForms forms = listParameterForms(slot);
  if (!expectColon()) return false;
  // A reference to the slot's owner, so an array made further down lands in the entry. It stays
  // null when a single value is given.
  std::unique_ptr<EntryArray>& array = entry.listSlots[slot];
  const JsonToken& t = lexer_.token();
  Symbol* symbol = nullptr;
  nextToken();
  if (tokenKind_ == K::BeginArray) {
    if (!readValueArray(ensure(array))) return fail(kErrorJsonDataArray);
  } else if (tokenKind_ == K::String && (symbol = findSymbol(t.raw))) {
    // Once the string names a symbol, the symbol's value decides. One of a kind the parameter does
    // not accept is an error and does not fall back to the string as plain text.
    const Value& v = symbol->value;
    if (v.kind == kind::array && v.array) {
      bindArrayParameter(*symbol, t.raw, ensure(array), entry);
    } else if (forms.text && v.kind == kind::text) {
      bindTextParameter(written, entry, t.raw);
    } else if (forms.number && v.kind <= kind::number) {
      if (!bindNumberParameter(written, entry, t.raw)) return false;
    } else {
      return fail(kErrorInvalidJsonDataType);
    }
  } else if (tokenKind_ == K::Number && forms.number) {
    entry.setNumberProperty(written, t.value.number);
  } else if (tokenKind_ == K::String && forms.text) {
    entry.setTextProperty(written, t.raw);
  } else if (isNull(t) && forms.null) {
    entry.setTextProperty(written, L"null");
  } else {
    return fail(kErrorInvalidJsonDataType);
  }
  if (equalsIgnoringAsciiCase(written, L"imputationStrategy")) {
    // Runs after the value is read, whether it was written inline or taken from a symbol, so both
    // must be a table of two text columns.
    if (const std::optional<std::wstring> refusal = imputationStrategyRefusal(array.get()))
      return failWith(kErrorInvalidEnumerationValue, *refusal);
  }
  nextToken();
  return true;
}

bool CModelReader::readBooleanParameter(const std::wstring& written, EntryRecord& entry) {
  if (!expectColon()) return false;
  const JsonToken& t = lexer_.token();
  nextToken();
  // Tested before the string case, so "true" in quotes is the constant. Other strings must name a
  // scalar symbol. The setting is stored as the number 1 or 0.
  if (isTrueOrFalse(t))
    entry.setNumberProperty(written, equalsIgnoringAsciiCase(t.raw, L"true") ? 1 : 0);
  else if (tokenKind_ != K::String)
    return failWith(kErrorInvalidJsonDataType, t.text);
  else if (!bindBooleanParameter(written, entry, t.raw))
    return false;
  nextToken();
  return true;
}

bool CModelReader::readNumberParameter(const std::wstring& written, EntryRecord& entry) {
  if (!expectColon()) return false;
  const JsonToken& t = lexer_.token();
  nextToken();
  // A quoted number is not converted: as a String token it is looked up as a symbol's name, and
  // the read fails if there is none.
  if (tokenKind_ == K::Number)
    entry.setNumberProperty(written, t.value.number);
  else if (isTrueOrFalse(t))
    entry.setNumberProperty(written, equalsIgnoringAsciiCase(t.raw, L"true") ? 1 : 0);
  else if (tokenKind_ != K::String)
    return failWith(kErrorInvalidJsonDataType, t.text);
  else if (!bindNumberParameter(written, entry, t.raw))
    return false;
  nextToken();
  return true;
}

bool CModelReader::readTextParameter(SectionState state, const std::wstring& written,
                                     EntryRecord& entry) {
  if (!expectColon()) return false;
  const JsonToken& t = lexer_.token();
  nextToken();
  // Only input parameters may give null here, and it is stored as the text null.
  if (state == section::inputParameters && isNull(t)) {
    entry.setTextProperty(written, L"null");
  } else if (tokenKind_ == K::String) {
    if (!equalsIgnoringAsciiCase(written, L"fittedModel")) {
      // A string that names a text symbol is replaced by that symbol's text. When this returns
      // false nothing has been set, and the string itself becomes the value, subject to the word
      // check below.
      if (bindTextParameter(written, entry, t.raw)) {
        nextToken();
        return true;
      }
    } else {
      // The lookup marks a tracked input parameter of that name as used.
      findSymbol(t.raw);
    }
    if (!checkParameterEnumeration(written, t.raw))
      return failWith(kErrorInvalidEnumerationValue,
                      refusedSettingDetail(written, t.raw,
                                           keywordListWords(parameterEnumerationWords(written))));
    entry.setTextProperty(written, t.raw);
  } else {
    return fail(kErrorInvalidJsonDataType);
  }
  nextToken();
  return true;
}

bool CModelReader::readValueArray(EntryArray& array) {
  // At most two levels: an array of rows. The depth is kept in the array itself because the nested
  // call works on the same object.
  if (array.depth == 2) return false;
  const std::int32_t level = ++array.depth;
  const JsonToken& t = lexer_.token();
  std::int32_t count = 0;
  do {
    switch (nextToken()) {
      case K::Number:
      case K::Constant: {
        Value& v = array.values.emplace_back(context_);
        v.kind = t.value.kind;  // a scalar kind: no payload to make
        v.number = t.value.number;
        nextToken();
        break;
      }
      case K::String:
        array.values.emplace_back(context_).setString(t.raw);
        nextToken();
        break;
      case K::Comma:
      case K::EndArray:
        // A place left empty becomes a default value, so [1,,2] has three elements and [] has one.
        // No token is read, because the comma or bracket found here is the separator the loop
        // tests next.
        array.values.emplace_back(context_);
        break;
      case K::BeginArray:
        if (!readValueArray(array)) return false;
        // The nested call leaves the depth raised. Lowering it here lets the next row be read at
        // level 2 again rather than be refused.
        --array.depth;
        nextToken();
        break;
      default:
        return false;
    }
    ++count;
  } while (tokenKind_ == K::Comma);
  if (tokenKind_ != K::EndArray) return false;
  // The first count seen at a level becomes binding, whether it came from "dimensions" or from an
  // earlier row. For [[1,2],[3]] the first row sets level 2 to two, and the second row, with one,
  // fails.
  std::int32_t& known = array.countAt(level);
  if (known == 0) known = count;
  return known == count;
}

bool CModelReader::readDimensions(EntryArray& array) {
  const JsonToken& t = lexer_.token();
  std::int32_t read = 0;
  do {
    // Tested before each element, so a third size is refused. An empty array fails too, as its
    // bracket is neither a number nor a string.
    if (read == 2) return false;
    double x = 0;
    nextToken();
    if (tokenKind_ == K::Number)
      x = t.value.number;
    else if (tokenKind_ != K::String || !resolveSizeReference(t.raw, x))
      return false;
    // Written as a negation so that NaN is refused along with values below 1. The upper bound
    // keeps the cast below within range. A fraction is cut off, so 2.7 counts as 2.
    if (!(x >= 1) || x > std::numeric_limits<std::int32_t>::max()) return false;
    std::int32_t& known = array.countAt(++read);
    const auto n = static_cast<std::int32_t>(x);
    // A size already known from the value must be the same, otherwise the array is refused.
    if (known != 0 && known != n) return false;
    known = n;
    nextToken();
  } while (tokenKind_ == K::Comma);
  return tokenKind_ == K::EndArray;
}

bool CModelReader::readLevelList(LevelList& list) {
  if (list.depth == 2) return false;
  const std::int32_t level = ++list.depth;
  const JsonToken& t = lexer_.token();
  // Each level starts with an empty row, so a nested row does not take over elements collected
  // before it.
  list.currentRow.clear();
  do {
    switch (nextToken()) {
      case K::Number:
        list.currentRow.emplace_back(context_).assign(t.value);
        nextToken();
        break;
      case K::String:
        list.currentRow.emplace_back(context_).setString(t.raw);
        nextToken();
        break;
      case K::Comma:
      case K::EndArray:
        // An empty place counts as a default value here as well, and the separator stays current
        // for the loop's test.
        list.currentRow.emplace_back(context_);
        break;
      case K::BeginArray:
        if (!readLevelList(list)) return false;
        --list.depth;
        nextToken();
        break;
      default:
        return false;
    }
  } while (tokenKind_ == K::Comma);
  if (tokenKind_ != K::EndArray) return false;
  // Only nested arrays become rows. A flat list such as ["a","b"] stays in currentRow with no
  // rows, while [["a","b"],["c"]] gives two rows, which may differ in length.
  if (level == 2) {
    list.rows.push_back(std::move(list.currentRow));
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before it is used
    // again.
    list.currentRow.clear();
  }
  return true;
}

bool CModelReader::bindBooleanParameter(const std::wstring& written, EntryRecord& entry,
                                        const std::wstring& name) {
  const Symbol* s = findSymbol(name);
  // Kinds up to number are the scalars. An unknown name or any other kind fails the read, since a
  // boolean has no plain text form to fall back on.
  if (!s || s->value.kind > kind::number) return fail(kErrorInvalidJsonDataType);
  const bool b = s->value.number != 0;  // NaN counts as true
  entry.setNumberProperty(written, b ? 1 : 0);
  // Pairs the symbol's name with its value as JSON, so that the captured parameters text can be
  // written with the value.
  entry.substitutions.emplace_back(name, b ? L"true" : L"false");
  return true;
}

bool CModelReader::bindNumberParameter(const std::wstring& written, EntryRecord& entry,
                                       const std::wstring& name) {
  const Symbol* s = findSymbol(name);
  if (!s || s->value.kind > kind::number) return fail(kErrorInvalidJsonDataType);
  const double x = s->value.number;
  entry.setNumberProperty(written, x);
  // JSON has no form for NaN or infinity, so the text gets null for them, while the property set
  // above keeps the number itself.
  std::wstring json = L"null";
  if (std::isfinite(x)) numberToText(x, json, true, -1);
  entry.substitutions.emplace_back(name, json);
  return true;
}

bool CModelReader::bindTextParameter(const std::wstring& written, EntryRecord& entry,
                                     const std::wstring& name) {
  const Symbol* s = findSymbol(name);
  // Returns false without raising an error, unlike the boolean and number versions, because the
  // caller may still use the string as literal text.
  if (!s || s->value.kind != kind::text) return false;
  entry.setTextProperty(written, s->value.text);
  std::wstring json;
  appendJsonString(json, s->value.text);
  entry.substitutions.emplace_back(name, json);
  return true;
}

void CModelReader::bindArrayParameter(const Symbol& symbol, const std::wstring& name,
                                      EntryArray& array, EntryRecord& entry) {
  // The caller must have checked that the symbol holds an array, because the pointer is followed
  // without a test.
  const ValueArray& source = *symbol.value.array;
  array.rows = source.rows;
  array.columns = source.columns;
  array.values.clear();
  // Copies row by row, the order in which readValueArray appends: for 2 rows and 3 columns, (1, 0)
  // becomes the fourth value. Sizes and values from before are replaced, not compared.
  for (std::int32_t r = 0; r < source.rows; ++r)
    for (std::int32_t c = 0; c < source.columns; ++c)
      array.values.emplace_back(context_).assign(source.at(r, c));
  std::wstring json;
  // If the array cannot be written as JSON, no substitution is added.
  if (array.toJsonText(json)) entry.substitutions.emplace_back(name, json);
}

// Turns "name" or "name.suffix" into a number. For an array d of 4 rows and 3 columns, d.size is
// 12, d.rows is 4 and d.cols is 3. The text is split at the first dot, so a second dot ends up in
// the suffix and matches nothing.
bool CModelReader::resolveSizeReference(std::wstring_view text, double& out) {
  const std::size_t dot = text.find(L'.');
  const std::wstring_view name = text.substr(0, dot);
  if (name.size() > CJsonLexer::kMaxNameLength) return false;
  const Symbol* s = findSymbol(std::wstring(name));
  if (!s) return false;
  const Value& v = s->value;
  const bool isArray = v.kind == kind::array && v.array;
  // A value that is not an array counts as one row and one column. The sizes are held as doubles,
  // so their product cannot overflow an integer.
  const double rows = isArray ? v.array->rows : 1;
  const double columns = isArray ? v.array->columns : 1;
  if (dot == std::wstring_view::npos) {
    // Without a suffix the symbol must itself be a scalar; the bare name of an array or a text is
    // not a size.
    if (v.kind > kind::number) return false;
    out = v.number;
  } else {
    const std::wstring_view suffix = text.substr(dot + 1);
    if (equalsIgnoringAsciiCase(suffix, L"size"))
      out = rows * columns;
    else if (equalsIgnoringAsciiCase(suffix, L"rows"))
      out = rows;
    else if (equalsIgnoringAsciiCase(suffix, L"cols") ||
             equalsIgnoringAsciiCase(suffix, L"columns"))
      out = columns;
    else
      return false;
  }
  // The output may already be written when this returns false, so a caller may use it only after
  // true.
  return std::isfinite(out);
}

}  // namespace kelvo
