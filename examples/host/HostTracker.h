#pragma once
// The host's trackers of a workflow's stages and a data-science model's
// actions: they show what runs (on a progress line: the stage, the action,
// the steps of the action's fit) and stop the run when an interrupt asked
// for it.

#include "dagkelvo/engine/WorkflowTracker.h"
#include "examples/host/ProgressLine.h"
#include "kelvomod/engine/ProgressTracker.h"

namespace kelvo::host {

class HostTracker : public DAG::Kelvo::WorkflowTracker {
 public:
  explicit HostTracker(ProgressLine& line) : line_(line) {}

  void onStageSolve() const override;
  bool stopCallback() const override;
  void progressCallback() const override;

 private:
  ProgressLine& line_;
};

class HostActionTracker : public Vexaro::Kelvo::ProgressTracker {
 public:
  explicit HostActionTracker(ProgressLine& line) : line_(line) {}

  bool getTerminated() const override;
  void onActionSolve() const override;
  void onFitProgress(const Vexaro::WString& step, std::size_t done,
                     std::size_t total) const override;

 private:
  ProgressLine& line_;
};

}  // namespace kelvo::host
