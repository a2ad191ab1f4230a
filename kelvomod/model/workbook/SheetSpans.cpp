#include "kelvomod/model/workbook/SheetSpans.h"

#include "kelvomod/model/workbook/FormulaQuotes.h"
#include "kelvomod/model/workbook/FunctionPrefixes.h"
#include "kelvomod/runtime/AsciiCase.h"

#include <cwctype>
#include <optional>

namespace kelvo {
namespace {

bool isSpanNameChar(wchar_t c) { return std::iswalnum(c) || c == L'_' || c == L'.'; }
bool isSpanReferenceChar(wchar_t c) { return std::iswalnum(c) || c == L'$' || c == L':'; }

bool spreadsOverSheets(std::wstring_view function) {
  static const wchar_t* const kFunctions[] = {L"sum", L"average", L"count", L"counta", L"max",
                                              L"min", L"product", L"stdev", L"var"};
  const std::wstring name = lowerAscii(withoutFunctionPrefix(function));
  for (const wchar_t* f : kFunctions)
    if (name == f) return true;
  return false;
}

// The text of a sheet's name as a formula writes it before "!".
std::wstring writtenSheet(const std::wstring& name) {
  bool plain = !name.empty() && !std::iswdigit(name[0]);
  for (wchar_t c : name) plain = plain && isSpanNameChar(c);
  if (plain) return name;
  std::wstring quoted = L"'";
  for (wchar_t c : name) {
    quoted.push_back(c);
    if (c == L'\'') quoted.push_back(c);
  }
  return quoted + L"'";
}

std::optional<std::size_t> sheetIndex(const std::vector<std::wstring>& sheets,
                                      std::wstring_view name) {
  for (std::size_t k = 0; k < sheets.size(); ++k)
    if (equalsIgnoringAsciiCase(sheets[k], name)) return k;
  return std::nullopt;
}

class SpanWriter {
 public:
  SpanWriter(std::wstring_view formula, const std::vector<std::wstring>& sheets)
      : f_(formula), sheets_(sheets) {}

  std::wstring run() {
    for (std::size_t i = 0; i < f_.size();) {
      const wchar_t c = f_[i];
      if (c == L'"') {
        i = copy(i, quotedSectionEnd(f_, i));
      } else if (c == L'\'' || (isSpanNameChar(c) &&
                                (i == 0 || (!isSpanNameChar(f_[i - 1]) && f_[i - 1] != L'!')))) {
        // A word right after a "!" is the cell part of a reference
        // (Sheet1!A1:Sheet1!A5 names no span of sheets A1 to Sheet1).
        i = word(i);
      } else {
        if (c == L'(') calls_.push_back(pendingName_);
        if (c == L')' && !calls_.empty()) calls_.pop_back();
        if (!std::iswspace(c)) pendingName_.clear();
        out_.push_back(c);
        ++i;
      }
    }
    return out_;
  }

 private:
  std::size_t copy(std::size_t from, std::size_t to) {
    out_.append(f_.substr(from, to - from));
    pendingName_.clear();
    return to;
  }

  // Where the sheet part at i (a quoted name or a plain one) ends, with the
  // name it writes; i itself when none starts there.
  std::size_t sheetPart(std::size_t i, std::wstring& name) const {
    std::size_t end = i;
    if (i < f_.size() && f_[i] == L'\'') {
      end = quotedSectionEnd(f_, i);
      name = sheetNameOf(f_.substr(i, end - i));
    } else {
      while (end < f_.size() && isSpanNameChar(f_[end])) ++end;
      name = std::wstring(f_.substr(i, end - i));
    }
    return end;
  }

  // A quoted sheet part, or a name: a span of sheets when "first:last!"
  // follows, written as one quoted part ('Q 1:Q 4'!) or as two parts each
  // quoted or plain ('Q 1':'Q 4'!, Q1:Q4!), else copied.
  std::size_t word(std::size_t i) {
    std::wstring first, last;
    std::size_t end = sheetPart(i, first);
    const std::size_t colon = f_[i] == L'\'' ? first.find(L':') : std::wstring::npos;
    if (colon != std::wstring::npos && end < f_.size() && f_[end] == L'!') {
      last = first.substr(colon + 1);
      first.resize(colon);
    } else {
      const std::size_t second = end + 1;
      const std::size_t secondEnd =
          end < f_.size() && f_[end] == L':' ? sheetPart(second, last) : second;
      if (secondEnd == second || secondEnd >= f_.size() || f_[secondEnd] != L'!') {
        out_.append(f_.substr(i, end - i));
        pendingName_ = f_[i] == L'\'' ? std::wstring() : first;
        return end;
      }
      end = secondEnd;
    }
    // At the "!": the reference follows.
    std::size_t stop = end + 1;
    while (stop < f_.size() && isSpanReferenceChar(f_[stop])) ++stop;
    const std::wstring reference(f_.substr(end + 1, stop - end - 1));
    const auto from = sheetIndex(sheets_, first);
    const auto to = sheetIndex(sheets_, last);
    if (!from || !to || reference.empty() || !wholeArgument(i, stop)) {
      out_ += L"#REF!";
      pendingName_.clear();
      return stop;
    }
    for (std::size_t k = std::min(*from, *to); k <= std::max(*from, *to); ++k)
      out_ +=
          (k == std::min(*from, *to) ? L"" : L",") + writtenSheet(sheets_[k]) + L"!" + reference;
    pendingName_.clear();
    return stop;
  }

  // The text from start to stop is a whole argument of a function that
  // spreads over sheets.
  bool wholeArgument(std::size_t start, std::size_t stop) const {
    if (calls_.empty() || !spreadsOverSheets(calls_.back())) return false;
    std::size_t before = start;
    while (before > 0 && std::iswspace(f_[before - 1])) --before;
    std::size_t after = stop;
    while (after < f_.size() && std::iswspace(f_[after])) ++after;
    return before > 0 && (f_[before - 1] == L'(' || f_[before - 1] == L',') && after < f_.size() &&
           (f_[after] == L')' || f_[after] == L',');
  }

  std::wstring_view f_;
  const std::vector<std::wstring>& sheets_;
  std::wstring out_;
  std::vector<std::wstring> calls_;  // the functions of the open parentheses, innermost last
  std::wstring pendingName_;         // the name just written, a function's when "(" follows
};

}  // namespace

std::wstring withSheetSpansWrittenOut(std::wstring_view formula,
                                      const std::vector<std::wstring>& sheets) {
  if (formula.find(L':') == std::wstring_view::npos ||
      formula.find(L'!') == std::wstring_view::npos)
    return std::wstring(formula);
  return SpanWriter(formula, sheets).run();
}

}  // namespace kelvo
