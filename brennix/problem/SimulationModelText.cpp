#include "brennix/problem/SimulationModelText.h"

#include "brennix/problem/ModelTextWords.h"
#include "brennix/problem/ResultRequestWords.h"

#include "kelvomod/formula/CJsonLexer.h"
#include "kelvomod/model/AcceptedWords.h"
#include "kelvomod/model/ModelKeywordLists.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ModelTextUtf8.h"

#include <algorithm>
#include <cwctype>
#include <iterator>
#include <limits>
#include <string_view>

namespace Corvane::DAG {
namespace {

using kelvo::JsonTokenKind;
using K = kelvo::JsonTokenKind;

// Reads one model text; every step fails after recording its error.
class SimulationTextReader {
 public:
  SimulationTextReader(kelvo::Context& context, SimulationModelText& model, ModelTextKind kind)
      : context_(context), lexer_(&context), model_(model), kind_(kind) {}

  bool read(const std::wstring& text) {
    text_ = kelvo::encodeModelText(text);
    lexer_.setText(text_.c_str());
    // A stage: its name and ":" before the model object.
    if (next() == K::Name || lexer_.token().kind == K::String) {
      if (next() != K::Colon) return fail(kelvo::kErrorExpectingColon);
      next();
    }
    if (lexer_.token().kind != K::BeginObject) return fail(kelvo::kErrorExpectingOpenBracket);
    return readMembers([this](const std::wstring& key) {
      return kind_ == ModelTextKind::simulation ? readTopLevel(key) : readStageTopLevel(key);
    });
  }

 private:
  K next() { return lexer_.advance(false); }
  bool fail(kelvo::ErrorCode code, const std::wstring& detail = {}) {
    context_.setErrorText(code, detail.empty() ? nullptr : detail.c_str(), lexer_.lineNumber,
                          nullptr);
    return false;
  }
  // The current "modelType" is no text, the type of another kind of model,
  // or a word that names no kind (the words that do are named).
  bool failModelType() {
    const kelvo::JsonToken& t = lexer_.token();
    if (t.kind != K::String || kelvo::isModelType(t.text))
      return fail(kelvo::kErrorModelTypeMismatch, L"modelType");
    return fail(
        kelvo::kErrorModelTypeMismatch,
        kelvo::refusedSettingDetail(L"modelType", t.text,
                                    kelvo::keywordListWords(kelvo::keywordtables::kModelTypes)));
  }
  static bool sameKey(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
  }

  // The pairs of an object whose "{" is the current token, up to its "}";
  // the token after the "}" is read.
  template <class ReadPair>
  bool readMembers(ReadPair readPair) {
    next();
    return readMembersFrom(readPair);
  }

  // The pairs from the current token (a key or the closing "}") on.
  template <class ReadPair>
  bool readMembersFrom(ReadPair readPair) {
    if (lexer_.token().kind == K::EndObject) {
      next();
      return true;
    }
    for (;;) {
      if (lexer_.token().kind != K::Name && lexer_.token().kind != K::String)
        return fail(kelvo::kErrorMissingJsonName, lexer_.token().raw);
      const std::wstring key = lexer_.token().text;
      if (next() != K::Colon) return fail(kelvo::kErrorExpectingColon);
      next();
      if (!readPair(key)) return false;
      if (lexer_.token().kind == K::EndObject) {
        next();
        return true;
      }
      if (lexer_.token().kind != K::Comma) return fail(kelvo::kErrorExpectingCloseBracket);
      next();
    }
  }

  // A section of entries in one of three forms: an object of named entries;
  // a flat object, whose pairs from the first one that is no entry on are
  // one entry named by its "name"; an array of entries named by their
  // "name". A "comment" text among named entries is skipped.
  bool readSection(SimulationSection section, const std::wstring& key) {
    if (lexer_.token().kind == K::BeginArray) return readEntryArray(section, key);
    if (lexer_.token().kind != K::BeginObject) return fail(kelvo::kErrorExpectingOpenBracket, key);
    next();
    bool flat = false;
    SimulationEntryText flatEntry;
    const bool read = readMembersFrom([&](const std::wstring& name) {
      if (flat) return readProperty(flatEntry, name);
      if (lexer_.token().kind == K::BeginObject) return readEntry(section, name);
      if (sameKey(name, L"comment") && lexer_.token().kind == K::String) {
        next();
        return true;
      }
      flat = true;
      flatEntry = newEntry(section, L"");
      return readProperty(flatEntry, name);
    });
    return read && (!flat || finishEntry(std::move(flatEntry), key));
  }

