#pragma once
// The workflow model reader: reads a workflow or single-model text once and
// registers what it read with the engine through the engine's IDAGApi
// callbacks; afterwards it answers for the stages' model texts and pipelines.

#include "dagkelvo/engine/IDAGApi.h"

#include <string>
#include <vector>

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
  // The model text of the named stage as read; null when none is held.
  const wchar_t* getStageModel(const std::wstring& stage) const;
  // The stages to run for stageName, parents first, the stage last.
  bool getPipeline(const std::wstring& stageName, std::vector<std::wstring>& names);
  // The interface document of a model file or text; empty on failure.
  std::wstring generateInterface(const char* path, const wchar_t* text);

  // The engine these callbacks reach.
  IDAGApi& api() const { return *api_; }

 private:
  IDAGApi* api_;
};
