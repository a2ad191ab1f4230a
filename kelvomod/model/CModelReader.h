#pragma once
// The reader of the Kelvo text of a data-science model. It owns the
// model-text lexer and reads the whole text in each of three passes, which
// the run driver calls at fixed points of a run: pass 1 the header keys,
// input parameters and data sources; pass 2 data, datasets and the
// preprocessor; pass 3 fitted models, estimators, transformers, weak
// learners and actions. Every error is recorded in the context with the
// current model-text line, and the pass then returns false.

#include "kelvomod/formula/CJsonLexer.h"
#include "kelvomod/model/EntryRecord.h"
#include "kelvomod/model/dimensions/DataObjectRegistry.h"
#include "kelvomod/model/SectionState.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/InputSourceEntry.h"
#include "kelvomod/runtime/ModelSection.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class CFormulaLoop;
class CIfStatement;
class CLoopManager;
class CJCodeObj;
class CWhileStatement;
class Context;
class IDMinerApi;
class IndexSet;
class TableIndex;
class ModelDocument;
class ReferenceNamer;
class Symbol;
class SymbolTable;

class CModelReader {
 public:
  // Deepest nesting of "parameters" objects inside one another.
  static constexpr std::int32_t kMaxPropertyDepth = 32;
  // Deepest nesting of statement bodies inside one another.
  static constexpr std::int32_t kMaxStatementDepth = 64;

  // Prepares the context (error records, symbol table, model document, a
  // cleared error state) and loads the model: the text when one is given,
  // else the file at path (UTF-8 or UTF-16). Error 133 when neither is
  // given or the model cannot be loaded. The host is kept, never called.
  CModelReader(Context* context, IDMinerApi* host, const wchar_t* path, const wchar_t* text);
  ~CModelReader();
  CModelReader(const CModelReader&) = delete;
  CModelReader& operator=(const CModelReader&) = delete;

  // The three passes; true when the pass ended at the model's closing
  // brace without error.
  bool readInputs();
  bool readData();
  bool readModels();

  // The text holds one of the section words of a data-science model
  // (datasets, actions, estimator, transformer, fittedModel, with a first
  // capital or not) anywhere.
  bool isDataScienceModel() const;
  // Reads the whole text token by token and checks that its brackets pair
  // up; false, with the error recorded (the lexer's own, or error 142 naming
  // the bracket's line and column), when they do not.
  bool checkSyntax();

  // Starts reading the model text from its beginning at line 1 and reads
  // the first token; false when no model is loaded.
  bool startPass();

  // Services of the entry reading.
  JsonTokenKind nextToken();
  // A colon, "[" and "]"; errors 140, 141, 142.
  bool expectEmptyArray();
  // The braced value at the current token after prefix, the reading moved
  // past it; false when its braces do not balance.
  bool captureObjectText(const char* prefix, std::string& target);
  bool captureArrayText(const char* prefix, std::string& target);
  static bool isLearnerSection(SectionState state);
  // Statement heads: the key after leading spaces, without regard to case.
  static bool isLoopKey(std::wstring_view key);
  static bool isIfKey(std::wstring_view key);
  static bool isWhileKey(std::wstring_view key);

  // Statement keys of the preprocessor section (the value's "{" is the
  // current token): each builds its statement, reads its body and records
  // its error at the current line; true on success. readIf hands out the
  // new if statement for a following "else".
  bool readLoop(SectionState state, const std::wstring& key);
  bool readIf(SectionState state, const std::wstring& key, CIfStatement** made);
  bool readElse(SectionState state, CIfStatement* remembered);
  bool readWhile(SectionState state, const std::wstring& key);
  bool readCompound(SectionState state, const std::wstring& key);
  // The statement of a head, attached to the statement being read and
  // entered in the context's statement list; null when the head does not
  // build (error 175 recorded for a refused nesting, 173 for a repeated
  // index, 137 for an unknown range bound).
  CIfStatement* makeIfStatement(const std::wstring& key);
  CWhileStatement* makeWhileStatement(const std::wstring& key);
  CFormulaLoop* makeLoop(const std::wstring& key);
  // lower..upper: each a whole decimal number or the name of an index or
  // symbol (the upper one also of an index set, its size).
  bool parseRange(CFormulaLoop& loop, const std::wstring& text, std::int32_t& lower,
                  std::int32_t& upper, Symbol*& lowerSymbol, Symbol*& upperSymbol);
  // Renames an index name to name_i<instance> and returns the instance: 0
  // for the first loop over that name, else one more than the largest.
  std::int32_t makeIndexName(std::wstring& name);
  // The symbol of an entry with "if", "then" and maybe "else"; null after
  // an error.
  Symbol* readConditionalEntry(EntryRecord& entry, SectionState state);
  // The statements whose bodies are being read, innermost last.
  const std::vector<CJCodeObj*>& statementStack() const { return statementStack_; }

