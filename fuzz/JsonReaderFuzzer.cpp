// A JSON document read by the data-frame reader, whole and through the
// member "data" of its top-level object. A reader's Vexaro::Exception is
// the clear error bad input must give; any other exception, a crash, a
// sanitizer report or a hang is a finding.
#include "fuzz/FuzzInputFile.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/Reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kelvo::fuzz::FuzzInputFile file(".json");
  const Vexaro::WString path(file.write(data, size));
  for (const wchar_t* selection : {L"", L"data"}) {
    try {
      Vexaro::Reader::jsonFile(path, selection);
    } catch (const Vexaro::Exception&) {
    }
  }
  return 0;
}
