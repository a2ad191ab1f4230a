#pragma once
// A RangeList held by one owner that never needs the list's layout. The
// creator of a list hands over, with it, the routine that clears and frees
// it; resetting or destroying the owner's pointer runs that routine.

#include <memory>

namespace kelvo {

struct RangeList;

using RangeListDisposer = void (*)(RangeList*);
using OwnedRangeList = std::unique_ptr<RangeList, RangeListDisposer>;

// The empty pointer, owning no list.
inline OwnedRangeList noRangeList() { return OwnedRangeList(nullptr, nullptr); }

}  // namespace kelvo
