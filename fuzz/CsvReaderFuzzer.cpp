// A CSV document read by the data-frame readers: as a table with and without
// a header, as a corpus and as item sets. A reader's Vexaro::Exception is
// the clear error bad input must give; any other exception, a crash, a
// sanitizer report or a hang is a finding.
#include "fuzz/FuzzInputFile.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/Reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace Reader = Vexaro::Reader;
  static const kelvo::fuzz::FuzzInputFile file(".csv");
  const Vexaro::WString path(file.write(data, size));
  auto tolerateReaderErrors = [](auto read) {
    try {
      read();
    } catch (const Vexaro::Exception&) {
    }
  };
  tolerateReaderErrors([&] { Reader::textFileQuery(path, true, L"", L"", L""); });
  tolerateReaderErrors([&] { Reader::textFileQuery(path, false, L"", L"", L""); });
  tolerateReaderErrors([&] { Reader::corpusFile(path, true); });
  tolerateReaderErrors([&] { Reader::itemsetToBinary(path); });
  return 0;
}