  // The entries of a section given as an array, whose "[" is current.
  bool readEntryArray(SimulationSection section, const std::wstring& key) {
    if (next() == K::EndArray) {
      next();
      return true;
    }
    for (;;) {
      if (lexer_.token().kind != K::BeginObject)
        return fail(kelvo::kErrorExpectingCloseBracket, key);
      if (!readEntry(section, L"", key)) return false;
      if (lexer_.token().kind == K::EndArray) {
        next();
        return true;
      }
      if (lexer_.token().kind != K::Comma) return fail(kelvo::kErrorExpectingCloseBracket, key);
      next();
    }
  }

  // The model has one objective.
  bool checkSingleObjective() {
    const auto objectives = std::count_if(
        model_.entries.begin(), model_.entries.end(),
        [](const SimulationEntryText& e) { return e.section == SimulationSection::objective; });
    return objectives <= 1 || fail(kelvo::kErrorInvalidJsonDataType, L"objective");
  }

  bool readTopLevel(const std::wstring& key) {
    for (const auto& named : kSimulationSections)
      if (sameKey(key, named.first)) return readSection(named.second, key);
    if (sameKey(key, L"engineSettings")) {
      if (lexer_.token().kind != K::BeginObject)
        return fail(kelvo::kErrorExpectingOpenBracket, key);
      return readMembers([this](const std::wstring& name) { return readSetting(name); });
    }
    if (sameKey(key, L"modelType")) {
      if (lexer_.token().kind != K::String || !sameKey(lexer_.token().text, L"simulation"))
        return failModelType();
      next();
      return true;
    }
    for (std::wstring_view textKey : kHeaderTextKeys)
      if (sameKey(key, textKey)) {
        if (lexer_.token().kind != K::String) return fail(kelvo::kErrorInvalidJsonDataType, key);
        next();
        return true;
      }
    // The other sections of a workflow stage (its inputs, the results it
    // asks for, …) are the workflow's business.
    if (isSkippedSection(key)) return skipValue();
    return fail(kelvo::kErrorUnsupportedModelSection, key);
  }

  // The sections of a workflow stage that the model texts skip (those of
  // their own kind are read before).
  static bool isSkippedSection(const std::wstring& key) {
    for (std::wstring_view skipped : kSkippedSections)
      if (sameKey(key, skipped)) return true;
    return false;
  }

  // The value whose first token is current, with all it holds; the token
  // after it is read.
  bool skipValue() {
    int depth = 0;
    do {
      const K kind = lexer_.token().kind;
      if (kind == K::BeginObject || kind == K::BeginArray) ++depth;
      if (kind == K::EndObject || kind == K::EndArray) --depth;
      if (kind == K::End || kind == K::Invalid) return fail(kelvo::kErrorExpectingCloseBracket);
      next();
    } while (depth > 0);
    return true;
  }

  // The top level of an optimization or calculation model.
  bool readStageTopLevel(const std::wstring& key) {
    const bool optimization = kind_ == ModelTextKind::optimization;
    const std::size_t sections =
        optimization ? std::size(kOptimizationSections) : kCalculationSectionCount;
    for (std::size_t i = 0; i < sections; ++i)
      if (const auto& named = kOptimizationSections[i]; sameKey(key, named.first))
        return readSection(named.second, key) && checkSingleObjective();
    // A calculation model skips settings that are not an object.
    if (sameKey(key, L"engineSettings") &&
        (optimization || lexer_.token().kind == K::BeginObject)) {
      if (lexer_.token().kind != K::BeginObject)
        return fail(kelvo::kErrorExpectingOpenBracket, key);
      return readMembers([this](const std::wstring& name) { return readRunCountSetting(name); });
    }
    if (sameKey(key, L"modelType")) {
      const std::wstring& type = lexer_.token().text;
      const bool matches = optimization
                               ? sameKey(type, L"optimization")
                               : sameKey(type, L"calculation") || sameKey(type, L"decision");
      if (lexer_.token().kind != K::String || !matches) return failModelType();
      next();
      return true;
    }
    if (isSkippedSection(key)) return skipValue();
    return fail(kelvo::kErrorUnsupportedModelSection, key);
  }

  // The row of the key among the keys that an entry of the section takes.
  static const EntryKeyRow* entryKeyRow(SimulationSection section, const std::wstring& key) {
    for (const EntryKeyRow& row : kEntryKeyRows) {
      const bool taken = row.sections.size() == 0 ||
                         std::find(row.sections.begin(), row.sections.end(), section) !=
                             row.sections.end();
      if (taken && sameKey(key, row.key)) return &row;
    }
    return nullptr;
  }

  // A bound of an optimization entry; false for any other member.
  bool readBound(SimulationEntryText& entry, const EntryKeyRow& row) {
    const kelvo::JsonToken& t = lexer_.token();
    if (t.kind != K::Number ||
        (row.keyword != EntryKeyword::lower && row.keyword != EntryKeyword::upper))
      return false;
    (row.keyword == EntryKeyword::lower ? entry.lower : entry.upper) = t.value.number;
    return true;
  }

