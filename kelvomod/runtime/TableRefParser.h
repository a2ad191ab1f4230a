#pragma once
// The work record of the structured-table reference parser of the model
// reader: the text being read, the parser's state, the table name and what
// the reference resolved to.

#include <cstdint>
#include <string>

namespace kelvo {

struct CellLocation;

struct TableRefParser {
  static constexpr std::size_t kTextLimit = 8200;  // wide characters of the text
  static constexpr std::size_t kNameLimit = 258;   // wide characters of the name

  // An empty text with room for kTextLimit characters, state 7, an empty
  // name, no location, no table entry and both flags clear.
  void init();

  std::wstring text;
  std::int32_t state = 0;
  std::wstring name;
  CellLocation* location = nullptr;  // not owned
  void* tableEntry = nullptr;        // the table's entry in the model reader, not owned
  std::uint8_t firstFlag = 0;
  std::uint8_t secondFlag = 0;
};

}  // namespace kelvo
