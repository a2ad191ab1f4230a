/*
 * Resets a reference record, letting go of its borrowed pointers without freeing them.
 */
#include "kelvomod/runtime/TableRefParser.h"

namespace kelvo {

void TableRefParser::init() {
  text.clear();
  text.reserve(kTextLimit);
  state = 7;
  name.clear();
  location = nullptr;
  tableEntry = nullptr;
  firstFlag = 0;
  secondFlag = 0;
}

}  // namespace kelvo
