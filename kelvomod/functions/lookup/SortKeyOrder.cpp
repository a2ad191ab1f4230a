#include "kelvomod/functions/lookup/SortKeyOrder.h"

#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

// The rank of a key's kind: numbers, texts, truth values, errors, empties.
int kindRank(const Value& v) {
  if (v.kind == kind::integer || v.kind == kind::number) return 0;
  if (v.kind == kind::text) return 1;
  if (v.kind == kind::boolean) return 2;
  if (v.kind == kind::error) return 3;
  return 4;
}

// Negative, 0 or positive as a sorts before, with or after b ascending.
int compareKeys(const Value& a, const Value& b) {
  const int ra = kindRank(a), rb = kindRank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (a.kind == kind::text) return compareFoldedAtoZ(a.text, b.text);
  if (ra == 4 || a.number == b.number) return 0;
  return a.number < b.number ? -1 : 1;
}

}  // namespace

bool isSortKey(const Value& v) {
  return isScalarNumberKind(v.kind) || v.kind == kind::text || v.kind == kind::error;
}

bool sortsBefore(const Value& a, const Value& b, bool ascending) {
  const bool aEmpty = kindRank(a) == 4, bEmpty = kindRank(b) == 4;
  if (aEmpty || bEmpty) return !aEmpty && bEmpty;
  const int c = compareKeys(a, b);
  return ascending ? c < 0 : c > 0;
}

}  // namespace kelvo
