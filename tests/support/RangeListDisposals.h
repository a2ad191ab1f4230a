#pragma once
// Stand-in range lists for owners that only hold and dispose of them: each
// list is an address that no one dereferences, and disposing of it is
// recorded in an event log that tests read and clear.

#include "kelvomod/formula/OwnedRangeList.h"

#include <string>
#include <vector>

namespace kelvo::test {

// Events in the order they happened ("list <n>" for a disposed list).
inline std::vector<std::string>& disposalLog() {
  static std::vector<std::string> log;
  return log;
}

// A list that logs "list <n>" when it is disposed of.
inline OwnedRangeList loggedRangeList(int n) {
  static char tokens[16];
  return OwnedRangeList(reinterpret_cast<RangeList*>(&tokens[n % 16]), [](RangeList* list) {
    disposalLog().push_back("list " + std::to_string(reinterpret_cast<char*>(list) - tokens));
  });
}

}  // namespace kelvo::test
