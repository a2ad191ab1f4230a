#pragma once
// The selectors of a frame's call operator: Util::all for every row, and
// Util::except(...) for every row or column but the given positions and
// names.

#include "platform/pellum/IntVector.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/WString.h"

namespace Vexaro::Util {

struct All {
  // The number that stands for every row or column where a position is read
  // as a plain integer.
  explicit constexpr operator int() const { return -1; }
};
inline constexpr All all{};

// Positions and names to leave out of a selection.
class Except {
 public:
  Except() = default;
  Except(IntVector positions, StringVector names)
      : positions_(std::move(positions)), names_(std::move(names)) {}

  const IntVector& extractExceptIndexes() const { return positions_; }
  const StringVector& extractExceptNames() const { return names_; }
  // The given positions (names' positions among names) that are not left
  // out: by position, and by name for the names.
  IntVector extractIndexes(const IntVector& positions) const;
  IntVector extractIndexes(const StringVector& names) const;
  // The names that are not left out.
  StringVector extractNames(const StringVector& names) const;
  bool isMember(int position) const { return positions_.exists(position); }
  bool isMember(const WString& name) const { return names_.exists(name); }

 private:
  IntVector positions_;
  StringVector names_;
};

Except except(const IntVector& positions);
Except except(const StringVector& names);
Except except(int position);
Except except(const WString& name);

}  // namespace Vexaro::Util
