/*
 * Reads delimited text files into frames. The parser feeds a TableSink field by field; the first
 * record settles the number of columns, and each field is added to its column. Columns that then
 * need their texts again are filled in a second pass over the rewound file, while the others keep
 * their first result. Only after that does the sink give up its columns as a frame.
 */
#include "platform/pellum/CsvRecords.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/FieldColumn.h"
#include "platform/pellum/FileText.h"
#include "platform/pellum/InputFile.h"
#include "platform/pellum/NameGeneration.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/UnsupportedSource.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>
#include <vector>

namespace Vexaro::Reader {
namespace {

// Collects a rectangular table: the first record fixes the width, every
// later one must match it. A second pass takes only the columns that need
// their texts again.
class TableSink : public CsvSink {
 public:
  TableSink(const InputFile& file, bool header, bool textOnly)
      : path_(file.path()), fileSize_(file.size()), header_(header), textOnly_(textOnly) {}

  void field(std::string_view bytes) override {
    // Without a header the first record creates the columns while its fields arrive, so each field
    // is data as well.
    if (records_ == 0 && pass_ == 1) {
      if (header_) {
        headerFields_.emplace_back(bytes);
      } else {
        columns_.emplace_back(textOnly_);
        taking_.push_back(true);
        add(bytes);
      }
      ++position_;
      return;
    }
    // Checked before any column is touched, because position_ is the index into the per-column
    // lists.
    if (position_ >= columns_.size()) {
      failure = mismatch();
      return;
    }
    // A second pass meets the header again: its fields are counted against the width but not
    // stored as data.
    if (!(records_ == 0 && header_)) add(bytes);
    ++position_;
  }

  void endRecord() override {
    // The width is known only once the header has ended, so its columns are made here.
    if (records_ == 0 && pass_ == 1 && header_) {
      columns_.assign(headerFields_.size(), FieldColumn(textOnly_));
      taking_.assign(headerFields_.size(), true);
    } else if (position_ != columns_.size()) {
      failure = mismatch();
      return;
    }
    ++records_;
    position_ = 0;
    // Happens once, in the first pass; a file with fewer records reserves nothing.
    if (records_ == sampleRecords && pass_ == 1) reserveForFile();
  }

  // Prepares a second pass over the file for the columns that need it;
  // false when none does.
  bool restartForTexts() {
    bool any = false;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      // Columns not taken are skipped in the second pass and keep the values they have.
      taking_[c] = columns_[c].needsTexts();
      if (taking_[c]) columns_[c].restartAsText();
      any = any || taking_[c];
    }
    if (!any) return false;
    firstPassRecords_ = records_;
    // The counters start over so that the header and the record numbers in messages are recognised
    // as in the first pass.
    records_ = position_ = 0;
    pass_ = 2;
    return true;
  }

  // Moves the columns out, so the sink is spent afterwards.
  DataFrame frame() && {
    // A different record count would leave the refilled columns longer or shorter than the ones
    // kept from the first pass.
    if (pass_ == 2 && records_ != firstPassRecords_)
      throw Exception("File " + quoted(path_) + " changed while it was read.", InvalidData);
    if (columns_.empty()) throw Exception("File " + quoted(path_) + " holds no data.", InvalidData);
    DataFrame frame;
    const StringVector generated =
        Util::generateNames(L"Col", 1, static_cast<int>(columns_.size()) + 1);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      WString name = generated.items()[c];
      // Decoding overwrites the generated name, which therefore survives only without a header; an
      // empty header field gives an empty name.
      if (header_ && !decodeUtf8(headerFields_[c], name))
        throw Exception("The header of file " + quoted(path_) + " is not valid UTF-8.",
                        InvalidData);
      frame.append(std::move(columns_[c]).toColumn(name));
    }
    return frame;
  }

 private:
  // The first records tell how many the file holds and how long each
  // column's fields are: room for them is made at once.
  static constexpr std::size_t sampleRecords = 4096;

  void reserveForFile() {
    std::size_t recordBytes = columns_.size();  // the separators
    for (std::size_t bytes : sampleBytes_) recordBytes += bytes;
    // A sampled total of 122880 bytes averages 30 per record, so a file of 3000000 bytes is taken
    // for 100000 rows, and a tenth more makes 110000. The maximum avoids dividing by zero when
    // records average less than a byte.
    const std::size_t rows =
        fileSize_ / std::max<std::size_t>(1, recordBytes / sampleRecords) * 11 / 10;
    // Scales the sampled bytes to the estimated rows: 110000 rows are 26 whole samples, plus one
    // to round up, so 27 times the sample.
    for (std::size_t c = 0; c < columns_.size(); ++c)
      columns_[c].reserve(rows, sampleBytes_[c] * (rows / sampleRecords + 1));
  }

  void add(std::string_view bytes) {
    if (pass_ == 1 && records_ < sampleRecords) {
      // Follows columns_ while a first record without a header is still adding to it; later calls
      // change nothing.
      sampleBytes_.resize(columns_.size());
      sampleBytes_[position_] += bytes.size();
    }
    if (taking_[position_] && !columns_[position_].add(bytes))
      failure = "Record " + std::to_string(records_ + 1) + ", field " +
                std::to_string(position_ + 1) + " of file " + quoted(path_) +
                " is not valid UTF-8.";
  }

  std::string mismatch() const {
    return "Record " + std::to_string(records_ + 1) + " of file " + quoted(path_) +
           " does not have " + std::to_string(columns_.size()) + " fields like the first.";
  }

  // Held by reference, so the input file must outlive the sink.
  const WString& path_;
  std::size_t fileSize_;
  bool header_;
  bool textOnly_;
  int pass_ = 1;
  std::vector<std::string> headerFields_;
  std::vector<FieldColumn> columns_;
  std::vector<bool> taking_;           // the columns this pass fills
  std::vector<std::size_t> sampleBytes_;  // field bytes per column in the first records
  std::size_t records_ = 0;            // records ended in this pass, the header included
  std::size_t firstPassRecords_ = 0;
  std::size_t position_ = 0;           // field position within the current record
};

DataFrame readTable(const WString& path, bool header, bool textOnly, char delimiter = ',') {
  InputFile file(path);
  TableSink sink(file, header, textOnly);
  parseCsvRecords(file, sink, delimiter);
  // The sink must be reset before the file is parsed again, and the file rewound, since both
  // passes have to see the same records.
  if (sink.restartForTexts()) {
    file.rewind();
    parseCsvRecords(file, sink, delimiter);
  }
  return std::move(sink).frame();
}

}  // namespace

// Nonempty options or selections throw before the file is opened; the last argument is not read.
DataFrame textFileQuery(const WString& path, bool header, const WString& options,
                        const WString& selection, const WString&) {
  if (!options.empty()) refuseUnsupported("Options for text files");
  if (!selection.empty()) refuseUnsupported("Selections on text files");
  return readTable(path, header, false);
}

// Unlike textFile, this sets textOnly for every column.
DataFrame corpusFile(const WString& path, bool header) { return readTable(path, header, true); }
DataFrame corpusFile(const WString& path) { return corpusFile(path, true); }

DataFrame textFile(const WString& path) { return textFile(path, true); }
DataFrame textFile(const WString& path, bool header) { return readTable(path, header, false); }
DataFrame textFile(const WString& path, bool header, const WString& separator) {
  return readTable(path, header, false, fieldDelimiter(separator));
}

WString textToString(const WString& path) { return Util::readFile(path); }

}  // namespace Vexaro::Reader
