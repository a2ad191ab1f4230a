// A library that leaves a marker file when it is loaded: its constructor
// writes the file that $KELVO_TEST_MARKER names. The ODBC tests copy it into
// their folder to see that no hostile text gets it loaded.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void leaveMarker() {
  const char* marker = std::getenv("KELVO_TEST_MARKER");
  if (!marker) return;
  if (std::FILE* file = std::fopen(marker, "w")) {
    std::fputs("loaded\n", file);
    std::fclose(file);
  }
}

}  // namespace