  // Reads one property of an entry (its key is the current token): the
  // colon, the value, and the token after it.
  bool readEntryProperty(SectionState state, EntryRecord& entry);
  // With "{" or "[" current, passes over the value and reads the token
  // after it.
  void skipValue();
  // A text "name" or "name.suffix" (size, rows, cols, columns) of a symbol
  // as a finite number.
  bool resolveSizeReference(std::wstring_view text, double& out);

  std::int32_t lineNumber() const { return lexer_.lineNumber; }
  // The host callback object, for the entry completion and the hand-over.
  IDMinerApi* host() const { return host_; }
  const JsonToken& token() const { return lexer_.token(); }
  // The data objects of the model's data sources.
  DataObjectRegistry& dataObjects() { return dataObjects_; }
  // The input parameters in section order.
  const std::vector<std::unique_ptr<InputSourceEntry>>& inputParameters() const {
    return inputParameters_;
  }
  // The input parameter of the written name; null when there is none.
  InputSourceEntry* findInputParameter(const std::wstring& name) const;

  // Makes the index set's elements visible to formulas: the symbol of its
  // name, which (when new) becomes a one-column array of its element names,
  // or numbers. An existing symbol comes back unchanged. Null when the set
  // has no elements or the array cannot be made.
  Symbol* publishIndexSet(const IndexSet& set);
  // A new table index in the context's registry linking the row and column
  // index sets; null when it cannot be built.
  TableIndex* makeTableReference(IndexSet* rowSet, IndexSet* columnSet);

  // Entry completion: the entry's symbol and, by section, its host record.
  // Each returns false (or null) after recording its error.
  Symbol* defineEntrySymbol(EntryRecord& entry, SectionState state);
  bool completeDataSource(EntryRecord& entry);
  bool completeDataset(EntryRecord& entry, bool asInput);
  bool completeFittedModel(EntryRecord& entry);
  bool completeEstimator(EntryRecord& entry);
  bool completeAction(EntryRecord& entry);
  bool completeInputParameter(EntryRecord& entry);
  bool completeGetBinding(EntryRecord& entry, Symbol* symbol);
  // A BoundRange of the entry appended to the model document; false (and
  // nothing built) for an entry kind other than BoundRange::kEntryKind.
  bool addBoundRange(const std::wstring& name, const CellLocation& location,
                     const std::vector<std::wstring>& resultOptions, std::int32_t entryKind,
                     Symbol* symbol, const std::wstring& bindingText);

 private:
  bool readModel(std::initializer_list<SectionState> onlySet,
                 std::initializer_list<SectionState> skipSet);
  bool readModelMembers(std::initializer_list<SectionState> onlySet,
                        std::initializer_list<SectionState> skipSet);
  bool readHeaderScalar(SectionState state);
  bool readSection(SectionState state, bool object);
  // The keys of a section object or a statement body up to its closing
  // brace, and the token after it.
  bool readObjectMembers(SectionState state, bool body);
  bool readBody(SectionState state);
  // Reads the body of a statement built for key (null: record error).
  bool readStatementBody(SectionState state, CJCodeObj* statement, ErrorCode failure,
                         const std::wstring& key);
  // Whether the statement being read may take a new statement (error 175
  // with the key's first word otherwise).
  bool acceptsNestedStatement(const std::wstring& key, bool forLoop);
  // Attaches a built statement to the statement being read and enters it
  // in the context's statement list.
  template <class T>
  T* attachStatement(std::unique_ptr<T> statement);
  CJCodeObj* innermostStatement() const {
    return statementStack_.empty() ? nullptr : statementStack_.back();
  }
  // One index specification of a loop head; false when it does not build.
  bool readLoopIndex(CLoopManager& manager, CFormulaLoop& loop);
  // Reads an entry into a record reused from entry to entry (a fresh one
  // when the spare record is in use).
  bool readEntry(SectionState state, const std::wstring* key, const std::wstring* writtenKey);
  bool readEntryInto(EntryRecord& entry, SectionState state, const std::wstring* key,
                     const std::wstring* writtenKey);
  bool completeEntry(SectionState state, EntryRecord& entry);
  // Steps of defineEntrySymbol.
  // Makes a non-array symbol an array of the entry's value-array shape.
  bool makeEntryArray(const EntryRecord& entry, Symbol& symbol);
  bool assignEntryFormula(EntryRecord& entry, Symbol& symbol, const std::vector<Symbol*>& indices);
  bool assignEntryValue(EntryRecord& entry, Symbol& symbol, const std::vector<Symbol*>& indices);
  bool tieToArrayPart(EntryRecord& entry, Symbol& symbol);
  bool bindEntryToDataObject(EntryRecord& entry, SectionState state, Symbol& symbol);
  // Appends a section record of the entry (name and both maps) to list.
  template <class Record>
  Record& appendRecord(std::vector<std::unique_ptr<ModelSection>>& list, EntryRecord& entry);

