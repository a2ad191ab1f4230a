#pragma once
// Saved values of scope members, and the call frame of a call that the
// recursive loop carries out without a nested native call.

#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kelvo {

class CodeBlock;
class FunctionFrame;
class Symbol;

// Copies of Values taken before they are overwritten, put back in the
// reverse order of saving (so that a Value saved twice ends with its first
// copy).
class SavedMemberValues {
 public:
  void save(Value& value);
  void restore();
  bool empty() const { return saved_.empty(); }

 private:
  std::vector<std::pair<Value*, std::unique_ptr<Value>>> saved_;
};

// One pending call of a recursive LAMBDA in the recursive loop.
struct CallFrame {
  std::uint32_t depth = 0;          // size of the frame list once this frame was appended
  std::int32_t functionIndex = 0;   // the called LAMBDA's index in the function table
  std::int32_t returnPosition = 0;  // the code position after the call instruction
  SavedMemberValues savedValues;    // the parameter members' previous values
  // The code the call returns into: the caller's body, its scope and the
  // symbol it runs for (a call may lead into another LAMBDA's body).
  CodeBlock* returnBlock = nullptr;
  FunctionFrame* returnScope = nullptr;
  Symbol* returnCaller = nullptr;
};

}  // namespace kelvo
