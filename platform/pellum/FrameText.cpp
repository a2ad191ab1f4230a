/*
 * Renders frames as CSV bytes or a JSON document and writes finished bytes to a file, turning a
 * failed write into an exception.
 */
#include "platform/pellum/FrameText.h"

#include "platform/os/ConfinedFile.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/JsonFrames.h"
#include "platform/pellum/Utf8.h"

namespace Vexaro {
namespace {

// A CSV field, quoted when it holds a separator, quote or line break.
std::string csvField(const std::string& text) {
  // Text without special characters goes out unchanged; otherwise it is wrapped in quotes and
  // inner quotes are doubled, so a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quotedText = "\"";
  for (char c : text) quotedText += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quotedText + "\"";
}

}  // namespace

std::string frameCsv(const DataFrame& frame, bool withHeader) {
  std::string bytes;
  // With withHeader false the loop ends before its first column. A frame without rows still gives
  // the header line.
  for (std::size_t col = 0; withHeader && col < frame.getNumCols(); ++col) {
    if (col) bytes += ',';
    bytes += csvField(toUtf8(frame.getColName(col)));
  }
  if (withHeader) bytes += "\n";
  for (std::size_t row = 0; row < frame.getNumRows(); ++row) {
    for (std::size_t col = 0; col < frame.getNumCols(); ++col) {
      if (col) bytes += ',';
      bytes += csvField(toUtf8(frame(row, col).toString()));
    }
    bytes += "\n";
  }
  return bytes;
}

web::json::value frameDocument(const DataFrame& frame, bool asDataFrame, bool withHeader) {
  // withHeader matters only for the rows form; the table document ignores it.
  return asDataFrame ? frameTableDocument(frame, false) : frameRowsDocument(frame, withHeader);
}

void writeFileBytes(const WString& path, std::string_view bytes) {
  // A result of 0 means success; any other value is the error code put into words.
  if (const int error = platform::os::writeFileContent(pathBytes(path), bytes))
    throw Exception("The file " + quoted(path) +
                        " cannot be written: " + platform::os::openFailureText(error) + ".",
                    FileAccess);
}

}  // namespace Vexaro
