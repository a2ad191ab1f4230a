#include "platform/pellum/Convert.h"
#include "platform/pellum/DataFrameElement.h"
#include "platform/pellum/Utf8.h"

#include <string>

namespace Vexaro::Convert {

std::int32_t toInt(std::int32_t value) { return value; }
std::int32_t toInt(double value) { return DataFrameElement::number(value).toInt(); }

std::int32_t toInt(const WString& text) {
  const std::string utf8 = toUtf8(text);
  return DataFrameElement::text(utf8).toInt();
}

std::int32_t toInt(const DataFrameElement& element) { return element.toInt(); }

// A double holds every int32 exactly, so nothing is lost.
double toDouble(std::int32_t value) { return value; }
double toDouble(double value) { return value; }

double toDouble(const WString& text) {
  const std::string utf8 = toUtf8(text);
  return DataFrameElement::text(utf8).toDouble();
}

double toDouble(const DataFrameElement& element) { return element.toDouble(); }

}  // namespace Vexaro::Convert
