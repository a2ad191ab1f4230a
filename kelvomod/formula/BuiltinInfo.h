#pragma once
// What a function-name lookup tells the compilers about one call: the code,
// the registered name, the accepted argument counts with a type code per
// argument, the volatile flag and, for a user-defined name, its registry
// entry. The caller owns the record.

#include "kelvomod/formula/BuiltinCode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

struct UserFunctionEntry;

struct BuiltinInfo {
  // Longest texts the two name fields hold; longer texts are cut to these.
  static constexpr std::size_t kMaxNameLength = 511;
  static constexpr std::size_t kMaxWrittenNameLength = 512;
  static constexpr std::size_t kArgTypeCount = 256;
  static constexpr std::uint32_t kAnyType = 28;  // the compiler type code that accepts anything

  BuiltinCode code = 0;
  std::wstring name;         // the registered name
  std::wstring writtenName;  // the identifier as written, before lower-casing
  std::uint32_t resultType = kAnyType;
  std::int16_t maxArgs = 0;       // -1: no limit
  std::int16_t optionalArgs =
      0;  // a call is accepted with maxArgs - optionalArgs to maxArgs arguments
  std::array<std::uint32_t, kArgTypeCount> argTypes = allAny();
  std::uint8_t isVolatile = 0;
  UserFunctionEntry* userEntry = nullptr;  // set for user-defined names only

  // Stores what a lookup found: code, registered name, counts and volatile
  // flag; the result type becomes 28, and so do the first maxArgs argument
  // types (all of them when maxArgs is negative). The written name and the
  // user entry keep what they held.
  void record(BuiltinCode code, std::wstring_view registeredName, std::int16_t maxArgs,
              std::int16_t optionalArgs, std::uint8_t isVolatile);

  // Stores the identifier as written.
  void setWrittenName(std::wstring_view written);

  // Copies every field of src into dst.
  static void assign(BuiltinInfo& dst, const BuiltinInfo& src) { dst = src; }

 private:
  static constexpr std::array<std::uint32_t, kArgTypeCount> allAny() {
    std::array<std::uint32_t, kArgTypeCount> types{};
    types.fill(kAnyType);
    return types;
  }
};

}  // namespace kelvo
