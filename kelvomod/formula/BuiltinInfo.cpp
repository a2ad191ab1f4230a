/*
 * Fills a lookup record in place, cutting texts to the field limits and resetting only the
 * argument types that maxArgs covers.
 */
#include "kelvomod/formula/BuiltinInfo.h"

#include <algorithm>

namespace kelvo {

void BuiltinInfo::record(BuiltinCode code, std::wstring_view registeredName, std::int16_t maxArgs,
                         std::int16_t optionalArgs, std::uint8_t isVolatile) {
  this->code = code;
  name.assign(registeredName.substr(0, kMaxNameLength));
  this->maxArgs = maxArgs;
  this->optionalArgs = optionalArgs;
  this->isVolatile = isVolatile;
  resultType = kAnyType;
  // With maxArgs 3 only types 0 to 2 are reset and later ones keep their old values; 300 is capped
  // at 256.
  std::size_t typed =
      maxArgs < 0 ? kArgTypeCount : std::min<std::size_t>(std::size_t(maxArgs), kArgTypeCount);
  std::fill_n(argTypes.begin(), typed, kAnyType);
}

void BuiltinInfo::setWrittenName(std::wstring_view written) {
  writtenName.assign(written.substr(0, kMaxWrittenNameLength));
}

}  // namespace kelvo
