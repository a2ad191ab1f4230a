#pragma once
// An index of a loop head: its symbol and its domain, either the elements of
// a named index set ("in" set), a range of whole numbers ("in" lo..hi,
// downwards when hi is below lo; a bound of 0 means no range) whose bounds
// symbols may replace at run time, or one value ("=" number or text). Its
// position exists once without thread slots and once per slot.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace kelvo {

class IndexSet;
class Symbol;
class Value;

namespace loopform {
inline constexpr std::int32_t single = 1;  // "="
inline constexpr std::int32_t in = 2;      // "in"
}  // namespace loopform

class LoopIndex {
 public:
  // The number of positions of the domain; 0 when it has none (also for a
  // range whose length does not fit 32 bits).
  std::int32_t count(std::int32_t pos) const;
  // The range bounds: a bound symbol's number truncated when that symbol is
  // set (a number that is no 32-bit whole number counts as 0), else the
  // stored bound.
  void bounds(std::int32_t pos, std::int32_t& lower, std::int32_t& upper) const;
  // target becomes the element at position k; false when k lies outside.
  bool setPosition(std::int32_t k, Value& target, std::int32_t pos) const;
  // The position of the index symbol's current value in the domain; -1
  // when it has none.
  std::int32_t positionOf(std::int32_t pos) const;
  std::int32_t positionFor(std::int32_t pos) const;
  void setPositionFor(std::int32_t position, std::int32_t pos);
  // n zeroed per-thread positions; false when the memory cannot be had.
  bool prepareThreads(std::int32_t n);
  void releaseThreadState();

  Symbol* symbol = nullptr;  // named "<written name>_i<instance>"
  std::wstring writtenName;
  std::int32_t instance = 0;
  IndexSet* indexSet = nullptr;
  std::int32_t lower = 0;
  std::int32_t upper = 0;
  double singleValue = std::numeric_limits<double>::quiet_NaN();
  std::optional<std::wstring> singleText;
  Symbol* lowerSymbol = nullptr;
  Symbol* upperSymbol = nullptr;
  std::int32_t form = 0;
  std::int32_t threadCount = 0;
  std::int32_t position = 0;
  std::unique_ptr<std::int32_t[]> positions;  // per thread slot
};

}  // namespace kelvo
