#pragma once
// The progress tracker that the binding builds for the C# proxy: its
// onActionSolve goes to the function the proxy connects, or to the
// tracker's own (empty) implementation while none is connected.

#include "bindings/csharp/SwigDirector.h"
#include "kelvomod/engine/ProgressTracker.h"

class SwigDirector_Vexaro_Kelvo_ProgressTracker : public Vexaro::Kelvo::ProgressTracker,
                                                  public Swig::Director {
 public:
  using OnActionSolve = void (*)();

  SwigDirector_Vexaro_Kelvo_ProgressTracker() = default;
  // Takes the tracker state of source, never a connection.
  explicit SwigDirector_Vexaro_Kelvo_ProgressTracker(const Vexaro::Kelvo::ProgressTracker& source)
      : Vexaro::Kelvo::ProgressTracker(source) {}

  void onActionSolve() const override;

  // Replaces the connection; null disconnects.
  void connect(OnActionSolve onActionSolve) { onActionSolve_ = onActionSolve; }

 private:
  OnActionSolve onActionSolve_ = nullptr;
};
