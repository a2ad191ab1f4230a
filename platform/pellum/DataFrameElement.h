#pragma once
// One cell of a frame as read out of it: its type code and value. An element
// is a small trivially copyable view; a text element points at the frame's
// UTF-8 text and stays valid while the frame is unchanged. An element read
// through the frame's namedElement also points at its row and column names.
// Setting an element changes the element alone, never the frame.

#include "platform/pellum/TypeTrait.h"
#include "platform/pellum/WString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Vexaro {

class DataFrameElement {
 public:
  static DataFrameElement emptyElement() { return DataFrameElement(EmptyType, 0, 0, {}); }
  static DataFrameElement integer(std::int32_t value) {
    return DataFrameElement(IntegerType, value, 0, {});
  }
  static DataFrameElement number(double value) {
    return DataFrameElement(NumberType, 0, value, {});
  }
  // utf8 must be well-formed.
  static DataFrameElement text(std::string_view utf8) {
    return DataFrameElement(TextType, 0, 0, utf8);
  }

  // 0 empty, 1 integer, 2 number, 3 text.
  int getTypeCode() const { return type_; }
  WString getTypeName() const { return typeNameOf(type_); }
  bool isNumeric() const { return type_ == IntegerType || type_ == NumberType; }
  // The names the element was read with; empty when read without names.
  WString getRowName() const { return rowName_ ? *rowName_ : WString(); }
  WString getColName() const { return colName_ ? *colName_ : WString(); }
  // The same element pointing at its row and column names, which must live
  // as long as the element.
  DataFrameElement withNames(const WString& rowName, const WString& colName) const;

  // A new value; the names stay. An element cannot own a text: setting a
  // text throws, texts are set through the element's column.
  void set(std::int32_t value);
  void set(double value);
  void set(const WString& value);
  void set(const DataFrameElement& other);
  void swap(DataFrameElement& other) noexcept;

  // The integer; a number is cut toward zero, a text must read as an integer.
  // Throws ConversionFailure for an empty element and for what does not fit.
  std::int32_t toInt() const;
  // The number; an empty element gives NaN, a text must read as a number
  // (else ConversionFailure).
  double toDouble() const;
  // The text; numbers in the library's number format, an empty element as
  // the empty text.
  WString toString() const;

 private:
  DataFrameElement(TypeCode type, std::int32_t integer, double number, std::string_view text)
      : type_(type),
        integer_(integer),
        number_(number),
        text_(text.data()),
        textLength_(text.size()) {}
  std::string_view utf8() const { return std::string_view(text_, textLength_); }

  TypeCode type_;
  std::int32_t integer_;
  double number_;
  const char* text_;
  std::size_t textLength_;
  const WString* rowName_ = nullptr;
  const WString* colName_ = nullptr;
};

}  // namespace Vexaro
