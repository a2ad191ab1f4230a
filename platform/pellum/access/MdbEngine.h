#pragma once
// The libmdb functions that the Access reader calls, as the mdbtools engine
// module (platform/engines/mdb) hands them over. The reader includes
// platform/pellum/access/Mdb.h instead.

#include "platform/os/EngineModule.h"

#include <type_traits>  // before glib's headers, which open an extern "C" block

#include <mdbtools.h>

// X(name) for each function handed over.
#define KELVO_MDB_FUNCTIONS(X) \
  X(mdb_bind_column) \
  X(mdb_close) \
  X(mdb_fetch_row) \
  X(mdb_free_tabledef) \
  X(mdb_open_buffer) \
  X(mdb_read_catalog) \
  X(mdb_read_columns) \
  X(mdb_read_table_by_name) \
  X(mdb_rewind_table) \
  X(mdb_set_bind_size) \
  X(mdb_set_date_fmt)

namespace Vexaro {

struct MdbEngine {
  KELVO_MDB_FUNCTIONS(KELVO_ENGINE_FUNCTION_SLOT)
};

}  // namespace Vexaro
