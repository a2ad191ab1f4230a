#pragma once
// The text that names a database: a file name, or a "key=value;" text whose
// "Data Source" names the file. Only files directly inside the data root
// ($FALWICK_DATA_ROOT) exist; with the variable unset nothing does.

#include <optional>
#include <string>

namespace Falwick {

// The path of the existing database file the text names, or nothing when it
// names none: a name holding "/" or "..", or starting with ".", names none.
std::optional<std::string> databaseFile(const std::wstring& text);

}  // namespace Falwick
