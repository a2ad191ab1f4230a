#pragma once
// Splitting CSV text into records and fields: comma-separated (or by
// another one-character delimiter), double-quoted fields (quotes doubled
// inside; delimiters and line breaks inside are text), blanks (spaces and
// tabs) around unquoted fields and after a closing quote dropped, records
// ended by LF, CR or CRLF, blank lines skipped. A quote inside an unquoted
// field, text after a closing quote and an unclosed quoted field are
// errors.

#include "platform/pellum/InputFile.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Vexaro {

// Receives the fields of each record, then the record's end. A sink that
// finds fault records a message in failure; the parse then stops and throws
// it.
class CsvSink {
 public:
  virtual ~CsvSink() = default;
  virtual void field(std::string_view bytes) = 0;
  virtual void endRecord() = 0;
  std::string failure;
};

// Feeds the records of the file, from where it stands (a leading byte-order
// mark dropped), to sink, fields separated by delimiter. Throws
// Vexaro::Exception naming the file for a malformed text or with the sink's
// failure.
void parseCsvRecords(InputFile& file, CsvSink& sink, char delimiter = ',');

// The delimiter a separator text names: "," when empty, else its one ASCII
// character (not a quote or line break); anything else throws.
char fieldDelimiter(const WString& separator);

}  // namespace Vexaro
