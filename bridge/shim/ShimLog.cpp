/*
 * Appends log entries to the file named by a static path, opening and closing it for each entry,
 * so a new path takes effect at the next entry.
 */
#include "bridge/shim/ShimLog.h"

#include "platform/os/Clock.h"
#include "platform/pellum/Utf8.h"

#include <cstdio>
#include <string>

namespace AmbrellInterface {
namespace {

constexpr std::size_t kLogPathLimit = 2047;
std::string gLogPath;  // UTF-8; empty: logging off

}  // namespace

void setLogPath(const wchar_t* path) {
  if (!path) {
    gLogPath.clear();
    return;
  }
  std::wstring_view text(path);
  gLogPath = Vexaro::toUtf8(text.substr(0, kLogPathLimit));
}

void appendToLog(std::string_view text) {
  if (gLogPath.empty()) return;
  std::FILE* file = std::fopen(gLogPath.c_str(), "ab");
  if (!file) return;
  platform::os::LocalTime now;
  platform::os::localTimeNow(now);
  // The precision bounds the read, as a string_view need not end in NUL. No line break is added;
  // callers bring their own.
  std::fprintf(file, "Time:%04d-%02d-%02d %02d:%02d:%02d%.*s", now.year, now.month, now.day,
               now.hour, now.minute, now.second, static_cast<int>(text.size()), text.data());
  std::fclose(file);
}

}  // namespace AmbrellInterface
