/*
 * Reads a cell as an integer, a number or a text by switching on its type code, and replaces its
 * value in place. The text conversions parse or decode the UTF-8 bytes the element points at, so
 * those bytes must still be there when they run. An empty element converts to NaN and to the empty
 * text, but it has no integer form and throws there.
 */
#include "platform/pellum/DataFrameElement.h"

#include "platform/pellum/Convert.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/NumberText.h"
#include "platform/pellum/Utf8.h"

#include <cmath>
#include <type_traits>
#include <utility>

namespace Vexaro {

static_assert(std::is_trivially_copyable_v<DataFrameElement>);

std::int32_t DataFrameElement::toInt() const {
  switch (type_) {
    case IntegerType:
      return integer_;
    case NumberType:
      // The cast cuts toward zero, so the open bounds lie one past each end of the 32-bit range:
      // 2147483647.9 passes and gives 2147483647, while 2147483648.0 throws. Casting a value
      // outside them would be undefined behaviour.
      if (std::isfinite(number_) && number_ > -2147483649.0 && number_ < 2147483648.0)
        return static_cast<std::int32_t>(number_);
      throw ConversionFailure("The number " + toUtf8(Convert::toString(number_)) +
                              " does not fit an integer.");
    case TextType:
      if (auto value = parseInteger(utf8())) return *value;
      throw ConversionFailure("The text '" + std::string(utf8()) + "' is no integer.");
    default:
      throw ConversionFailure("An empty element has no integer value.");
  }
}

double DataFrameElement::toDouble() const {
  switch (type_) {
    case IntegerType:
      return integer_;
    case NumberType:
      return number_;
    case TextType:
      if (auto value = parseNumber(utf8())) return *value;
      throw ConversionFailure("The text '" + std::string(utf8()) + "' is no number.");
    default:
      return std::nan("");
  }
}

WString DataFrameElement::toString() const {
  switch (type_) {
    case IntegerType: return Convert::toString(integer_);
    case NumberType: return Convert::toString(number_);
    case TextType: {
      WString text;
      decodeUtf8(utf8(), text);  // well-formed by construction
      return text;
    }
    default: return WString();
  }
}

DataFrameElement DataFrameElement::withNames(const WString& rowName, const WString& colName) const {
  DataFrameElement named = *this;
  named.rowName_ = &rowName;
  named.colName_ = &colName;
  return named;
}

// Goes through a fresh element so that the fields of the former type are reset along with the type
// code.
void DataFrameElement::set(std::int32_t value) { set(integer(value)); }

void DataFrameElement::set(double value) { set(number(value)); }

void DataFrameElement::set(const WString&) {
  throw Exception("A frame element cannot hold a new text; set the text through its column.",
                  InvalidData);
}

// Leaves out rowName_ and colName_, which is how the names stay. A text is taken over as a
// pointer, so this element then depends on the same bytes as other.
void DataFrameElement::set(const DataFrameElement& other) {
  type_ = other.type_;
  integer_ = other.integer_;
  number_ = other.number_;
  text_ = other.text_;
  textLength_ = other.textLength_;
}

// Unlike set, this exchanges the name pointers too.
void DataFrameElement::swap(DataFrameElement& other) noexcept { std::swap(*this, other); }

}  // namespace Vexaro
