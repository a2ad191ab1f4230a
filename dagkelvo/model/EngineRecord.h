#pragma once
// The engine record through which a read model is written out: it binds a
// value stack and per-symbol tables to the context, puts the context into
// writing mode and holds the context's model writer. It lives in the
// context's engine-record slot for one writing task; destroying it also
// destroys the context's writer.

#include "dagkelvo/engine/IDAGApi.h"
#include "kelvomod/runtime/ContextAttachments.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace kelvo {
class Context;
}
class CDAGModelReader;
class CWriter;
struct FlowRecord;

class EngineRecord : public kelvo::AttachedEngineRecord {
 public:
  static constexpr std::size_t kStackSize = 1024;

  // Builds the record into the context's engine-record slot with a writer
  // of the type code (one the context holds already is kept). The writer's
  // folder is the given one, else the active workbook's, else the writers'
  // private folder. Null when no writer can be had.
  static EngineRecord* create(kelvo::Context& context, const char* folder, std::int32_t writerType,
                              std::int32_t outputKind, bool writerFlag);
  ~EngineRecord() override;
  EngineRecord(const EngineRecord&) = delete;
  EngineRecord& operator=(const EngineRecord&) = delete;

  // The interface document of the model the reader read last; none when
  // there is no stage or no model-language writer, or an input parameter
  // cannot be written (error 195 with its name).
  std::optional<std::wstring> writeInterface(const CDAGModelReader& reader, const FlowRecord& flow);
  // True when name was written before in this document; otherwise it is
  // noted and the answer is false.
  bool markWritten(const std::wstring& name);

  CWriter* writer() const { return writer_; }
  std::int32_t writerType() const { return writerType_; }
  std::uint32_t outputKind() const { return outputKind_; }
  bool writerFlag() const { return writerFlag_; }
  // Whether the per-symbol integer arrays were made (code writers).
  bool hasSymbolArrays() const { return !symbolMarks_.empty(); }
  // The values that code writers evaluate on, bound to the context.
  std::vector<kelvo::Value>& valueStack() { return stack_; }
  const std::wstring& dataFileName() const { return dataFileName_; }

 private:
  explicit EngineRecord(kelvo::Context& context);

  kelvo::Context& context_;
  CWriter* writer_ = nullptr;  // owned by the context's writer slot
  std::int32_t writerType_ = 0;
  std::uint32_t outputKind_ = 0;
  bool writerFlag_ = false;
  std::vector<std::int32_t> symbolMarks_;   // one per symbol plus one, or none
  std::vector<std::int32_t> symbolOrders_;  // the same
  std::vector<kelvo::Value> stack_;
  std::unordered_set<std::wstring> written_;  // input parameters written in this document
  std::wstring dataFileName_;
};
