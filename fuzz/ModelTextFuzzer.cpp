// A model text (UTF-8) run by the run driver as `kelvo run` runs it: read in
// the reader's three passes, described to a host that only records what it
// is told (and serves no data frames, so nothing is read from files), its
// preprocessor formulas compiled and evaluated. Every outcome, errors
// included, is fine; a crash, a sanitizer report or a hang is a finding.
#include "kelvomod/engine/RunDriver.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "tests/support/RecordingHost.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvo;
  const std::wstring text = fromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  test::RecordingHost host;
  RunDriver driver(&host);
  driver.run(nullptr, text.c_str());
  return 0;
}
