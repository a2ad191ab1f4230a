#pragma once
// The reader of the Kelvo text that the workflow engine is given: a
// workflow (a flow header and one named model per stage) or a single model.
// It reads no formula; it classifies each stage by its sections and collects
// what the engine needs to order and run the stages: parents and bindings,
// data sources and fitted models, inputs and dataset parameters, the results
// a stage publishes and those its children take. Errors are recorded in the
// context (first error wins) with the line being read.

#include "dagkelvo/model/WorkflowReaderTables.h"
#include "dagkelvo/model/WorkflowRecords.h"
#include "kelvomod/formula/CJsonLexer.h"
#include "kelvomod/runtime/ErrorCode.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvo {
class Context;
class ReferenceNamer;
}  // namespace kelvo

// Codes of the workflow reading that the interpreter's own readers never
// record.
inline constexpr kelvo::ErrorCode kErrorInvalidParentStage = 180;
inline constexpr kelvo::ErrorCode kErrorCircularParentStage = 181;
inline constexpr kelvo::ErrorCode kErrorMissingWorkflowProperty = 191;
inline constexpr kelvo::ErrorCode kErrorInvalidStageResult = 194;

class CDAGModelReader {
 public:
  // Loads the model file (UTF-8 path) or copies the text; error 133 when
  // there is neither or the file cannot be read.
  CDAGModelReader(kelvo::Context* context, FlowRecord& flow, const char* path, const wchar_t* text);
  CDAGModelReader(const CDAGModelReader&) = delete;
  CDAGModelReader& operator=(const CDAGModelReader&) = delete;

  // Reads the whole text and verifies the links between its stages.
  bool readModel();
  // Reads only the first stage (or the single model) for the interface
  // document; the stages are not linked.
  bool readInterfaceModel();

  // The first stage of that name, ignoring case; null if none.
  StageRecord* findStage(const std::wstring& name) const;
  // The text the stage was read from; null if there is no such stage.
  const wchar_t* stageText(const std::wstring& name) const;
  // The stages the named stage needs, each once, parents before children,
  // the stage last. False for an unknown stage or parent, and for a cycle
  // (error 181 with the parent's name).
  bool pipeline(const std::wstring& name, std::vector<std::wstring>& out);

  // The inputs of a single model and, after the interface read, its result
  // entries, in the order read.
  const UniqueItemTable<InputItem>& inputItems() const { return inputs_; }
  const UniqueItemTable<ResultItem>& resultItems() const { return results_; }

 private:
  struct Entry;
  using K = kelvo::JsonTokenKind;

  bool readStages(bool firstOnly);
  // Reads one model from text (UTF-8), which must outlive the reading.
  bool readOneModel(const std::string& text, bool named, std::int32_t firstLine);
  bool readBody(StageRecord& stage);
  bool readScalarSection(StageRecord& stage, WorkflowSection section, const std::wstring& key);
  bool readSection(WorkflowSection section);
  bool readNamedEntries(WorkflowSection section, std::int32_t depth);
  // Reads the properties up to the closing brace; with pendingKey, the
  // current token is the value of that key, read first.
  bool readEntry(WorkflowSection section, Entry& entry, const std::wstring* pendingKey);
  bool readProperty(WorkflowSection section, Entry& entry, const std::wstring& key);
  bool readInputProperty(Entry& entry, const std::wstring& key, const std::wstring& lower,
                         bool& handled);
  bool readDataSourceProperty(Entry& entry, const std::wstring& lower, bool& handled);
  bool readEvaluations(Entry& entry);
  bool readEvaluationObject();
  bool readColumnList(Entry& entry, const std::wstring& key, IDAGApi::TextList& list);
  bool readArray(ValueRows& rows);
  bool readArrayRow(std::vector<RowCell>& row, bool allowNested, ValueRows* nested);
  bool cellOfToken(RowCell& cell) const;
  bool endEntry(WorkflowSection section, Entry& entry);
  bool registerDataSource(WorkflowSection section, Entry& entry);
  bool addDatasetParameter(const Entry& entry);
  bool addResultItem(WorkflowSection section, const Entry& entry);
  bool linkStages();
  void skipValue();

  K next();
  std::wstring tokenText() const;
  bool isText() const { return tokenKind_ == K::String; }
  bool fail(kelvo::ErrorCode code, const std::wstring& item);
  bool failAtLine(kelvo::ErrorCode code, const std::wstring& item, std::int32_t line);
  StageRecord& currentStage() { return *flow_.stages.back(); }

  kelvo::Context* context_;  // not owned
  FlowRecord& flow_;
  kelvo::ReferenceNamer* namer_;  // holds the loaded text; owned by the context
  std::string stageModelText_;    // the stage text being read
  kelvo::CJsonLexer lexer_;
  K tokenKind_ = K::End;
  bool loaded_ = false;
  bool interface_ = false;
  bool namedStage_ = false;
  std::int32_t firstLine_ = 0;
  std::int32_t lastLine_ = 0;
  UniqueItemTable<InputItem> inputs_;
  UniqueItemTable<ResultItem> results_;
  std::unordered_map<std::wstring, StageRecord*> stageIndex_;  // lower-cased name, first wins
};
