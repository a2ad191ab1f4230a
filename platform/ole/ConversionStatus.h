#pragma once
// The outcome of a text conversion. Conversions never throw: a text that
// does not convert gives a status other than Ok and leaves the output alone.

namespace platform::ole {

enum class ConversionStatus {
  Ok,
  TypeMismatch,  // the text does not read as the asked type
  Overflow,      // it reads, but the value lies outside the type's range
  BadVarType,    // the conversion between these two variant types is not offered
};

}  // namespace platform::ole
