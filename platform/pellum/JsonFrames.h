#pragma once
// The JSON forms of a frame that Reader::jsonFile reads (see Reader.h), over
// cpprestsdk values. Every fault throws Vexaro::Exception naming the file.

#include "platform/pellum/DataFrame.h"

#include <cpprest/json.h>

namespace Vexaro {

// A JSON string's text, or any other value's JSON text.
WString jsonText(const web::json::value& value, const WString& path);

// A table document, or a bare array of column arrays.
DataFrame frameFromTableDocument(const web::json::value& document, const WString& path);

// An array of records.
DataFrame frameFromRecords(const web::json::array& records, const WString& path);

// The failure for a document of the wrong shape.
[[noreturn]] void throwBadShape(const WString& path, const std::string& what);

}  // namespace Vexaro
