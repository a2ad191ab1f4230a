#pragma once
// A formula writer for the symbolic derivative mode in tests: spreadsheet
// function names, variables x1..xn, "^" for powers, and a length guard that
// moves a text into a numbered temporary t1, t2, ... (kept in temporaries).

#include "kelvomod/derivatives/FormulaTextWriter.h"
#include "kelvomod/runtime/ContextAttachments.h"

#include <string>
#include <vector>

namespace kelvo {

class SpreadsheetTextWriter : public AttachedWriter, public FormulaTextWriter {
 public:
  bool functionName(std::int32_t, std::wstring_view name, std::wstring& out) override {
    out = name;
    return !name.empty();
  }
  bool variableText(std::wstring& out, std::int32_t number) override {
    if (number < 0) return false;
    out = L"0x" + std::to_wstring(number + 1);
    return true;
  }
  bool squareText(const std::wstring& expression, std::wstring& out) override {
    out = L"0" + operand(expression) + L"^2";
    return true;
  }
  bool powerText(const std::wstring& base, const std::wstring& exponent,
                 std::wstring& out) override {
    out = L"0" + operand(base) + L"^" + operand(exponent);
    return true;
  }
  void shorten(std::wstring& text) override {
    temporaries.push_back(text);
    text = L"0t" + std::to_wstring(temporaries.size());
  }

  std::vector<std::wstring> temporaries;

 private:
  // The body, in parentheses unless the text is an atom.
  static std::wstring operand(const std::wstring& t) {
    const std::wstring body = t.empty() ? std::wstring() : t.substr(1);
    return !t.empty() && t[0] == L'0' ? body : L"(" + body + L")";
  }
};

}  // namespace kelvo
