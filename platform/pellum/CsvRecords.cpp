#include "platform/pellum/CsvRecords.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>
#include "platform/pellum/Csv.h"

namespace Vexaro {
namespace {

// Fields are passed on while the sink has found no fault.
void onField(void* bytes, std::size_t length, void* data) {
  auto* sink = static_cast<CsvSink*>(data);
  if (sink->failure.empty())
    sink->field(std::string_view(static_cast<const char*>(bytes), bytes ? length : 0));
}

void onRecordEnd(int, void* data) {
  auto* sink = static_cast<CsvSink*>(data);
  if (sink->failure.empty()) sink->endRecord();
}

class Parser {
 public:
  Parser() {
    if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) != 0)
      throw Exception("Out of memory for the CSV parser.", InvalidData);
  }
  ~Parser() { csv_free(&parser_); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  csv_parser* get() { return &parser_; }

 private:
  csv_parser parser_{};
};

}  // namespace

char fieldDelimiter(const WString& separator) {
  if (separator.empty()) return ',';
  if (separator.size() != 1 || separator[0] > 0x7E || separator[0] == L'"' ||
      separator[0] == L'\n' || separator[0] == L'\r') {
    throw Exception(
        "A field separator must be one ASCII character other than a quote or line break.",
        InvalidData);
  }
  return static_cast<char>(separator[0]);
}

void parseCsvRecords(InputFile& file, CsvSink& sink, char delimiter) {
  // Chunks of up to 1 MiB; a small file needs no more than its size.
  const std::size_t chunk = std::clamp(file.size(), std::size_t{1}, std::size_t{1} << 20);
  std::string buffer(chunk, '\0');
  Parser parser;
  csv_set_delim(parser.get(), static_cast<unsigned char>(delimiter));
  std::size_t lines = 1;  // the line the current chunk starts on
  for (bool first = true;; first = false) {
    const std::size_t got = file.read(buffer.data(), chunk);
    if (got == 0) break;
    std::string_view bytes(buffer.data(), got);
    if (first) bytes = withoutByteOrderMark(bytes);
    const std::size_t taken =
        csv_parse(parser.get(), bytes.data(), bytes.size(), onField, onRecordEnd, &sink);
    if (taken != bytes.size())
      throw Exception(
          "File " + quoted(file.path()) + " is no valid CSV near line " +
              std::to_string(lines + std::count(bytes.begin(), bytes.begin() + taken, '\n')) +
              ": " + csv_strerror(csv_error(parser.get())) + ".",
          InvalidData);
    if (!sink.failure.empty()) throw Exception(sink.failure, InvalidData);
    lines += std::count(bytes.begin(), bytes.end(), '\n');
  }
  if (csv_fini(parser.get(), onField, onRecordEnd, &sink) != 0)
    throw Exception("File " + quoted(file.path()) + " ends inside a quoted field.", InvalidData);
  if (!sink.failure.empty()) throw Exception(sink.failure, InvalidData);
}

}  // namespace Vexaro
