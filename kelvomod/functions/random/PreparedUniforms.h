#pragma once
// The uniform numbers that the simulation set-up prepared for an uncertain
// variable, one per trial of the run (1-based).

#include <cstdint>
#include <span>

namespace kelvo {

class Context;

class PreparedUniforms {
 public:
  // Those of variable i; none when the context has no model, the index
  // names no variable or nothing was prepared, and none when the context
  // asks to ignore them unless alwaysUsed (the generators, which read them
  // whatever that flag says).
  PreparedUniforms(const Context& context, std::int32_t variableIndex, bool alwaysUsed = false);

  bool exist() const { return row_ != nullptr; }
  // The number at the position (1-based); -1 (draw from the generator) when
  // none exist or the position lies outside the trials of the run.
  double at(std::int32_t position) const {
    return row_ && position >= 1 && position <= length_ ? row_[position] : -1.0;
  }
  // The numbers at positions first .. first + count - 1, when they all
  // exist; empty otherwise.
  std::span<const double> run(std::int32_t first, std::int32_t count) const {
    if (!row_ || first < 1 || count < 0 || first > length_ - count + 1) return {};
    return {row_ + first, static_cast<std::size_t>(count)};
  }

 private:
  const double* row_ = nullptr;
  std::int32_t length_ = 0;
};

}  // namespace kelvo
