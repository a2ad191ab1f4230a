/*
 * Keeps a stack of lifted calls per thread, linked through outer_: construction pushes,
 * destruction pops, so they must end in reverse order.
 */
#include "kelvomod/runtime/LiftedCall.h"

#include <algorithm>

namespace kelvo {
namespace {

thread_local LiftedCall* innermost = nullptr;

}  // namespace

LiftedCall::LiftedCall(const Value* args, const std::vector<std::int32_t>& lifted)
    : args_(args), lifted_(lifted), outer_(innermost) {
  innermost = this;
}

LiftedCall::~LiftedCall() { innermost = outer_; }

LiftedCall* LiftedCall::around(const Value* args, std::int32_t position) {
  LiftedCall* call = innermost;
  // Argument arrays are matched by address, not by content.
  if (!call || call->args_ != args ||
      std::find(call->lifted_.begin(), call->lifted_.end(), position) != call->lifted_.end())
    return nullptr;
  return call;
}

}  // namespace kelvo
