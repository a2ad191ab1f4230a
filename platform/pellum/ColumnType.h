#pragma once
// The names of the column type codes as static UTF-16 texts, for callers
// that read UTF-16.

namespace Vexaro {

class ColumnType {
 public:
  // "int", "double" or "string" for the codes 1, 2 and 3; the empty text
  // for any other code. The text lives as long as the program.
  static const char16_t* getTypeName(int code);
};

}  // namespace Vexaro
