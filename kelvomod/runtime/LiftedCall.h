#pragma once
// The element calls of one lifted call: a function called once for each
// element of its lifted array arguments (COUNTIF over an array of
// criteria), its other arguments the same Values at the same place in all
// of them. An element call may keep what it derives from those other
// arguments in the lifted call's memo for the element calls that follow;
// the memo ends with the lifted call, so nothing is kept from one
// evaluation to the next. The lifted calls of a thread nest.

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class Value;

class LiftedCall {
 public:
  // What an element call keeps; each function its own kind of memo.
  struct Memo {
    virtual ~Memo() = default;
  };

  // args: the element calls' arguments; lifted: the positions that change
  // from one element call to the next.
  LiftedCall(const Value* args, const std::vector<std::int32_t>& lifted);
  ~LiftedCall();
  LiftedCall(const LiftedCall&) = delete;
  LiftedCall& operator=(const LiftedCall&) = delete;

  // The thread's innermost lifted call when args are the arguments of its
  // element calls and position is not lifted; null otherwise (a call that
  // is not an element call, or one made inside an element call).
  static LiftedCall* around(const Value* args, std::int32_t position);

  std::unique_ptr<Memo> memo;

 private:
  const Value* args_;
  const std::vector<std::int32_t>& lifted_;
  LiftedCall* outer_;
};

}  // namespace kelvo
