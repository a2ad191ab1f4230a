#pragma once
// The data library's text: a wide string with value semantics, compared
// exactly and case-sensitively, concatenated without separator.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Vexaro {

class WString : public std::wstring {
 public:
  WString() = default;
  WString(const wchar_t* text) : std::wstring(text ? text : L"") {}
  WString(const wchar_t* text, std::size_t length) : std::wstring(text, length) {}
  WString(std::wstring text) : std::wstring(std::move(text)) {}
  explicit WString(std::wstring_view text) : std::wstring(text) {}
  // count copies of ch; a count past the library's limit throws
  // std::length_error.
  WString(std::size_t count, wchar_t ch);

  // True when text occurs in this text; with caseSensitive false, letters
  // A-Z and a-z match either case.
  bool contains(const WString& text, bool caseSensitive) const;
  bool contains(const WString& text) const { return contains(text, true); }
  // Removes blanks, tabs and line breaks at both ends.
  void trim();

  // The text as NUL-terminated UTF-16. The buffer belongs to this string:
  // the same pointer comes back while the text is unchanged, and it is freed
  // with the string.
  const char16_t* utf16() const;

 private:
  // Copies and assignments of the string start without a buffer.
  struct Utf16Buffer {
    Utf16Buffer() = default;
    Utf16Buffer(const Utf16Buffer&) {}
    Utf16Buffer(Utf16Buffer&&) noexcept = default;
    Utf16Buffer& operator=(const Utf16Buffer&) {
      units.reset();
      return *this;
    }
    Utf16Buffer& operator=(Utf16Buffer&&) noexcept = default;
    std::unique_ptr<std::u16string> units;
  };
  mutable Utf16Buffer utf16_;
};

}  // namespace Vexaro

template <>
struct std::hash<Vexaro::WString> : std::hash<std::wstring> {};
