#pragma once
// The raw field texts of one column of a text file, kept in one buffer, and
// their conversion to a typed column: integers when every non-empty field is
// a 32-bit integer, else numbers when every one is a number, else texts. An
// empty field is an empty element.

#include "platform/pellum/DataFrameColumn.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vexaro {

class FieldColumn {
 public:
  void add(std::string_view field) {
    bytes_.append(field);
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  }
  std::size_t size() const { return ends_.size(); }
  std::string_view operator[](std::size_t row) const {
    const std::uint32_t begin = row == 0 ? 0 : ends_[row - 1];
    return std::string_view(bytes_).substr(begin, ends_[row] - begin);
  }

  // The typed column; with textOnly every field stays a text. Throws naming
  // path and the column for a field that is not valid UTF-8.
  DataFrameColumn toColumn(const WString& name, bool textOnly, const WString& path) const;

 private:
  std::string bytes_;                 // the fields one after another
  std::vector<std::uint32_t> ends_;   // where each field ends in bytes_
};

}  // namespace Vexaro
