#pragma once
// Frames from the JSON documents that workflow stages leave for each other:
// the matrix layout ("data" as an array of columns or rows), the columns
// layout ("columns" as an array of column objects) and a vector of frames.
// Missing members, members of the wrong JSON type and cells outside an
// inner array throw web::json::json_exception; a wrong object type, a bad
// integer cell or text that is not UTF-8 throws Vexaro::ConversionFailure;
// lists of the wrong length throw Vexaro::NumColumnsMismatch.

#include <cpprest/json.h>

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameVector.h"

namespace Vexaro::Kelvo {

// The member "objectType" as text; "unknown" when it is missing or no text.
WString jsonObjectType(const web::json::value& value);

// The matrix layout; on any failure the columns layout is tried, and its
// result or failure is the outcome.
DataFrame frameFromJson(const web::json::value& value);

DataFrame dataFrameFromJson(const web::json::value& value);
DataFrame dataFrameFromColumnsJson(const web::json::value& value);
DataFrameVector dataFrameVectorFromJson(const web::json::value& value);

}  // namespace Vexaro::Kelvo
