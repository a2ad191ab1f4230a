#pragma once
// The workflow tracker that the binding builds for the C# proxy: its three
// hooks go to the functions the proxy connects, or to the tracker's own
// implementations while none is connected.

#include "bindings/csharp/SwigDirector.h"
#include "dagkelvo/engine/WorkflowTracker.h"

#include <cstdint>

class SwigDirector_DAG_Kelvo_WorkflowTracker : public DAG::Kelvo::WorkflowTracker,
                                               public Swig::Director {
 public:
  using OnStageSolve = void (*)();
  // Nonzero stops the run.
  using StopCallback = std::uint32_t (*)();
  using ProgressCallback = void (*)();

  SwigDirector_DAG_Kelvo_WorkflowTracker() = default;
  // Takes the tracker state of source, never a connection.
  explicit SwigDirector_DAG_Kelvo_WorkflowTracker(const DAG::Kelvo::WorkflowTracker& source)
      : DAG::Kelvo::WorkflowTracker(source) {}

  void onStageSolve() const override;
  bool stopCallback() const override;
  void progressCallback() const override;

  // Replaces all three connections; a null one falls back to the tracker's own.
  void connect(OnStageSolve onStageSolve, StopCallback stopCallback,
               ProgressCallback progressCallback) {
    onStageSolve_ = onStageSolve;
    stopCallback_ = stopCallback;
    progressCallback_ = progressCallback;
  }

 private:
  OnStageSolve onStageSolve_ = nullptr;
  StopCallback stopCallback_ = nullptr;
  ProgressCallback progressCallback_ = nullptr;
};
