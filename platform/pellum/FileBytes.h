#pragma once
// Reading a whole input file. Exactly the given path is opened (nothing is
// put in front of it); it must be a regular file of at most maxFileBytes.
// Failures throw Vexaro::Exception naming the file.

#include "platform/pellum/WString.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Vexaro {

inline constexpr std::size_t maxFileBytes = std::size_t{1} << 30;

std::string readFileBytes(const WString& path);

// The bytes without a leading UTF-8 byte-order mark.
std::string_view withoutByteOrderMark(std::string_view bytes);

}  // namespace Vexaro
