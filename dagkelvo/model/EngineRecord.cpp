/*
 * Prepares a context for writing a model out and builds the interface document from what a reader
 * has collected. Creation obtains a writer, installs the record in the context and drops the one
 * that was there; writing the interface then sends input parameters, data sources and results
 * through that writer before the document is built. The context owns both record and writer, while
 * the record keeps a plain pointer to the writer, so replacing or destroying a record has to
 * settle who clears the writer slot.
 */
#include "dagkelvo/model/EngineRecord.h"

#include "dagkelvo/model/CDAGModelReader.h"
#include "dagkelvo/model/WorkflowRecords.h"
#include "dagkelvo/writers/CWriterKLV.h"
#include "dagkelvo/writers/WriterFactory.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Utf8Text.h"

#include <cstdlib>
#include <ctime>
#include <new>

namespace {

// The folder of the active workbook, when the context has one.
std::string activeBookFolder(const kelvo::Context& context) {
  const kelvo::CWorkbookModel* model =
      context.workbook ? context.workbook->linkedModel.get() : nullptr;
  if (!model) return {};
  // Matches the book's own index, not its place in the list; empty slots are skipped.
  for (const auto& book : model->books)
    if (book && book->index == model->activeBook) return kelvo::toUtf8(book->folder);
  return {};
}

}  // namespace

EngineRecord::EngineRecord(kelvo::Context& context)
    : context_(context), stack_(kStackSize), dataFileName_(L"file.csv") {
  for (kelvo::Value& value : stack_) value.context = &context;
}

EngineRecord* EngineRecord::create(kelvo::Context& context, const char* folder,
                                   std::int32_t writerType, std::int32_t outputKind,
                                   bool writerFlag) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  std::unique_ptr<EngineRecord> record;
  try {
    record.reset(new EngineRecord(context));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  record->writerType_ = writerType;
  record->outputKind_ = static_cast<std::uint32_t>(outputKind);
  // Type 1 turns the flag off even with output kind 3; for other types kind 3 turns it on. Type 2
  // with kind 3 and a false argument thus gives true, and no symbol arrays are made below.
  record->writerFlag_ = writerType == 1 ? false : outputKind == 3 ? true : writerFlag;
  if (!context.writer) {
    // With neither, the writer makes a private folder of its own.
    const std::string writerFolder =
        folder && *folder ? std::string(folder) : activeBookFolder(context);
    std::unique_ptr<CWriter> writer =
        createWriter(&context, writerFolder, record->writerType_, record->outputKind_);
    // The previous record stays in its slot; the new one still has a null writer pointer, so its
    // destructor leaves the context alone.
    if (!writer) return nullptr;
    context.writer = std::move(writer);
  }
  record->writer_ = static_cast<CWriter*>(context.writer.get());
  const bool codeWriter = writerType >= 3;
  const bool textWriter = writerType == 2 || writerType < 1;
  if (codeWriter || (textWriter && !record->writerFlag_)) {
    // Without a symbol table this is 1, so the arrays are not empty and hasSymbolArrays still
    // answers true.
    const std::size_t entries =
        static_cast<std::size_t>(context.symbolTable ? context.symbolTable->count : 0) + 1;
    record->symbolMarks_.assign(entries, 0);
    record->symbolOrders_.assign(entries, 0);
  }
  // Writing evaluates plain scalars. A record that is replaced leaves the
  // writer to its successor.
  context.evalMode = kelvo::kind::empty;
  // Must come before the assignment: destroying the old record with its pointer set would reset
  // the writer the new record now uses.
  if (auto* previous = static_cast<EngineRecord*>(context.engineRecord.get()))
    previous->writer_ = nullptr;
  context.engineRecord = std::move(record);
  return static_cast<EngineRecord*>(context.engineRecord.get());
}

EngineRecord::~EngineRecord() {
  if (writer_) context_.writer.reset();
}

bool EngineRecord::markWritten(const std::wstring& name) { return !written_.insert(name).second; }

std::optional<std::wstring> EngineRecord::writeInterface(const CDAGModelReader& reader,
                                                         const FlowRecord& flow) {
  auto* writer = dynamic_cast<CWriterKLV*>(writer_);
  if (!writer) return std::nullopt;
  writer->resetFiles();
  context_.clearError(-1);
  written_.clear();
  if (flow.stages.empty()) return std::nullopt;
  // The last stage supplies the dataset lists, data sources and model names; back() needs the
  // empty check above.
  const StageRecord& stage = *flow.stages.back();

  for (const InputItem& item : reader.inputItems().items()) {
    // The first item of a name wins; later ones with the same name are skipped.
    if (markWritten(item.name)) continue;
    CWriterKLV::ExtraMembers extras;
    const DatasetParameter* dataset = stage.findDatasetParameter(item.name);
    if (dataset && item.type == L"dataset") {
      const std::pair<const wchar_t*, const IDAGApi::TextList*> lists[] = {
          {L"colNames", &dataset->columnNames},
          {L"excludedCols", &dataset->excludedColumns},
          {L"indexCols", &dataset->indexColumns},
          {L"rowNames", &dataset->rowNames},
          {L"selectedCols", &dataset->selectedColumns}};
      for (const auto& [key, list] : lists) {
        std::wstring json;
        if (toJsonArrayText(*list, json)) extras.emplace_back(key, std::move(json));
      }
    }
    if (!writer->writeInputParameterEntry(item.name, item.type, item.comment, item.textProperties,
                                          extras)) {
      context_.setErrorString(kelvo::kErrorInputParameterBinding, item.name.c_str(), 0, L"");
      return std::nullopt;
    }
  }
  // Each row is read by place, so it must hold at least six texts.
  for (const IDAGApi::TextList& row : stage.dataSources)
    writer->writeDataSourceEntry(row[0], row[1], row[2], row[3], row[4], row[5]);
  for (const ResultItem& item : reader.resultItems().items())
    writer->writeOutputResultEntry(item.name, item.resultNames, item.valueType, item.entryKind);
  writer->closeSections();
  const std::wstring& modelType = stage.modelType.empty() ? stage.stageType : stage.modelType;
  return writer->buildInterfaceDocument(stage.modelName, stage.modelDescription, modelType);
}
