#pragma once
// The JSON forms of a frame that Reader::jsonFile reads (see Reader.h) and
// that frames write, over cpprestsdk values. Every fault throws Vexaro::Exception naming the file.

#include "platform/pellum/DataFrame.h"

#include <cpprest/json.h>

namespace Vexaro {

// A JSON string's text, or any other value's JSON text.
WString jsonText(const web::json::value& value, const WString& path);

// A table document, or a bare array of column arrays.
DataFrame frameFromTableDocument(const web::json::value& document, const WString& path);

// An array of records.
DataFrame frameFromRecords(const web::json::array& records, const WString& path);

// The table document of a frame: "objectType" "dataFrame", its name,
// "order" "col", "colTypes", "colNames" and "data" (one array per column);
// with asTexts every cell is written as its text and every type as
// "string". Empty cells and numbers that are not finite are null.
web::json::value frameTableDocument(const DataFrame& frame, bool asTexts);
// The rows as arrays of cells, headed by the column names when withHeader is set.
web::json::value frameRowsDocument(const DataFrame& frame, bool withHeader);
// A document as compact JSON text.
WString serializedJson(const web::json::value& document);
// The failure for a document of the wrong shape.
[[noreturn]] void throwBadShape(const WString& path, const std::string& what);

}  // namespace Vexaro
