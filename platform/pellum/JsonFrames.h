#pragma once
// The JSON forms of a frame that Reader::jsonFile reads (see Reader.h) and
// that frames write, over cpprestsdk values. Every fault throws Vexaro::Exception naming the file.

#include "platform/pellum/CellColumn.h"
#include "platform/pellum/DataFrame.h"

#include <cpprest/json.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace Vexaro {

// A JSON string's text, or any other value's JSON text.
WString jsonText(const web::json::value& value, const WString& path);

// A table document, or a bare array of column arrays.
DataFrame frameFromTableDocument(const web::json::value& document, const WString& path);

// An array of records.
DataFrame frameFromRecords(const web::json::array& records, const WString& path);

// The frame of records given one by one, for records read piece by piece:
// the first record's members are the columns, in its order, and every
// other record must have the same members.
class RecordFrameBuilder {
 public:
  explicit RecordFrameBuilder(WString path) : path_(std::move(path)) {}
  void add(const web::json::value& record);
  // The frame of the records added (none give an empty frame); the
  // builder is left empty.
  DataFrame take();

 private:
  WString path_;
  std::vector<std::string> keys_;
  std::unordered_map<std::string, std::size_t> columnOf_;
  std::vector<CellColumn> columns_;
  std::vector<std::size_t> filledBy_;  // the last record (counted from 1) with a cell there
  std::size_t records_ = 0;
};

// The table document of a frame: "objectType" "dataFrame", its name,
// "order" "col", "colTypes", "colNames", "indexCols" when the frame has
// index columns, and "data" (one array per column);
// with asTexts every cell is written as its text and every type as
// "string". Empty cells and numbers that are not finite are null.
web::json::value frameTableDocument(const DataFrame& frame, bool asTexts);
// The rows as arrays of cells, headed by the column names when withHeader is set.
web::json::value frameRowsDocument(const DataFrame& frame, bool withHeader);
// The frame of a document that a frame or a frame list wrote: as
// frameFromTableDocument, but a table document without columns (an empty
// "data" array) gives an empty frame.
DataFrame frameFromWrittenDocument(const web::json::value& document, const WString& path);
// A document as compact JSON text.
WString serializedJson(const web::json::value& document);
// The failure for a document of the wrong shape.
[[noreturn]] void throwBadShape(const WString& path, const std::string& what);

}  // namespace Vexaro
