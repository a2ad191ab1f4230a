#include "platform/pellum/CsvRecords.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Vexaro {
namespace {

// What one look at the bytes found.
enum class Scan {
  Record,  // a whole record, its fields collected
  End,     // no record before the end of the file
  More,    // the bytes end inside a record: it needs the file's next bytes
};

// Splits the file into records while it reads it in chunks, each field
// handed to the sink where it lies in the chunk; only a quoted field with
// doubled quotes inside is copied, to undo them. A record that a chunk cuts
// is read again from its start once the next chunk is there.
class RecordSplitter {
 public:
  RecordSplitter(InputFile& file, CsvSink& sink, char delimiter)
      : file_(file), sink_(sink), delimiter_(delimiter) {}

  void run() {
    // Chunks of up to 1 MiB; a small file needs no more than its size. A
    // record longer than a chunk makes room for itself.
    buffer_.resize(std::clamp(file_.size(), std::size_t{1}, std::size_t{1} << 20));
    std::size_t filled = 0;
    std::size_t begin = 0;
    bool last = false;
    for (bool first = true;; first = false) {
      while (!last && filled < buffer_.size()) {
        const std::size_t got = file_.read(buffer_.data() + filled, buffer_.size() - filled);
        last = got == 0;
        filled += got;
      }
      if (first)
        begin = filled - withoutByteOrderMark(std::string_view(buffer_.data(), filled)).size();
      const char* at = buffer_.data() + begin;
      const char* const end = buffer_.data() + filled;
      for (;;) {
        const Scan scan = scanRecord(at, end, last);
        if (scan == Scan::End) return;
        if (scan == Scan::More) {
          begin = static_cast<std::size_t>(at - buffer_.data());
          break;
        }
        handOver();
      }
      std::memmove(buffer_.data(), buffer_.data() + begin, filled - begin);
      filled -= begin;
      begin = 0;
      if (filled == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    }
  }

 private:
  // A field: where it lies in the chunk, or (data null) in unquoted_.
  struct Field {
    const char* data;
    std::size_t begin;
    std::size_t size;
  };

  // Blanks around unquoted fields and after a closing quote are dropped,
  // unless the blank is the delimiter.
  bool isBlank(char c) const { return (c == ' ' || c == '\t') && c != delimiter_; }
  bool endsField(char c) const { return c == delimiter_ || c == '\r' || c == '\n'; }

  // Collects the fields of the record at at and moves at past it; with More,
  // at is left where the record begins, past the blank lines before it.
  // last: the file ends at end.
  Scan scanRecord(const char*& at, const char* end, bool last) {
    fields_.clear();
    unquoted_.clear();
    const char* p = at;
    while (p < end && (isBlank(*p) || *p == '\r' || *p == '\n')) lines_ += *p++ == '\n';
    at = p;
    if (p == end) return last ? Scan::End : Scan::More;
    std::size_t newlines = 0;
    for (;;) {
      while (p < end && isBlank(*p)) ++p;
      if (p == end) {
        if (!last) return Scan::More;
        fields_.push_back({p, 0, 0});  // the empty field after a last delimiter
        break;
      }
      if (*p == '"') {
        if (!scanQuoted(p, end, last, newlines)) return Scan::More;
      } else {
        const char* const start = p;
        while (p < end && !endsField(*p)) {
          if (*p == '"') fail(newlines, "a quote inside a field that does not begin with one");
          ++p;
        }
        if (p == end && !last) return Scan::More;
        const char* stop = p;
        while (stop > start && isBlank(stop[-1])) --stop;
        fields_.push_back({start, 0, static_cast<std::size_t>(stop - start)});
      }
      if (p == end) break;
      if (*p++ == delimiter_) continue;
      if (p[-1] == '\n') ++newlines;
      break;
    }
    at = p;
    lines_ += newlines;
    return Scan::Record;
  }

  // The quoted field at p (its opening quote), p moved past its closing
  // quote and the blanks after it; false when the bytes end first.
  bool scanQuoted(const char*& p, const char* end, bool last, std::size_t& newlines) {
    const char* const content = ++p;
    bool doubled = false;
    const char* closing = nullptr;
    while (!closing) {
      const char* quote = static_cast<const char*>(std::memchr(p, '"', end - p));
      if (!quote) {
        if (!last) return false;
        throw Exception("File " + quoted(file_.path()) + " ends inside a quoted field.",
                        InvalidData);
      }
      newlines += static_cast<std::size_t>(std::count(p, quote, '\n'));
      if (quote + 1 == end && !last) return false;
      if (quote + 1 < end && quote[1] == '"') {
        doubled = true;
        p = quote + 2;
      } else {
        closing = quote;
        p = quote + 1;
      }
    }
    while (p < end && isBlank(*p)) ++p;
    if (p == end && !last) return false;
    if (p < end && !endsField(*p)) fail(newlines, "text after the closing quote of a field");
    const std::size_t size = static_cast<std::size_t>(closing - content);
    if (!doubled) {
      fields_.push_back({content, 0, size});
      return true;
    }
    const std::size_t begin = unquoted_.size();
    for (const char* c = content; c < closing; ++c) {
      unquoted_ += *c;
      if (*c == '"') ++c;  // the second of a doubled quote
    }
    fields_.push_back({nullptr, begin, unquoted_.size() - begin});
    return true;
  }

  // newlines: the line breaks read in the record so far.
  [[noreturn]] void fail(std::size_t newlines, const char* reason) const {
    throw Exception("File " + quoted(file_.path()) + " is no valid CSV near line " +
                        std::to_string(lines_ + newlines + 1) + ": " + reason + ".",
                    InvalidData);
  }

  // Hands the collected record to the sink; throws the sink's failure.
  void handOver() {
    for (const Field& field : fields_) {
      sink_.field(field.data ? std::string_view(field.data, field.size)
                             : std::string_view(unquoted_).substr(field.begin, field.size));
      if (!sink_.failure.empty()) throw Exception(sink_.failure, InvalidData);
    }
    sink_.endRecord();
    if (!sink_.failure.empty()) throw Exception(sink_.failure, InvalidData);
  }

  InputFile& file_;
  CsvSink& sink_;
  const char delimiter_;
  std::vector<char> buffer_;
  std::vector<Field> fields_;  // of the record being read
  std::string unquoted_;       // its quoted fields with doubled quotes, undone
  std::size_t lines_ = 0;      // line breaks before the record being read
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
  RecordSplitter(file, sink, delimiter).run();
}

}  // namespace Vexaro