  // Property readers.
  // key: lower case; keyRaw: the key token's raw text; written: as written.
  bool readPropertyValue(SectionState state, EntryRecord& entry, std::wstring_view key,
                         const std::wstring& keyRaw, const std::wstring& written);
  // A parameter of an algorithm by the keyword list that holds its name.
  bool readParameterProperty(SectionState state, EntryRecord& entry, const std::wstring& written);
  bool failUnknownKey(SectionState state, const std::wstring& written);
  bool readStringProperty(std::wstring& out);
  bool expectColon();
  bool expectStringValue();
  bool expectBooleanValue();
  bool readValueProperty(EntryRecord& entry);
  bool readDataSourceParameters(EntryRecord& entry);
  bool readDataSourceParameter(const std::wstring& name, const std::wstring& writtenName,
                               EntryRecord& source);
  bool readParametersObject(SectionState state, EntryRecord& entry);
  // The object or array value (or null) of learners and simulation as
  // strict JSON after prefix.
  bool readCapturedText(const char* prefix, std::wstring& target);
  bool readTypeProperty(SectionState state, EntryRecord& entry, const std::wstring& keyRaw);
  bool readEvaluationsProperty(EntryRecord& entry);
  bool readEvaluations();
  bool readEvaluationObject();
  bool readListParameter(const std::wstring& writtenKey, EntryRecord& entry);
  bool readBooleanParameter(const std::wstring& writtenKey, EntryRecord& entry);
  bool readNumberParameter(const std::wstring& writtenKey, EntryRecord& entry);
  bool readTextParameter(SectionState state, const std::wstring& writtenKey, EntryRecord& entry);
  bool readValueArray(EntryArray& array);
  bool readDimensions(EntryArray& array);
  bool readLevelList(LevelList& list);
  bool bindBooleanParameter(const std::wstring& writtenKey, EntryRecord& entry,
                            const std::wstring& name);
  bool bindNumberParameter(const std::wstring& writtenKey, EntryRecord& entry,
                           const std::wstring& name);
  bool bindTextParameter(const std::wstring& writtenKey, EntryRecord& entry,
                         const std::wstring& name);
  void bindArrayParameter(const Symbol& symbol, const std::wstring& name, EntryArray& array,
                          EntryRecord& entry);
  // The symbol of a name given as a parameter value (found in lower case).
  Symbol* findSymbol(const std::wstring& name) const;

  // Records code at the current line with the current token's text (the
  // key instead while the value of a secret key is read); returns false.
  bool fail(ErrorCode code);
  bool failWith(ErrorCode code, const std::wstring& text);

  Context* context_;
  SymbolTable* symbols_;
  ModelDocument* sections_;
  IDMinerApi* host_;
  ReferenceNamer* namer_ = nullptr;
  bool loaded_ = false;  // the model text is there
  bool dataScience_ = false;
  CJsonLexer lexer_;
  JsonTokenKind tokenKind_ = JsonTokenKind::End;
  std::int32_t propertyDepth_ = 0;
  // The key of the property being read at each nesting depth (from 1): its
  // buffer serves every property read at that depth.
  std::array<std::wstring, kMaxPropertyDepth> propertyKeys_;
  // The key whose value is being read when that value is a secret.
  const std::wstring* secretKey_ = nullptr;
  DataObjectRegistry dataObjects_;
  std::vector<std::unique_ptr<InputSourceEntry>> inputParameters_;
  std::vector<CJCodeObj*> statementStack_;
  std::int32_t statementDepth_ = 0;
  // The values that a pass has passed over by the lexer's quick scan: where
  // each begins and ends in the model text (which never changes once
  // loaded) and the line feeds inside, so that a later pass moves past the
  // same value at once.
  struct PassedValue {
    const char* start;
    const char* end;
    std::int32_t lines;
  };
  std::vector<PassedValue> passedValues_;
  // The entry record that readEntry reuses, reset after each entry.
  std::unique_ptr<EntryRecord> spareEntry_;
};

}  // namespace kelvo
