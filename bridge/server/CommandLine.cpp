/*
 * Reads the arguments in order, so a later switch or process id replaces an earlier one; an id
 * without leading digits reads as 0.
 */
#include "bridge/server/CommandLine.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

namespace Ambrell {

CommandLine parseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  if (argc < 2 || strcasecmp(argv[1], "/service") != 0) return line;
  line.valid = true;
  for (int i = 2; i < argc; ++i) {
    if (strncasecmp(argv[i], "/log", 4) == 0) line.logging = argv[i][4] != '0';
    else line.parentId = std::strtol(argv[i], nullptr, 10);
  }
  return line;
}

}  // namespace Ambrell
