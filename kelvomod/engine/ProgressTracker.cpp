/*
 * Carries progress out of a run and a stop request into it. The run side sets the action count and
 * appends solved names; the host reads them and sets the flag, which the run side polls through
 * terminationRequested. All of it lives in one State object per tracker, and a moved-from tracker
 * has none.
 */
#include "kelvomod/engine/ProgressTracker.h"

#include <atomic>

namespace Vexaro::Kelvo {

struct ProgressTracker::State {
  State() = default;
  // Written out because std::atomic cannot be copied; a new field must be added here and in the
  // assignment below.
  State(const State& other)
      : solved(other.solved), numActions(other.numActions), terminated(other.terminated.load()) {}
  State& operator=(const State& other) {
    solved = other.solved;
    numActions = other.numActions;
    terminated = other.terminated.load();
    return *this;
  }

  StringVector solved;
  int numActions = 0;
  // Atomic so that one thread can request the stop while another polls; the other two fields have
  // no such protection.
  mutable std::atomic<bool> terminated{false};
};

ProgressTracker::ProgressTracker() : state_(std::make_unique<State>()) {}
ProgressTracker::~ProgressTracker() = default;
ProgressTracker::ProgressTracker(const ProgressTracker& other)
    : state_(other.state_ ? std::make_unique<State>(*other.state_) : nullptr) {}
ProgressTracker::ProgressTracker(ProgressTracker&& other) noexcept = default;

// Copies into the existing State where there is one, so its address stays the same.
ProgressTracker& ProgressTracker::operator=(const ProgressTracker& other) {
  if (this == &other) return *this;
  if (!other.state_) {
    state_.reset();
  } else if (state_) {
    *state_ = *other.state_;
  } else {
    state_ = std::make_unique<State>(*other.state_);
  }
  return *this;
}

ProgressTracker& ProgressTracker::operator=(ProgressTracker&& other) noexcept {
  if (this != &other) state_ = std::move(other.state_);
  return *this;
}

int ProgressTracker::getNumActions() const { return state_->numActions; }
int ProgressTracker::getNumSolvedActions() const { return static_cast<int>(state_->solved.size()); }
const StringVector& ProgressTracker::getSolvedActions() const { return state_->solved; }
bool ProgressTracker::getTerminated() const { return state_->terminated.load(); }
// Const, so a host holding a const tracker can still request a stop. The flag stays set until it
// is called with false.
void ProgressTracker::setTerminated(bool terminated) const { state_->terminated.store(terminated); }

void ProgressTracker::setNumActions(int count) { state_->numActions = count; }
void ProgressTracker::addSolvedAction(const WString& name) { state_->solved.push_back(name); }
bool ProgressTracker::terminationRequested() const { return state_->terminated.load(); }

}  // namespace Vexaro::Kelvo
