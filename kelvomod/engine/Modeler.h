#pragma once
// The modeling API for host programs: fill a Modeler's settings through
// chained setters, optionally attach a ProgressTracker, run a Kelvo
// data-science model with solve, solveToString or diagnose, then read the
// status, metrics, evaluations and fitted-model file of the run. Copies are
// deep (model objects are shared); a moved-from Modeler holds nothing and
// may only be destroyed or assigned to.

#include "kelvomod/engine/ExportAttributes.h"
#include "kelvomod/engine/IModeler.h"
#include "kelvomod/engine/Metrics.h"
#include "kelvomod/engine/ModelerEnums.h"
#include "kelvomod/engine/ProgressTracker.h"
#include "platform/pellum/StringVector.h"

#include <memory>

namespace Vexaro::Kelvo {

class KELVOMOD_API Modeler {
 public:
  Modeler();
  Modeler(const Modeler& other);
  Modeler(Modeler&& other) noexcept;
  Modeler& operator=(const Modeler& other);
  Modeler& operator=(Modeler&& other) noexcept;
  virtual ~Modeler();

  virtual const WString& getName() const;
  virtual Modeler& setName(const WString& name);

  Modeler& setUserID(const WString& id);
  const WString& getUserID() const;
  Modeler& setResourceID(const WString& id);
  const WString& getResourceID() const;
  Modeler& setDataPath(const WString& path);
  const WString& getDataPath() const;
  Modeler& setResultFile(const WString& path);
  const WString& getResultFile() const;
  Modeler& setSimplifyResults(bool simplify);
  bool getSimplifyResults() const;
  Modeler& setModelSource(ModelSourceType source);
  const ModelSourceType& getModelSource() const;
  // A name set again keeps the last value; an unknown name throws
  // std::out_of_range ("invalid unordered_map<K, T> key").
  Modeler& setInputParam(const WString& name, const WString& value);
  const WString& getInputParam(const WString& name) const;
  Modeler& setCustomHeader(const WString& name, const WString& value);
  const WString& getCustomHeader(const WString& name) const;
  // The tracker stays the caller's and must outlive the runs that use it.
  Modeler& setProgressTracking(ProgressTracker& tracker);

  StatusCodeType getStatusCode() const;
  const WString& getStatusMessage() const;
  const Metrics& getMetrics() const;
  const StringVector& getEvaluations() const;
  const WString& getFittedResultFile() const;

  // Runs the model and writes the result text to the result file (UTF-8);
  // a file that cannot be written turns a successful run's status into -1,
  // "Unable to write the result file.".
  void solve(const WString& model) const;
  WString solveToString(const WString& model) const;
  WString diagnose(const WString& model) const;

  // The implementation object, through which the workflow engine hands
  // down a stage's context.
  std::unique_ptr<IModeler> impl;
};

}  // namespace Vexaro::Kelvo
