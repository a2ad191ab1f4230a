/*
 * Builds a frame from JSON records, one cell column per member. RecordFrameBuilder takes the
 * columns from the first record, checks the later ones against them, and hands the frame over in
 * take. frameFromRecords runs a whole array through it.
 */
#include "platform/pellum/CellColumn.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/JsonFrames.h"
#include "platform/pellum/Utf8.h"

namespace Vexaro {
namespace {

void addCell(CellColumn& column, const web::json::value& cell, const WString& path,
             std::size_t record) {
  if (cell.is_null()) {
    column.addEmpty();
  } else if (cell.is_number()) {
    // Whole numbers within 32 bits stay integers; 1.5 or 3000000000 goes in as a double.
    if (cell.as_number().is_int32()) {
      column.addInteger(cell.as_number().to_int32());
    } else {
      column.addNumber(cell.as_double());
    }
  } else if (cell.is_string() || cell.is_boolean()) {
    column.addText(jsonText(cell, path));
  } else {
    // record counts from 0 here, the message from 1.
    throwBadShape(path,
                  "record " + std::to_string(record + 1) + " holds an object or array as a value");
  }
}

}  // namespace

void RecordFrameBuilder::add(const web::json::value& record) {
  const auto mismatch = [&] {
    throwBadShape(path_, "record " + std::to_string(records_ + 1) +
                             " does not have the members of the first");
  };
  if (!record.is_object()) mismatch();
  const web::json::object& members = record.as_object();
  if (records_ == 0) {
    for (const auto& [key, cell] : members) {
      // emplace refuses a name it already holds, so a member given twice in the first record fails
      // here.
      if (!columnOf_.emplace(key, keys_.size()).second) mismatch();
      keys_.push_back(key);
    }
    columns_.resize(keys_.size());
    filledBy_.resize(keys_.size());
  }
  // Equal counts, known names and no repeats together mean that each column gets exactly one cell.
  // With columns a and b, a second record holding a twice passes the count, but its second a finds
  // filledBy_ already at 2 and fails.
  if (members.size() != keys_.size()) mismatch();
  for (const auto& [key, cell] : members) {
    const auto found = columnOf_.find(key);
    if (found == columnOf_.end() || filledBy_[found->second] == records_ + 1) mismatch();
    filledBy_[found->second] = records_ + 1;
    addCell(columns_[found->second], cell, path_, records_);
  }
  // Counted up last, since the marks and messages above use records_ + 1 for the current record.
  ++records_;
}

DataFrame RecordFrameBuilder::take() {
  DataFrame frame;
  for (std::size_t c = 0; c < keys_.size(); ++c) {
    WString name;
    if (!decodeUtf8(keys_[c], name))
      throw Exception("File " + quoted(path_) + " holds a member name that is not valid UTF-8.",
                      InvalidData);
    frame.append(columns_[c].toColumn(name));
    columns_[c] = CellColumn();  // each column's cells go once it is built
  }
  // With records_ back at 0, the next record added defines new columns.
  keys_.clear();
  columnOf_.clear();
  columns_.clear();
  filledBy_.clear();
  records_ = 0;
  return frame;
}

DataFrame frameFromRecords(const web::json::array& records, const WString& path) {
  RecordFrameBuilder builder(path);
  for (const web::json::value& record : records) builder.add(record);
  return builder.take();
}

}  // namespace Vexaro
