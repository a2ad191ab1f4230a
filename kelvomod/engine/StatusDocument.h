#pragma once
// The "status" member that every result document of the engine starts
// with, the run id and timestamp it carries, and the conversions of texts
// at the document boundary. Documents keep their members in insertion
// order and are written compactly.

#include "kelvomod/engine/ModelDescription.h"
#include "kelvomod/engine/ModelerEnums.h"

#include <cpprest/json.h>

#include <chrono>
#include <string>

namespace Vexaro::Kelvo {

// The time in UTC as 2024-03-05-14-07-09-004512 (microseconds last).
std::wstring makeTimestamp(std::chrono::system_clock::time_point time);
std::wstring makeTimestamp();

// The user id, "+", the modeler's name and "+" when it has one, then the
// timestamp.
std::wstring makeRunId(const ModelDescription& engine);

// {"status": {"id", "code", "codeText", "modelType", "success"}}, the
// status followed by "warnings", the texts of the engine's warnings, when
// there are any, and "results": null added when solving with response
// format 2. The id is the
// resource id when there is one. Diagnosing reports 100, "Model Diagnosis
// Complete.".
web::json::value makeStatusDocument(const ModelDescription& engine, RunMode mode);

// The document of a model that could not be read: the resource id when there
// is one (as for a model that was read), else the run id; the given code and
// message, "success" false, and the warnings as above.
web::json::value makeReadFailureDocument(const ModelDescription& engine, StatusCodeType code,
                                         const std::wstring& message);

// A JSON object that keeps its members in insertion order. The process-wide
// order switch is set too, as callers of the library may rely on it.
web::json::value orderedJsonObject();

// The document written compactly, as wide text.
std::wstring serializeDocument(const web::json::value& document);
// A wide text as a JSON string (UTF-8 inside the library).
web::json::value jsonString(const std::wstring& text);

}  // namespace Vexaro::Kelvo
