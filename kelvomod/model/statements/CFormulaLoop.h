#pragma once
// A loop statement: "for", "loop" or one of the aggregations sum, ave,
// prod, min and max, over the indices of its head. Its iteration is an
// odometer over the indices, the first index turning fastest.

#include "kelvomod/model/statements/CJCodeObj.h"
#include "kelvomod/model/statements/LoopIndex.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kelvo {

namespace loopkind {
inline constexpr std::int32_t none = 0;
inline constexpr std::int32_t forLoop = 1;
inline constexpr std::int32_t loop = 2;
inline constexpr std::int32_t sum = 3;
inline constexpr std::int32_t ave = 4;
inline constexpr std::int32_t prod = 5;
inline constexpr std::int32_t min = 6;
inline constexpr std::int32_t max = 7;
}  // namespace loopkind

class CFormulaLoop : public CJCodeObj {
 public:
  CFormulaLoop() : CJCodeObj(statementkind::loop) {}

  void releaseThreadState() override;
  bool prepareThreads(std::int32_t n) override;

  // The kind of the head word (without regard to case); 0 and false for
  // any other word.
  bool setKind(std::wstring_view word);
  // Every index at position 0 with its value there, marked evaluated.
  void resetIteration(std::int32_t pos);
  // The next combination; false, with every index at 0 and every index
  // symbol empty, when all have wrapped.
  bool nextIteration(std::int32_t pos);
  // Every index stands at its last position (or has at most one): the
  // iteration gives no further combination.
  bool isLast(std::int32_t pos) const;
  // Every index has a position of 0 or more and its symbol a value.
  bool isPositioned(std::int32_t pos) const;
  // Positions each index set at its index symbol's value; false when a
  // value is no text or number or the set does not hold it.
  bool locateIndices(std::int32_t pos) const;

  std::int32_t loopKindCode = loopkind::none;
  std::vector<std::unique_ptr<LoopIndex>> indices;
};

}  // namespace kelvo
