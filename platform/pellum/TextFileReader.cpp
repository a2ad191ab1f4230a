#include "platform/pellum/CsvRecords.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/FieldColumn.h"
#include "platform/pellum/FileBytes.h"
#include "platform/pellum/NameGeneration.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/UnsupportedSource.h"
#include "platform/pellum/Utf8.h"

#include <vector>

namespace Vexaro::Reader {
namespace {

// Collects a rectangular table: the first record fixes the width, every
// later one must match it.
class TableSink : public CsvSink {
 public:
  TableSink(const WString& path, bool header) : path_(path), headerPending_(header) {}

  void field(std::string_view bytes) override {
    if (records_ == 0) {
      if (headerPending_) {
        header_.emplace_back(bytes);
      } else {
        columns_.emplace_back().add(bytes);
      }
      ++position_;
      return;
    }
    if (position_ >= columns_.size()) {
      failure = mismatch();
      return;
    }
    columns_[position_++].add(bytes);
  }

  void endRecord() override {
    if (records_ == 0) {
      if (headerPending_) columns_.resize(header_.size());
    } else if (position_ != columns_.size()) {
      failure = mismatch();
      return;
    }
    ++records_;
    position_ = 0;
  }

  DataFrame frame(bool textOnly) const {
    if (records_ == 0) throw Exception("File " + quoted(path_) + " holds no data.", InvalidData);
    DataFrame frame;
    const StringVector generated = Util::generateNames(L"Col", 1, static_cast<int>(columns_.size()) + 1);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      WString name = generated.items()[c];
      if (!header_.empty() && !decodeUtf8(header_[c], name))
        throw Exception("The header of file " + quoted(path_) + " is not valid UTF-8.", InvalidData);
      frame.append(columns_[c].toColumn(name, textOnly, path_));
    }
    return frame;
  }

 private:
  std::string mismatch() const {
    const std::size_t line = records_ + 1;
    return "Record " + std::to_string(line) + " of file " + quoted(path_) + " does not have " +
           std::to_string(columns_.size()) + " fields like the first.";
  }

  const WString& path_;
  bool headerPending_;
  std::vector<std::string> header_;
  std::vector<FieldColumn> columns_;
  std::size_t records_ = 0;   // records ended so far, the header included
  std::size_t position_ = 0;  // field position within the current record
};

DataFrame readTable(const WString& path, bool header, bool textOnly) {
  const std::string bytes = readFileBytes(path);
  TableSink sink(path, header);
  parseCsvRecords(withoutByteOrderMark(bytes), path, sink);
  return sink.frame(textOnly);
}

}  // namespace

DataFrame textFileQuery(const WString& path, bool header, const WString& options, const WString& selection,
                        const WString&) {
  if (!options.empty()) refuseUnsupported("Options for text files");
  if (!selection.empty()) refuseUnsupported("Selections on text files");
  return readTable(path, header, false);
}

DataFrame corpusFile(const WString& path, bool header) { return readTable(path, header, true); }

}  // namespace Vexaro::Reader
