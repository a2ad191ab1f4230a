#pragma once
// Small text and file operations that the engine's drivers, stage runner
// and document builders share.

#include "dagkelvo/engine/EngineState.h"
#include "platform/pellum/InlineVariant.h"
#include "platform/pellum/WString.h"

#include <cstdint>
#include <string>

namespace web::json {
class value;
}

namespace DAG::Kelvo {

// Writes text as UTF-8 (no byte-order mark), replacing the file whole or
// not at all (see platform/os/FileReplacement.h). False when it cannot be
// written, the earlier file left as it was; an empty path writes nothing
// and is no failure.
bool writeTextFile(const Vexaro::WString& path, const Vexaro::WString& text);

// The UTC time of the injectable clock as "%Y-%m-%d-%H-%M-%S" followed by
// "-" and the six digits of the microseconds.
Vexaro::WString makeTimeStamp();

// The steady clock in nanoseconds.
std::int64_t steadyNanoseconds();

// Whole milliseconds from the steady-clock instant start until now.
std::int64_t millisecondsSince(std::int64_t start);

// userID, "+", then name and "+" when name is not empty, then the time stamp.
Vexaro::WString makeRunId(const Vexaro::WString& userID, const Vexaro::WString& name);

// The content of the file at value when value names an existing file-system
// entry (UnableToLocateReusableModel with reference when it cannot be
// read), else value itself, which is then model text.
Vexaro::WString resolveModelText(const Vexaro::WString& reference, const Vexaro::WString& value);

// "@Header=" name ":" value per header, in the map's order, joined with
// nothing between them.
Vexaro::WString customHeaderText(const EngineState::TextMap& customHeaders);

// The problem kinds of the engine's problem-type bits joined by " | "
// ("LP", "QP", "QCP", "CVX", "NLP", "NSP", "SIM_INDEPENDENT", "SIM_CORREL");
// "NA" when none of them is set.
Vexaro::WString problemTypeText(std::int32_t flags);

// The last component of a path split at "/" and "\": "." when the text ends
// in a separator, the whole text when it has none.
Vexaro::WString fileNamePart(const Vexaro::WString& text);

// A copy with the letters A to Z lower-cased; other characters unchanged.
Vexaro::WString toLowerText(const Vexaro::WString& text);

// A JSON string of the text.
web::json::value jsonText(const Vexaro::WString& text);

// UTF-8 bytes as wide text; bytes that are not UTF-8 are decoded one byte
// to one character.
Vexaro::WString wideText(const std::string& utf8);

// The string member "objectType" of a JSON object, else "unknown".
Vexaro::WString objectTypeText(const web::json::value& value);

// Removes the file or empty folder at path; a missing path is no error,
// other failures throw boost::filesystem::filesystem_error.
void removeFile(const Vexaro::WString& path);

// True when an input parameter's value lists hold no table: no columns, one
// column without cells, or an empty first cell.
bool hasNoValueTable(const Vexaro::InlineRows& lists);

// True when a problem's optimise status after loading is none of 2, 3, 4,
// 6, 10 and 12 (the statuses of a model whose kind is known).
bool isOtherLoadStatus(std::int32_t optimizeStatus);

}  // namespace DAG::Kelvo