  // The word of a variable's "type" or the objective's "sense", the current
  // text, kept as the key's row spells it; a word the key does not take
  // fails naming the words it takes.
  bool readWord(SimulationEntryText& entry, const EntryKeyRow& row) {
    const kelvo::JsonToken& t = lexer_.token();
    for (std::wstring_view word : row.words) {
      if (!sameKey(t.text, word)) continue;
      (row.keyword == EntryKeyword::type ? entry.type : entry.sense) = word;
      return true;
    }
    return fail(kelvo::kErrorInvalidEnumerationValue,
                kelvo::refusedSettingDetail(
                    (entry.name.empty() ? L"" : entry.name + L".") + std::wstring(row.key), t.text,
                    {row.words.begin(), row.words.end()}));
  }

  // What each section's entries must give: variables and data a value,
  // constraints and the objective a formula, formulas one of the two.
  static bool hasRequiredParts(const SimulationEntryText& entry) {
    const bool hasValue = entry.value.has_value() || entry.matrix.has_value();
    switch (entry.section) {
      case SimulationSection::variables:
        return hasValue && !entry.formula;
      case SimulationSection::constraints:
      case SimulationSection::objective:
        return entry.formula && !hasValue;
      default:
        return entry.formula.has_value() + hasValue == 1;
    }
  }

  SimulationEntryText newEntry(SimulationSection section, const std::wstring& name) const {
    SimulationEntryText entry;
    entry.section = section;
    entry.name = name;
    entry.line = lexer_.lineNumber;
    return entry;
  }

  // An entry whose "{" is current: an object of its properties. Without a
  // name of its own it takes its "name" property.
  bool readEntry(SimulationSection section, const std::wstring& name,
                 const std::wstring& sectionKey = {}) {
    SimulationEntryText entry = newEntry(section, name);
    const bool read =
        readMembers([this, &entry](const std::wstring& key) { return readProperty(entry, key); });
    return read && finishEntry(std::move(entry), sectionKey);
  }

  // One property of an entry, its value current: "formula", "value",
  // "name", "comment", the members of optimization entries, and the results
  // asked of the entry (keys with the value []).
  bool readProperty(SimulationEntryText& entry, const std::wstring& key) {
    const kelvo::JsonToken& t = lexer_.token();
    const std::wstring prefix = entry.name.empty() ? L"" : entry.name + L".";
    const std::wstring where = prefix + key;
    EntryScalar scalar;
    const EntryKeyRow* row = entryKeyRow(entry.section, key);
    const auto is = [row](EntryKeyword keyword) { return row && row->keyword == keyword; };
    if (is(EntryKeyword::formula) && t.kind == K::String) {
      entry.formula = t.formulaText();
    } else if (is(EntryKeyword::value) && t.kind == K::BeginArray) {
      entry.matrix.emplace();
      if (!readMatrix(*entry.matrix, where)) return false;
    } else if (is(EntryKeyword::value) && readCell(scalar) &&
               scalar.kind != EntryScalar::Kind::empty) {
      entry.value = std::move(scalar);
    } else if ((is(EntryKeyword::comment) || is(EntryKeyword::name)) && t.kind == K::String) {
      if (is(EntryKeyword::name) && entry.name.empty()) entry.name = t.text;
    } else if ((is(EntryKeyword::type) || is(EntryKeyword::sense)) && t.kind == K::String) {
      if (!readWord(entry, *row)) return false;
    } else if (row && readBound(entry, *row)) {
    } else if (t.kind == K::BeginArray) {
      // A key with the value [] asks for a result, and only a result's key may.
      if (!isResultRequest(key))
        return fail(kelvo::kErrorUnrecognizedJsonIdentifier, prefix + refusedResultKey(key));
      if (const std::wstring fault = statisticCallFault(key); !fault.empty())
        return fail(kelvo::kErrorUnrecognizedJsonIdentifier, where + L": " + fault);
      if (next() != K::EndArray) return fail(kelvo::kErrorExpectingCloseBracket, where);
      entry.results.push_back(requestedResultName(key));
    } else {
      return fail(kelvo::kErrorInvalidJsonDataType, where);
    }
    next();
    return true;
  }

  // An entry read: named (a flat objective without a "name" is the
  // "objective"), with the parts its section needs, added to the model.
  bool finishEntry(SimulationEntryText entry, const std::wstring& sectionKey) {
    if (entry.name.empty() && entry.section == SimulationSection::objective)
      entry.name = sectionKey;
    if (entry.name.empty()) return fail(kelvo::kErrorMissingJsonName, sectionKey);
    if (!hasRequiredParts(entry)) return fail(kelvo::kErrorInvalidJsonDataType, entry.name);
    model_.entries.push_back(std::move(entry));
    return true;
  }

