#pragma once
// The four ways a scoring object loads a fitted model: a JSON or PMML
// document, given as content or as the path of its file.

#include "platform/pellum/WString.h"

namespace Vexaro::Scoring {

class ModelSource {
 public:
  virtual ~ModelSource() = default;
  void fromJSONString(const WString& content) { loadJSON(content); }
  void fromJSONFile(const WString& path);
  void fromPMMLString(const WString& content) { loadPMML(content); }
  void fromPMMLFile(const WString& path);

 private:
  // A document the scorer cannot take throws.
  virtual void loadJSON(const WString& content) = 0;
  virtual void loadPMML(const WString& content) = 0;
};

}  // namespace Vexaro::Scoring
