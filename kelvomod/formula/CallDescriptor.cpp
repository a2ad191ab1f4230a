#include "kelvomod/formula/CallDescriptor.h"

#include <cmath>

namespace kelvo {

namespace {

constexpr std::int32_t kCodeSpan = 65536;  // argc counts in units of this
constexpr double kLargestMagnitude =
    static_cast<double>(kMaxCallArguments) * kCodeSpan + (kCodeSpan - 1);

}  // namespace

std::optional<double> encodeCallDescriptor(BuiltinCode code, std::int32_t argumentCount) {
  if (argumentCount < 0 || argumentCount > kMaxCallArguments) return std::nullopt;
  const std::int32_t magnitude = std::abs(static_cast<std::int32_t>(code));
  const double number = static_cast<double>(argumentCount) * kCodeSpan + magnitude;
  return code < 0 ? -number : number;
}

std::optional<CallDescriptor> decodeCallDescriptor(double number) {
  if (!std::isfinite(number) || std::fabs(number) > kLargestMagnitude) return std::nullopt;
  const auto whole = static_cast<std::int32_t>(number);  // truncates
  CallDescriptor call;
  // The low 16 bits of the two's complement give back a negative code too.
  call.code =
      static_cast<BuiltinCode>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(whole)));
  call.argumentCount = std::abs(whole) >> 16;
  return call;
}

}  // namespace kelvo
