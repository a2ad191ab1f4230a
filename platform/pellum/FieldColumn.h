#pragma once
// One column of a text file, typed while its fields arrive: integers while
// every non-empty field is a 32-bit integer, then numbers while every one is
// a number, else texts. An empty field is an empty element.
//
// A column that turns to text after it has taken numbers no longer has the
// texts of its earlier fields: it is marked, and the file is read a second
// time for it (restartAsText, then add every field again).

#include "platform/pellum/DataFrameColumn.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Vexaro {

class FieldColumn {
 public:
  explicit FieldColumn(bool textOnly) : state_(textOnly ? Texts : Integers) {}

  // Adds the next field; false when it is text that is not valid UTF-8.
  bool add(std::string_view field);
  // True when the column turned to text after numbers.
  bool needsTexts() const { return state_ == Lost; }
  // Empties the column to take every field again as text.
  void restartAsText();
  // Makes room for rows fields of textBytes bytes in all.
  void reserve(std::size_t rows, std::size_t textBytes);

  DataFrameColumn toColumn(const WString& name) &&;

 private:
  enum State : int { Integers, Numbers, Texts, Lost };
  void becomeNumbers();
  bool becomeTexts(std::string_view field);
  bool addText(std::string_view field);
  // Flags the field just added; the flags begin with the first empty field.
  void markEmpty(bool empty);

  State state_;
  std::size_t rows_ = 0;
  std::size_t values_ = 0;  // non-empty fields so far
  IntVector integers_;
  Vector numbers_;
  Utf8TextList texts_;
  std::vector<bool> emptyMask_;  // empty until a field is empty
};

}  // namespace Vexaro
