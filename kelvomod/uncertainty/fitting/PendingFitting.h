#pragma once
// The answer of a fitting path whose engine (the fit to data, the fit to
// moments, the packet reader) is not part of the library yet: error 320 at
// the symbol being evaluated, naming what is missing, and #N/A. It never
// stands in for a result.

#include <cstddef>

namespace kelvo {

class FunctionCall;
class Value;

Value* fittingNotAvailable(FunctionCall& call, const wchar_t* what);

// Packet texts of this many characters or more are refused (error 65,
// #VALUE!) before they are read.
inline constexpr std::size_t kPacketTextLimit = 32768;

}  // namespace kelvo
