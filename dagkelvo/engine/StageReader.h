#pragma once
// What the engine asks of the reader of its model: one parse, which
// registers the model through the engine's IDAGApi callbacks or reports its
// first error, the pipeline of a stage and a stage's model text. The workflow model reader
// answers by default; tests put a scripted reader in its place.

#include <string>
#include <vector>

namespace DAG::Kelvo {

class StageReader {
 public:
  virtual ~StageReader() = default;
  // Exactly one of a UTF-8 path and a wide model text.
  virtual bool parseModel(const char* path, const wchar_t* text) = 0;
  // The stages to run for stageName, parents first, the stage last; false
  // (keeping what was appended) when the stage is unknown or on a cycle.
  virtual bool getPipeline(const std::wstring& stageName, std::vector<std::wstring>& names) = 0;
  // The model text of the stage as read; null when there is none.
  virtual const wchar_t* getStageModel(const std::wstring& stageName) = 0;
};

}  // namespace DAG::Kelvo
