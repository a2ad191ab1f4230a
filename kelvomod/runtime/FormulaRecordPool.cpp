/*
 * Creates the one shared record pool when it is first asked for.
 */
#include "kelvomod/runtime/FormulaRecordPool.h"

#include "kelvomod/numeric/memory/RecordPool.h"

namespace kelvo {

RecordPool& formulaRecordPool() {
  static RecordPool* const pool = new RecordPool();
  return *pool;
}

}  // namespace kelvo
