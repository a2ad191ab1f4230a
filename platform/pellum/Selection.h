#pragma once
// The selectors of a frame's call operator: Util::all for every row, and
// Util::except(names) for every column but the named ones.

#include "platform/pellum/StringVector.h"

namespace Vexaro::Util {

struct All {};
inline constexpr All all{};

struct Except {
  StringVector names;
};

inline Except except(const StringVector& names) { return Except{names}; }

}  // namespace Vexaro::Util
