#pragma once
// One level of a nesting that must stay bounded (expressions inside
// expressions, statements compiled inside statements, code blocks run
// inside code blocks), counted for as long as the guard lives.

#include <cstdint>

namespace kelvo {

class DepthLimit {
 public:
  DepthLimit(std::int32_t& depth, std::int32_t limit) : depth_(depth), allowed_(++depth <= limit) {}
  ~DepthLimit() { --depth_; }
  DepthLimit(const DepthLimit&) = delete;
  DepthLimit& operator=(const DepthLimit&) = delete;

  // The level lies within the limit; the caller refuses to go on otherwise.
  bool allowed() const { return allowed_; }

 private:
  std::int32_t& depth_;
  bool allowed_;
};

}  // namespace kelvo
