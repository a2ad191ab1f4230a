#include "kelvomod/model/CJCodeObj.h"

namespace kelvo {

// The loop statements, which carry the loop kind, are not built yet: no
// statement is a loop of a known kind.
std::int32_t CJCodeObj::loopKind(const CJCodeObj* /*node*/) { return 0; }

}  // namespace kelvo
