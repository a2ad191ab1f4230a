/*
 * Writes tables and table lists as JSON text through JsonTextWriter, and makes trees by parsing
 * that same text, so both forms follow one set of rules. FrameForm adapts a table to the shared
 * table writers and leads their cell calls back to writeDataFrameCell. An empty table or list is
 * written as null before those writers are reached.
 */
#include "dagkelvo/results/DataFrameDocuments.h"

#include "dagkelvo/results/JsonTextWriter.h"
#include "dagkelvo/results/TableDocumentWriting.h"
#include "platform/pellum/TypeTrait.h"
#include "platform/pellum/Utf8.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace DAG::Kelvo {

namespace {

using web::json::value;

// A data-library table as a table form of the writers.
struct FrameForm {
  // Held by reference, so a form must not outlive its table; the functions below build it as a
  // temporary for a single call.
  const Vexaro::DataFrame& frame;
  const Vexaro::WString& name() const { return frame.getName(); }
  std::size_t rows() const { return frame.getNumRows(); }
  std::size_t cols() const { return frame.getNumCols(); }
  const Vexaro::WString& colName(std::size_t j) const { return frame.getColName(j); }
  const Vexaro::WString& typeName(std::size_t j) const { return frame.getTypeName(j); }
  Vexaro::StringVector indexCols() const { return frame.getIndexedColNames(); }
  void writeCell(JsonTextWriter& writer, std::size_t i, std::size_t j) const {
    writeDataFrameCell(writer, frame, i, j);
  }
};

}  // namespace

value parsedJson(const std::string& text) {
  // This cpprest setting is global and stays on after the call. Without it the parsed objects
  // would sort their members by name and lose the text's order.
  web::json::keep_object_element_order(true);
  return value::parse(text);
}

void writeDataFrameCell(JsonTextWriter& writer, const Vexaro::DataFrame& frame, std::size_t row,
                        std::size_t col) {
  const Vexaro::DataFrameElement element = frame(row, col);
  // The cell's own type is tested before the column's type chooses a conversion, so an empty cell
  // in an integer column becomes null and is never passed to toInt.
  if (element.getTypeCode() == Vexaro::EmptyType) return writer.null();
  switch (frame.getTypeCode(col)) {
    case Vexaro::IntegerType:
      return writer.integer(element.toInt());
    case Vexaro::NumberType:
      return writeNumberCell(writer, element.toDouble());
    default:
      return writeTextCell(writer, element.toString());
  }
}

void writeDataFrame(JsonTextWriter& writer, const Vexaro::DataFrame& frame, bool rowNames) {
  if (frame.empty()) return writer.null();
  // A null pointer in place of the row names is what makes the writer leave that member out.
  writeTableDocument(writer, FrameForm{frame}, rowNames ? &frame.getRowNames() : nullptr);
}

void writeCompactFrame(JsonTextWriter& writer, const Vexaro::DataFrame& frame) {
  if (frame.empty()) return writer.null();
  writeCompactTable(writer, FrameForm{frame});
}

void writeDataFrameVector(JsonTextWriter& writer, const Vexaro::DataFrameVector& frames,
                          bool rowNames) {
  if (frames.empty()) return writer.null();
  // A key met again names the later table in the earlier key's place.
  std::vector<std::pair<std::string, const Vexaro::DataFrame*>> members;
  // Maps each key to its index in members, so a repeated key is found without a scan and the
  // output keeps first-met order.
  std::unordered_map<std::string, std::size_t> positions;
  std::map<Vexaro::WString, std::size_t> occurrences;
  for (const Vexaro::DataFrame& frame : frames) {
    // Counting goes by the plain table name, while clashes are judged on the finished key. Tables
    // named "A", "A - 2", "A" give the keys "A", "A - 2", "A - 2": the third table takes the
    // second one's place and two members are written.
    const std::size_t count = ++occurrences[frame.getName()];
    Vexaro::WString key = frame.getName();
    if (count > 1) key = Vexaro::WString(key + L" - " + std::to_wstring(count));
    const auto [position, added] = positions.try_emplace(Vexaro::toUtf8(key), members.size());
    if (added)
      members.emplace_back(position->first, &frame);
    else
      members[position->second].second = &frame;
  }
  writer.beginObject();
  writer.name("objectType");
  writer.text("dataFrameVector");
  writer.name("name");
  writer.text(frames.getName());
  writer.name("data");
  writer.beginObject();
  for (const auto& [key, frame] : members) {
    writer.name(key);
    writeDataFrame(writer, *frame, rowNames);
  }
  writer.endObject();
  writer.endObject();
}

value dataFrameCellToJson(const Vexaro::DataFrame& frame, std::size_t row, std::size_t col) {
  std::string text;
  JsonTextWriter writer(text);
  writeDataFrameCell(writer, frame, row, col);
  return parsedJson(text);
}

value dataFrameToJson(const Vexaro::DataFrame& frame) {
  std::string text;
  JsonTextWriter writer(text);
  writeDataFrame(writer, frame, true);
  return parsedJson(text);
}

value dataFrameVectorToJson(const Vexaro::DataFrameVector& frames) {
  std::string text;
  JsonTextWriter writer(text);
  writeDataFrameVector(writer, frames, true);
  return parsedJson(text);
}

}  // namespace DAG::Kelvo
