#pragma once

#include <string>
#include <utility>

namespace Corvane {

// A read-only wide text handed to the engine (parameter and element names).
class CConstString {
 public:
  CConstString(const wchar_t* text) : text_(text ? text : L"") {}
  CConstString(std::wstring text) : text_(std::move(text)) {}

  const std::wstring& str() const { return text_; }

 private:
  std::wstring text_;
};

}  // namespace Corvane
