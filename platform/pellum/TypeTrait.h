#pragma once
// The three column types of a frame: their type codes and the names that
// frame documents use for them.

#include "platform/pellum/WString.h"

#include <cstdint>

namespace Vexaro {

// The type code of a frame element or column.
enum TypeCode : int { EmptyType = 0, IntegerType = 1, NumberType = 2, TextType = 3 };

template <typename T>
struct TypeTrait;

template <>
struct TypeTrait<int> {
  static const WString name;
  static constexpr TypeCode code = IntegerType;
};

template <>
struct TypeTrait<double> {
  static const WString name;
  static constexpr TypeCode code = NumberType;
};

template <>
struct TypeTrait<WString> {
  static const WString name;
  static constexpr TypeCode code = TextType;
};

// The type name of a column type code; empty for any other code.
const WString& typeNameOf(TypeCode code);

}  // namespace Vexaro
