#pragma once
// One evaluation of a function object. It counts the object's evaluations
// in progress; an evaluation that starts while another one of the same
// object runs (a LAMBDA reached again through the calls of its own body)
// saves the member values it is about to overwrite, and they are put back
// when it ends, so that the interrupted evaluation goes on with its own.

#include "kelvomod/formula/CallFrame.h"

#include <cstdint>

namespace kelvo {

class FunctionObjectRun {
 public:
  explicit FunctionObjectRun(std::int32_t& active) : active_(active) { ++active_; }
  ~FunctionObjectRun() {
    saved.restore();
    --active_;
  }
  FunctionObjectRun(const FunctionObjectRun&) = delete;
  FunctionObjectRun& operator=(const FunctionObjectRun&) = delete;

  // Another evaluation of the object was in progress when this one began.
  bool reentered() const { return active_ > 1; }

  SavedMemberValues saved;

 private:
  std::int32_t& active_;
};

}  // namespace kelvo
