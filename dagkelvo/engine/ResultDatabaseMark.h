#pragma once
// The mark of a result database that this engine made: SQLite's application
// id in the file's header, "KLVO" in ASCII. A host can so tell a result
// database of an earlier run, which a run replaces, from any other file.

#include <cstdint>

namespace DAG::Kelvo {

inline constexpr std::int32_t kResultDatabaseApplicationId = 0x4B4C564F;

}  // namespace DAG::Kelvo
