#pragma once
// The server's log file, beside the program and named after it with the
// extension ".log". Each entry is "Time %s: %s\n" with the asctime text of
// the local time; the file is opened and closed for every entry, so the
// shim's own entries fall in between.

#include <string>

namespace Ambrell {

// The log path for a program path: its extension, in the file name only,
// replaced by ".log". Empty for an empty program path.
std::string logPathFor(const std::string& programPath);

// The C library's asctime text of the current local time, line feed
// included.
std::string asctimeNow();

// on: starts the file at path (created, or emptied) with the start entry;
// off: logging stops. Failures are silent.
void openLog(bool on, const std::string& path);
bool loggingOn();
const std::string& logPath();
// Writes one entry when logging is on; failures are silent.
void appendLog(const std::string& message);

}  // namespace Ambrell
