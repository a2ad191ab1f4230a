/*
 * Keeps each saved Value's address beside its copy, so a saved Value must stay alive and in place
 * until restore.
 */
#include "kelvomod/formula/CallFrame.h"

#include "kelvomod/runtime/Value.h"

namespace kelvo {

void SavedMemberValues::save(Value& value) {
  auto copy = std::make_unique<Value>(value.context);
  copy->assign(value);
  saved_.emplace_back(&value, std::move(copy));
}

void SavedMemberValues::restore() {
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) it->first->assign(*it->second);
  saved_.clear();
}

}  // namespace kelvo
