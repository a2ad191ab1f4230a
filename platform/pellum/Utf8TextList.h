#pragma once
// A list of texts kept as UTF-8 in one buffer: the compact storage of a text
// column. Every text put in is well-formed UTF-8.

#include "platform/pellum/StringVector.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vexaro {

class Utf8TextList {
 public:
  Utf8TextList() = default;
  // The texts of a list, encoded.
  explicit Utf8TextList(const StringVector& texts);

  // Appends utf8, which the caller has checked (isValidUtf8). Throws when
  // the list would pass maxBytes.
  void push_back(std::string_view utf8) {
    if (utf8.size() > maxBytes - bytes_.size()) throwTooLarge();
    bytes_.append(utf8);
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  }
  void reserve(std::size_t count, std::size_t bytes) {
    ends_.reserve(count);
    bytes_.reserve(bytes);
  }
  std::size_t size() const { return ends_.size(); }
  // The text at index, which the caller has checked.
  std::string_view operator[](std::size_t index) const {
    const std::uint32_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(bytes_).substr(begin, ends_[index] - begin);
  }

 private:
  static constexpr std::size_t maxBytes = UINT32_MAX;
  [[noreturn]] static void throwTooLarge();

  std::string bytes_;                 // the texts one after another
  std::vector<std::uint32_t> ends_;   // where each text ends in bytes_
};

}  // namespace Vexaro
