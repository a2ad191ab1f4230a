/*
 * Turns a file's bytes into a WString: the byte-order mark is cut off first, so it never becomes a
 * character of the text.
 */
#include "platform/pellum/FileText.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/InputFile.h"
#include "platform/pellum/Utf8.h"

namespace Vexaro::Util {

WString readFile(const WString& path) {
  const std::string bytes = readFileBytes(path);
  WString text;
  if (!decodeUtf8(withoutByteOrderMark(bytes), text))
    throw Exception("File " + quoted(path) + " is not valid UTF-8.", InvalidData);
  return text;
}

}  // namespace Vexaro::Util
