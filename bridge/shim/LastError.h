#pragma once
// The shim's process-wide last-error text: at most 2047 characters, longer
// texts cut.

#include <exception>
#include <string_view>

namespace AmbrellInterface {

const wchar_t* lastErrorText();
void clearLastError();
void setLastError(std::wstring_view text);
// The concatenation of three texts, each cut where the limit is reached.
void setLastError3(std::wstring_view s1, std::wstring_view s2, std::wstring_view s3);
// An exception's message (UTF-8) as the last error.
void setLastError(const std::exception& failure);

// Runs body; an exception becomes the last error and the result -1.
template <typename Body>
int guardedCall(Body body) {
  try {
    return body();
  } catch (const std::exception& failure) {
    setLastError(failure);
  } catch (...) {
    setLastError(L"Unknown failure.");
  }
  return -1;
}

}  // namespace AmbrellInterface
