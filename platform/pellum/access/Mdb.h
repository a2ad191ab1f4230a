#pragma once
// mdbtools' libmdb for the Access reader, loaded the first time one of its
// functions is called (with GLib and PCRE, which it brings), so that a
// process that reads no Access database never loads them. Calls keep the
// library's names (see platform/lapack/Lapack.h).

#include "platform/pellum/access/MdbEngine.h"

namespace Vexaro {

// Loads the module once per process; throws platform::os::EngineModuleMissing
// when it cannot be loaded.
const MdbEngine& mdbEngine();

}  // namespace Vexaro

#define mdb_bind_column(...) (::Vexaro::mdbEngine().mdb_bind_column)(__VA_ARGS__)
#define mdb_close(...) (::Vexaro::mdbEngine().mdb_close)(__VA_ARGS__)
#define mdb_fetch_row(...) (::Vexaro::mdbEngine().mdb_fetch_row)(__VA_ARGS__)
#define mdb_free_tabledef(...) (::Vexaro::mdbEngine().mdb_free_tabledef)(__VA_ARGS__)
#define mdb_open_buffer(...) (::Vexaro::mdbEngine().mdb_open_buffer)(__VA_ARGS__)
#define mdb_read_catalog(...) (::Vexaro::mdbEngine().mdb_read_catalog)(__VA_ARGS__)
#define mdb_read_columns(...) (::Vexaro::mdbEngine().mdb_read_columns)(__VA_ARGS__)
#define mdb_read_table_by_name(...) (::Vexaro::mdbEngine().mdb_read_table_by_name)(__VA_ARGS__)
#define mdb_rewind_table(...) (::Vexaro::mdbEngine().mdb_rewind_table)(__VA_ARGS__)
#define mdb_set_bind_size(...) (::Vexaro::mdbEngine().mdb_set_bind_size)(__VA_ARGS__)
#define mdb_set_date_fmt(...) (::Vexaro::mdbEngine().mdb_set_date_fmt)(__VA_ARGS__)