  // The current token as one cell: a number, a text, true, false or null.
  bool readCell(EntryScalar& cell) {
    if (lexer_.tokenKind() == K::Number) {
      cell = EntryScalar{EntryScalar::Kind::number, lexer_.tokenNumber(), {}};
      return true;
    }
    const kelvo::JsonToken& t = lexer_.token();
    if (t.kind == K::String) {
      cell = EntryScalar{EntryScalar::Kind::text, 0, t.text};
    } else if (t.kind == K::Constant && t.value.kind == kelvo::kind::boolean) {
      cell = EntryScalar{EntryScalar::Kind::boolean, t.value.number, {}};
    } else if (t.kind == K::Constant) {
      cell = EntryScalar{EntryScalar::Kind::empty, 0, {}};
    } else {
      return false;
    }
    return true;
  }

  // The cells of a list whose "[" is the current token, up to its "]" (left
  // current); a nested list inside it is a row.
  bool readCellList(EntryMatrix& matrix, bool rowsAllowed, const std::wstring& where) {
    std::vector<EntryScalar>& cells = matrix.cells;
    std::int32_t count = 0;
    for (;;) {
      // The kinds as the lexer gives them: a number's text is not written.
      const K kind = next();
      if (rowsAllowed && kind == K::BeginArray) {
        if (count != matrix.rows) return fail(kelvo::kErrorJsonDataArray, where);
        const std::size_t before = cells.size();
        if (!readCellList(matrix, false, where)) return false;
        const auto columns = static_cast<std::int32_t>(cells.size() - before);
        if (matrix.rows > 0 && columns != matrix.columns)
          return fail(kelvo::kErrorJsonArrayDimensions, where);
        matrix.columns = columns;
        ++matrix.rows;
      } else {
        if (rowsAllowed && matrix.rows > 0) return fail(kelvo::kErrorJsonDataArray, where);
        EntryScalar cell;
        if (!readCell(cell)) return fail(kelvo::kErrorJsonDataArray, where);
        cells.push_back(std::move(cell));
      }
      ++count;
      const K after = next();
      if (after == K::EndArray) return true;
      if (after != K::Comma) return fail(kelvo::kErrorJsonDataArray, where);
    }
  }

  // A list value: cells (one row) or rows of cells of equal length.
  bool readMatrix(EntryMatrix& matrix, const std::wstring& where) {
    if (!readCellList(matrix, true, where)) return false;
    if (matrix.rows == 0) {
      matrix.rows = 1;
      matrix.columns = static_cast<std::int32_t>(
          std::min<std::size_t>(matrix.cells.size(), std::numeric_limits<std::int32_t>::max()));
    }
    if (matrix.columns > std::numeric_limits<std::int16_t>::max())
      return fail(kelvo::kErrorJsonArrayDimensions, where);
    return true;
  }

  bool readSetting(const std::wstring& key) {
    double* target = nullptr;
    for (const SettingKey& setting : kSimulationSettingKeys)
      if (sameKey(key, setting.key)) target = &(model_.settings.*setting.setting);
    if (!target) return fail(kelvo::kErrorUnsupportedModelSection, L"engineSettings." + key);
    if (lexer_.token().kind != K::Number)
      return fail(kelvo::kErrorInvalidJsonDataType, L"engineSettings." + key);
    *target = lexer_.token().value.number;
    next();
    return true;
  }

  // The run count of the model's kind: "optimizations" of an optimization
  // model, "calculations" of a calculation model; the engine's other
  // settings are skipped.
  bool readRunCountSetting(const std::wstring& key) {
    const SettingKey& runs =
        kind_ == ModelTextKind::optimization ? kOptimizationRunsKey : kCalculationRunsKey;
    if (!sameKey(key, runs.key)) return skipValue();
    if (lexer_.token().kind != K::Number)
      return fail(kelvo::kErrorInvalidJsonDataType, L"engineSettings." + key);
    model_.settings.*runs.setting = lexer_.token().value.number;
    next();
    return true;
  }

  kelvo::Context& context_;
  std::string text_;  // the model text that the lexer reads
  kelvo::CJsonLexer lexer_;
  SimulationModelText& model_;
  ModelTextKind kind_;
};

}  // namespace

bool readSimulationModelText(kelvo::Context& context, const std::wstring& text,
                             SimulationModelText& model, ModelTextKind kind) {
  SimulationTextReader reader(context, model, kind);
  return reader.read(text) && context.threadErrorCount() == 0;
}

}  // namespace Corvane::DAG
