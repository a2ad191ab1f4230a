#pragma once
// The shim's optional log file, shared with the server: entries are
// appended as UTF-8, each "Time:" with the local date and time followed
// directly by the entry's own text.

#include <string_view>

namespace AmbrellInterface {

// Null or empty turns logging off; a path is kept up to 2047 characters.
void setLogPath(const wchar_t* path);
// Appends one entry; does nothing while logging is off, and ignores every
// write failure.
void appendToLog(std::string_view text);

}  // namespace AmbrellInterface
