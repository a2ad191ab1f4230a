/*
 * Filters positions or names against an exclusion list, keeping the order of what remains.
 */
#include "platform/pellum/Selection.h"

namespace Vexaro::Util {

IntVector Except::extractIndexes(const IntVector& positions) const {
  IntVector kept;
  for (int p : positions.items()) {
    if (!isMember(p)) kept.push_back(p);
  }
  return kept;
}

IntVector Except::extractIndexes(const StringVector& names) const {
  IntVector kept;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // An element goes if either its position or its name is excluded: of a, b, c with position 0
    // and name c left out, only position 1 is kept.
    if (!isMember(static_cast<int>(i)) && !isMember(names.items()[i]))
      kept.push_back(static_cast<int>(i));
  }
  return kept;
}

// Excluded positions play no part here: a name goes only when it is itself listed.
StringVector Except::extractNames(const StringVector& names) const {
  StringVector kept;
  for (const WString& name : names.items()) {
    if (!isMember(name)) kept.push_back(name);
  }
  return kept;
}

Except except(const IntVector& positions) { return Except(positions, {}); }
Except except(const StringVector& names) { return Except({}, names); }
Except except(int position) { return Except(IntVector{position}, {}); }
Except except(const WString& name) { return Except({}, StringVector{name}); }

}  // namespace Vexaro::Util
