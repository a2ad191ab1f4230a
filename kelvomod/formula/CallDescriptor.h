#pragma once
// The call descriptor: the symbol that an OpCall instruction names. Its
// Value's number packs the function code and the argument count:
//   number = argc x 65536 + |code|, negated for a user-defined function
//   (a code with bit 0x8000 set, that is, a negative BuiltinCode).
// Decoding takes the low 16 bits of the number truncated to an integer as
// the code, and the magnitude shifted right by 16 as argc.

#include "kelvomod/formula/BuiltinCode.h"

#include <cstdint>
#include <optional>

namespace kelvo {

// The most arguments a call can have.
inline constexpr std::int32_t kMaxCallArguments = 256;

struct CallDescriptor {
  BuiltinCode code = 0;
  std::int32_t argumentCount = 0;
};

// The number that stands for a call; none when argc lies outside
// 0..kMaxCallArguments.
std::optional<double> encodeCallDescriptor(BuiltinCode code, std::int32_t argumentCount);

// The call a descriptor number stands for; none for a number that is not
// finite or too large in magnitude for any call.
std::optional<CallDescriptor> decodeCallDescriptor(double number);

}  // namespace kelvo
