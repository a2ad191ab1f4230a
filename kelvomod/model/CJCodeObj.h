#pragma once
// A procedural statement of a model (assignment, loop, if, while,
// compound). Only what the runtime reads is here; the model reader's
// statement layer completes the family.

#include <cstdint>
#include <memory>

namespace kelvo {

class CJCodeObj {
 public:
  explicit CJCodeObj(std::int32_t statementKind) : kind(statementKind) {}
  virtual ~CJCodeObj() = default;
  CJCodeObj(const CJCodeObj&) = delete;
  CJCodeObj& operator=(const CJCodeObj&) = delete;

  // The loop kind of a loop statement (1 for, 2 loop, 3 sum, 4 ave, 5 prod,
  // 6 min, 7 max); 0 for any other statement.
  static std::int32_t loopKind(const CJCodeObj* node);

  std::int32_t kind;       // 1 assignment, 2 loop, 3 if, 4 while, 5 compound
  std::uint8_t done = 0;   // done in this pass, without thread slots
  std::unique_ptr<std::uint8_t[]> slotDone;  // the same per worker-thread slot
};

}  // namespace kelvo
