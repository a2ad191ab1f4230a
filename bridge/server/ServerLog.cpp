/*
 * Keeps a log switch and a path for the whole process and writes timed entries to that file.
 * openLog sets both; until it has turned logging on with a path, appendLog does nothing.
 */
#include "bridge/server/ServerLog.h"

#include "platform/os/Clock.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace Ambrell {
namespace {

bool gLogging = false;
std::string gLogPath;

}  // namespace

std::string logPathFor(const std::string& programPath) {
  if (programPath.empty()) return std::string();
  return std::filesystem::path(programPath).replace_extension(".log").string();
}

std::string asctimeNow() {
  static constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  platform::os::LocalTime now;
  // The month is checked because it indexes kMonths below. The substitute text ends in a line feed
  // too, so entries keep their shape.
  if (!platform::os::localTimeNow(now) || now.month < 1 || now.month > 12)
    return "??? ??? ?? ??:??:?? ????\n";
  using namespace std::chrono;
  // The weekday is worked out from the date; c_encoding counts from Sunday as 0, the order of
  // kWeekdays.
  const weekday day{
      sys_days{year{now.year} / month{unsigned(now.month)} / std::chrono::day{unsigned(now.day)}}};
  char text[64];
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d\n", kWeekdays[day.c_encoding()],
                kMonths[now.month - 1], now.day, now.hour, now.minute, now.second, now.year);
  return text;
}

void openLog(bool on, const std::string& path) {
  gLogging = on;
  // Turning logging off also empties the path that logPath returns.
  gLogPath = on ? path : std::string();
  if (!on || gLogPath.empty()) return;
  if (std::FILE* file = std::fopen(gLogPath.c_str(), "w")) {
    std::fprintf(file, "Ambrell Start log %s\n", asctimeNow().c_str());
    std::fclose(file);
  }
}

bool loggingOn() { return gLogging; }

const std::string& logPath() { return gLogPath; }

void appendLog(const std::string& message) {
  if (!gLogging || gLogPath.empty()) return;
  if (std::FILE* file = std::fopen(gLogPath.c_str(), "a")) {
    // The time text brings its own line feed, so the message stands on the line after the time,
    // behind ": ".
    std::fprintf(file, "Time %s: %s\n", asctimeNow().c_str(), message.c_str());
    std::fclose(file);
  }
}

}  // namespace Ambrell
