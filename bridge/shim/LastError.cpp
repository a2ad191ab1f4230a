/*
 * Keeps the last error in one fixed static buffer, so the pointer handed out stays the same while
 * its content changes with each set or clear. Every setter clears first, then appends piece by
 * piece.
 */
#include "bridge/shim/LastError.h"

#include "platform/pellum/Utf8.h"

#include <string>

namespace AmbrellInterface {
namespace {

constexpr std::size_t kLastErrorLimit = 2047;
wchar_t gpszError[kLastErrorLimit + 1] = {};
std::size_t gErrorLength = 0;

void appendToLastError(std::wstring_view text) {
  for (wchar_t c : text) {
    // Stops at the limit or at a NUL, so gErrorLength never exceeds 2047 and the terminator below
    // fits the last slot.
    if (gErrorLength == kLastErrorLimit || c == L'\0') break;
    gpszError[gErrorLength++] = c;
  }
  gpszError[gErrorLength] = L'\0';
}

}  // namespace

const wchar_t* lastErrorText() { return gpszError; }

void clearLastError() {
  gErrorLength = 0;
  gpszError[0] = L'\0';
}

void setLastError(std::wstring_view text) { setLastError3(text, {}, {}); }

void setLastError3(std::wstring_view s1, std::wstring_view s2, std::wstring_view s3) {
  clearLastError();
  appendToLastError(s1);
  appendToLastError(s2);
  appendToLastError(s3);
}

void setLastError(const std::exception& failure) {
  std::wstring message;
  if (!Vexaro::decodeUtf8(failure.what(), message))
    message = L"A failure with an unreadable message.";
  setLastError(message);
}

}  // namespace AmbrellInterface
