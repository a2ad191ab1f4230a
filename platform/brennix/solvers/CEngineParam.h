#pragma once

#include "platform/brennix/solvers/CConstString.h"
#include "platform/brennix/solvers/ProgramData.h"

namespace Corvane {

// One engine parameter of a problem, a handle onto the setting it changes.
class CEngineParam {
 public:
  explicit CEngineParam(double& setting) : setting_(setting) {}

  double get_Value() const { return setting_; }
  void set_Value(double value);

 private:
  double& setting_;
};

// The engine parameters of a problem, by name ("Iterations": the iteration
// limit).
class CEngineParamCollection {
 public:
  explicit CEngineParamCollection(ProgramData& data) : data_(data) {}

  CEngineParam operator[](const CConstString& name);

 private:
  ProgramData& data_;
};

}  // namespace Corvane
