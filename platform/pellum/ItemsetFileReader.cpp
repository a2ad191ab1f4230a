/*
 * Reads a delimited text file of transactions into item-indicator form. parseCsvRecords drives
 * TransactionSink, which gathers the items of the current record and files them at endRecord; the
 * finished lists then go to itemIndicators.
 */
#include "platform/pellum/CsvRecords.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/InputFile.h"
#include "platform/pellum/ItemIndicators.h"
#include "platform/pellum/Reader.h"
#include "platform/pellum/Utf8.h"

namespace Vexaro::Reader {
namespace {

// One transaction per record; empty fields are no items.
class TransactionSink : public CsvSink {
 public:
  // Keeps a reference, so the path must outlive the sink.
  explicit TransactionSink(const WString& path) : path_(path) {}

  void field(std::string_view bytes) override {
    if (bytes.empty()) return;
    WString item;
    if (!decodeUtf8(bytes, item)) {
      // The current record is not in transactions yet: with 4 records finished, the message names
      // record 5.
      failure = "Record " + std::to_string(transactions.size() + 1) + " of file " + quoted(path_) +
                " is not valid UTF-8.";
      return;
    }
    current_.push_back(std::move(item));
  }

  // A moved-from vector has unspecified content, so it is cleared before the next record.
  void endRecord() override { transactions.push_back(std::move(current_)); current_.clear(); }

  Transactions transactions;

 private:
  const WString& path_;
  std::vector<WString> current_;
};

}  // namespace

DataFrame itemsetToBinary(const WString& path) { return itemsetToBinary(path, WString()); }

DataFrame itemsetToBinary(const WString& path, const WString& separator) {
  const char delimiter = fieldDelimiter(separator);
  InputFile file(path);
  TransactionSink sink(path);
  parseCsvRecords(file, sink, delimiter);
  // Counts records, not items: records made up of empty fields pass here.
  if (sink.transactions.empty())
    throw Exception("File " + quoted(path) + " holds no data.", InvalidData);
  return itemIndicators(sink.transactions);
}

}  // namespace Vexaro::Reader
