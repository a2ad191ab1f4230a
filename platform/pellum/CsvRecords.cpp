#include "platform/pellum/CsvRecords.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>
#include <csv.h>

namespace Vexaro {
namespace {

// Fields are passed on while the sink has found no fault.
void onField(void* bytes, std::size_t length, void* data) {
  auto* sink = static_cast<CsvSink*>(data);
  if (sink->failure.empty()) sink->field(std::string_view(static_cast<const char*>(bytes), bytes ? length : 0));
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

std::size_t lineAt(std::string_view bytes, std::size_t offset) {
  return 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + std::min(offset, bytes.size()), '\n'));
}

}  // namespace

void parseCsvRecords(std::string_view bytes, const WString& path, CsvSink& sink) {
  constexpr std::size_t chunk = std::size_t{1} << 20;
  Parser parser;
  for (std::size_t offset = 0; offset < bytes.size(); offset += chunk) {
    const std::size_t length = std::min(chunk, bytes.size() - offset);
    const std::size_t taken = csv_parse(parser.get(), bytes.data() + offset, length, onField, onRecordEnd, &sink);
    if (taken != length)
      throw Exception("File " + quoted(path) + " is no valid CSV near line " +
                          std::to_string(lineAt(bytes, offset + taken)) + ": " +
                          csv_strerror(csv_error(parser.get())) + ".",
                      InvalidData);
    if (!sink.failure.empty()) throw Exception(sink.failure, InvalidData);
  }
  if (csv_fini(parser.get(), onField, onRecordEnd, &sink) != 0)
    throw Exception("File " + quoted(path) + " ends inside a quoted field.", InvalidData);
  if (!sink.failure.empty()) throw Exception(sink.failure, InvalidData);
}

}  // namespace Vexaro
