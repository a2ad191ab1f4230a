#pragma once
// The workflow model reader: reads a workflow or single-model text once and
// registers what it read with the engine through the engine's IDAGApi
// callbacks; afterwards it answers for the stages' model texts and pipelines.

#include "dagkelvo/engine/IDAGApi.h"

#include <memory>
#include <string>
#include <vector>

namespace kelvo {
class Context;
}
class CDAGModelReader;
struct FlowRecord;

class CDAGQor {
 public:
  // Bound to the engine whose callbacks it calls; no interpreter context yet.
  explicit CDAGQor(IDAGApi& api);
  ~CDAGQor();
  CDAGQor(const CDAGQor&) = delete;
  CDAGQor& operator=(const CDAGQor&) = delete;

  // Exactly one of a UTF-8 path and a wide model text. True when the model
  // was read and its stages registered; otherwise the errors went to the
  // engine's reportModelError.
  bool parseModel(const char* path, const wchar_t* text);
  void registerStages(IDAGApi& api);
  void reportErrors(IDAGApi& api);
  // Frees the interpreter context, if any; a second call does nothing.
  void release();
  // The model text of the named stage as read (valid until release); null
  // when none is held.
  const wchar_t* getStageModel(const std::wstring& stage) const;
  // The stages to run for stageName, parents first, the stage last, each
  // once. False for an unknown stage or parent, and for a cycle (error 181
  // recorded, not reported).
  bool getPipeline(const std::wstring& stageName, std::vector<std::wstring>& names);
  // The interface document of a model file or text (of a workflow, its
  // first stage); empty on failure, after the errors went to the engine.
  // Leaves no context behind.
  std::wstring generateInterface(const char* path, const wchar_t* text);

  // The engine these callbacks reach.
  IDAGApi& api() const { return *api_; }
  // The interpreter context of the last reading; null when there is none.
  kelvo::Context* context() const { return context_.get(); }

 private:
  // Makes the context when there is none, attaches a fresh reading of the
  // path or text to it and has the reader load the text. Null when the
  // context cannot be had.
  CDAGModelReader* beginReading(const char* path, const wchar_t* text);
  CDAGModelReader* reader() const;
  FlowRecord* flow() const;

  IDAGApi* api_;
  std::unique_ptr<kelvo::Context> context_;
};
