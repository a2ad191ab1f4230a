#pragma once
// The one way the host reports a run that failed before or outside the
// engine's own document (a data file that cannot be read, a stopped
// workflow that wrote nothing, an exception leaving the engine): a status
// document on standard output, shaped as the engines' own, with the model
// file's stem as its id.

#include <optional>
#include <ostream>
#include <string>

namespace kelvo::host {

// The id of a document of the model file: its stem, as UTF-8 (a byte of
// the file's name that is no UTF-8 shown as U+FFFD).
std::string documentId(const std::string& modelPath);

// {"status":{"id":STEM,"code":CODE,"codeText":TEXT,"line":LINE,"success":false}}
// on one line ("line" only when known). The stem is that of modelPath.
std::string failureDocument(const std::string& modelPath, int code, const std::string& text,
                            std::optional<int> line = std::nullopt);

// The document of the exception being handled (call inside a catch block):
// code -1 (an engine, data-library or standard exception) and its message.
std::string currentExceptionDocument(const std::string& modelPath);

// Prints failureDocument's text of the exception being handled on out.
void printCurrentException(const std::string& modelPath, std::ostream& out);

}  // namespace kelvo::host
