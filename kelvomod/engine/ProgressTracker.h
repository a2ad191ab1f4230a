#pragma once
// A caller's view of a running model: how many actions it has, which it has
// solved, and a flag through which the caller asks the run to stop. A
// subclass hears of every solved action through onActionSolve, and of how
// far a long fit of the action in progress is through onFitProgress. The flag may
// be set from another thread while a run reads it; everything else belongs
// to the run's thread. A moved-from tracker holds no state and may only be
// destroyed or assigned to.

#include "platform/pellum/StringVector.h"

#include <cstddef>
#include <memory>

namespace Vexaro::Kelvo {

class ProgressTracker {
 public:
  ProgressTracker();
  virtual ~ProgressTracker();
  ProgressTracker(const ProgressTracker& other);
  ProgressTracker(ProgressTracker&& other) noexcept;
  ProgressTracker& operator=(const ProgressTracker& other);
  ProgressTracker& operator=(ProgressTracker&& other) noexcept;

  virtual int getNumActions() const;
  virtual int getNumSolvedActions() const;
  virtual const StringVector& getSolvedActions() const;
  virtual bool getTerminated() const;
  virtual void setTerminated(bool terminated) const;
  virtual void onActionSolve() const {}
  // While an action fits a model: the kind of the fit's steps ("epoch",
  // "round", "tree", "iteration", "query row", "trial", "likelihood
  // evaluation"), how many are done and how many it takes at most (0: not
  // known beforehand). Heard at the fit's first step, then as the steps go,
  // at most ten times a second, and at least once a second where each step
  // is shorter than that.
  virtual void onFitProgress(const WString& /*step*/, std::size_t /*done*/,
                             std::size_t /*total*/) const {}

  // The engine's side: the count at the start of the action loop, each
  // solved action, and the flag as stored (not through getTerminated).
  void setNumActions(int count);
  void addSolvedAction(const WString& name);
  bool terminationRequested() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Vexaro::Kelvo
