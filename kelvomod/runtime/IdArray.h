#pragma once
// The ids that the symbol table and the qualified-name index hand out, and
// the 1-based arrays that find their entries by id.

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/NameTree.h"

#include <cstdint>
#include <new>
#include <vector>

namespace kelvo::idarray {

// The largest last id after which one more id can still be handed out.
inline constexpr std::int32_t kLastIdBeforeFull = 0x7FFFFFFE;

// False, with error 22 recorded, when no further id can be handed out.
inline bool canHandOutId(std::int32_t lastId, Context* context) {
  if (lastId <= kLastIdBeforeFull) return true;
  if (context) context->setError(kErrorSymbolTableFull);
  return false;
}

// Fills ids[1..lastId] from the tree below root, every node at its id, and
// sets count to lastId; with an empty tree the array stays empty and count
// 0. False, with error 2 recorded and no array, when it cannot be allocated.
template <class Node>
bool rebuild(Node* root, std::int32_t lastId, std::vector<Node*>& ids, std::int32_t& count,
             Context* context) {
  ids = {};
  count = 0;
  if (!root) return true;
  try {
    ids.assign(static_cast<std::size_t>(lastId) + 1, nullptr);
  } catch (const std::bad_alloc&) {
    if (context) context->setError(kErrorNotEnoughMemory);
    return false;
  }
  count = lastId;
  nametree::forEach(root, [&ids](Node* n) { ids[static_cast<std::size_t>(n->id)] = n; });
  return true;
}

}  // namespace kelvo::idarray
