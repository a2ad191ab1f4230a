/*
 * Walks a formula once from left to right and builds the model's text as it goes, while a few
 * separate scanners pick calls, arguments and references out of formula text. The rewriter's
 * methods share one cursor and one output: run looks at the next character, and the branch it
 * picks consumes a token and appends the result. Words go through name, which tells sheet names,
 * calls, table columns, cells, the formula's own names and the workbook's names apart, in that
 * order. The names that LET or LAMBDA defines are gathered with callArguments when the call is
 * met, before the cursor reaches their uses.
 */
#include "brennix/problem/WorkbookFormulaText.h"

#include "kelvomod/model/workbook/FormulaQuotes.h"
#include "kelvomod/model/workbook/FunctionPrefixes.h"
#include "brennix/problem/SimulationErrors.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "platform/brennix/solvers/CSolverException.h"

#include <cwctype>
#include <set>

namespace Corvane::DAG {
namespace {

[[noreturn]] void refuseFormula(const std::wstring& what) {
  throw CSolverException(kSolverErrorBadArgument, what);
}

// "$" starts a word so that $A$1 is read whole; a digit does not, which leaves it to copyNumber.
bool isNameStart(wchar_t c) { return std::iswalpha(c) || c == L'_' || c == L'\\' || c == L'$'; }
bool isNameChar(wchar_t c) {
  return std::iswalnum(c) || c == L'_' || c == L'.' || c == L'\\' || c == L'$';
}
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The result is a view into the same characters, so it lives no longer than they do.
std::wstring_view trimmed(std::wstring_view text) {
  while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
  while (!text.empty() && std::iswspace(text.back())) text.remove_suffix(1);
  return text;
}

// The end of a 'quoted' sheet name that starts at i ('' inside it).
std::size_t quotedEnd(std::wstring_view text, std::size_t i) {
  for (std::size_t k = i + 1; k < text.size(); ++k) {
    if (text[k] != L'\'') continue;
    // A doubled quote is one quote of the name: in 'It''s' the pair at 3 and 4 is stepped over and
    // 6 is returned.
    if (k + 1 < text.size() && text[k + 1] == L'\'') {
      ++k;
      continue;
    }
    return k;
  }
  refuseFormula(L"A quoted sheet name is not closed: " + std::wstring(text));
}

class FormulaRewriter {
 public:
  FormulaRewriter(std::wstring_view text, std::int32_t sheet, WorkbookReferenceResolver& resolver)
      : text_(text), sheet_(sheet), resolver_(resolver) {}

  std::wstring run() {
    while (i_ < text_.size()) {
      const wchar_t c = text_[i_];
      if (c == L'"') {
        copyText();
      } else if (c == L'{') {
        copyThrough(L'}');
      } else if (c == L'#') {
        copyErrorLiteral();
      } else if (c == L'\'') {
        const std::size_t end = quotedEnd(text_, i_);
        const std::wstring sheet = kelvo::sheetNameOf(text_.substr(i_, end + 1 - i_));
        // The cursor has to stand right behind the closing quote, where sheetReference looks for
        // "!".
        i_ = end + 1;
        sheetReference(sheet);
      } else if (c == L'[') {
        // This is a "[" that begins a token; one right after a word is taken by name as a table
        // column.
        refuseFormula(L"A reference into another workbook is not followed: " + std::wstring(text_));
      } else if (isDigit(c) || (c == L'.' && i_ + 1 < text_.size() && isDigit(text_[i_ + 1]))) {
        copyNumber();
      } else if (isNameStart(c)) {
        name();
      } else {
        out_.push_back(c);
        ++i_;
      }
    }
    return out_;
  }

 private:
  // Past the end this gives a null character, so the lookaheads need no bounds checks of their
  // own.
  wchar_t at(std::size_t k) const { return k < text_.size() ? text_[k] : L'\0'; }

  std::wstring_view readWord() {
    const std::size_t start = i_;
    while (i_ < text_.size() && isNameChar(text_[i_])) ++i_;
    return text_.substr(start, i_ - start);
  }

  void copyText() {
    std::size_t k = i_ + 1;
    // A doubled quote is stepped over as a pair, so "a""b" is copied as one text. A text that is
    // not closed runs to the end of the formula.
    while (k < text_.size() && !(text_[k] == L'"' && at(k + 1) != L'"'))
      k += text_[k] == L'"' ? 2 : 1;
    out_.append(text_.substr(i_, k + 1 - i_));
    i_ = k + 1;
  }

  // The stretch is copied unread, so nothing in an array constant is taken for a name. Without the
  // closing character the rest of the formula is copied.
  void copyThrough(wchar_t last) {
    const std::size_t end = text_.find(last, i_);
    const std::size_t stop = end == std::wstring_view::npos ? text_.size() : end + 1;
    out_.append(text_.substr(i_, stop - i_));
    i_ = stop;
  }

  // Taking the literal whole keeps the N and A of #N/A from reaching name as words.
  void copyErrorLiteral() {
    const std::size_t start = i_++;
    while (i_ < text_.size() && (std::iswalnum(text_[i_]) || text_[i_] == L'/' ||
                                 text_[i_] == L'!' || text_[i_] == L'?'))
      ++i_;
    out_.append(text_.substr(start, i_ - start));
  }

  void copyNumber() {
    const std::size_t start = i_;
    while (isDigit(at(i_)) || at(i_) == L'.') ++i_;
    // The "e" belongs to the number just when digits follow, with or without a sign. In 1.5e-3 the
    // step of 2 passes "e-" and the loop takes the 3.
    if ((at(i_) == L'e' || at(i_) == L'E') &&
        (isDigit(at(i_ + 1)) ||
         ((at(i_ + 1) == L'+' || at(i_ + 1) == L'-') && isDigit(at(i_ + 2))))) {
      i_ += 2;
      while (isDigit(at(i_))) ++i_;
    }
    out_.append(text_.substr(start, i_ - start));
  }

  // A cell, or a range when ":" and a second cell follow. Columns joined by
  // ":" (A:C, a whole column's reference) are refused: the model reads the
  // cells a formula names, not every row of the grid.
  std::optional<Vexaro::Xlsx::CellRange> cellOrRange(std::wstring_view first) {
    const auto corner = Vexaro::Xlsx::parseCellPosition(first);
    // The cursor is right behind first here, so a ":" after a bare column name such as A or $A
    // marks a whole-column reference.
    if (!corner && at(i_) == L':' && isColumnName(first))
      refuseFormula(
          L"Whole-column references are not read in a workbook model (name the cells, such "
          L"as A1:A100): " +
          std::wstring(text_));
    if (!corner) return std::nullopt;
    if (at(i_) == L':') {
      const std::size_t colon = i_++;
      const std::wstring_view second = readWord();
      if (const auto other = Vexaro::Xlsx::parseCellPosition(second))
        return Vexaro::Xlsx::parseCellRange(std::wstring(first) + L":" + std::wstring(second));
      // What follows ":" is no cell, as in A1:INDEX(B1:B9,2), so the cursor goes back: run copies
      // the ":" and INDEX is then read as a word of its own.
      i_ = colon;
    }
    return Vexaro::Xlsx::CellRange{*corner, *corner};
  }

  // Takes an optional leading "$" and then letters to the end; a "$" alone is no column.
  static bool isColumnName(std::wstring_view word) {
    std::size_t k = word.starts_with(L'$') ? 1 : 0;
    if (k == word.size()) return false;
    for (; k < word.size(); ++k)
      if (!Vexaro::Xlsx::isColumnLetter(word[k])) return false;
    return true;
  }

  // Expects the cursor at "!". What follows is read as a cell or range first and as a name second,
  // both on the named sheet and not on the formula's own.
  void sheetReference(const std::wstring& sheetName) {
    if (at(i_) != L'!') refuseFormula(L"A sheet name stands alone in: " + std::wstring(text_));
    ++i_;
    const std::int32_t sheet = resolver_.sheetNamed(sheetName);
    if (sheet < 0) refuseFormula(L"The workbook has no sheet '" + sheetName + L"'.");
    const std::wstring word(readWord());
    if (const auto range = cellOrRange(word)) {
      out_ += resolver_.referenceText({sheet, *range});
      return;
    }
    const std::optional<std::wstring> named = resolver_.nameText(word, sheet);
    if (!named) throw simulationError(kelvo::kErrorUnknownName, sheetName + L"!" + word);
    out_ += *named;
  }

  void name() {
    const std::wstring word = kelvo::withoutFunctionPrefix(readWord());
    // The cursor is still right behind the word, so sheetReference finds the "!" itself.
    if (at(i_) == L'!') return sheetReference(word);
    std::size_t after = i_;
    while (after < text_.size() && text_[after] == L' ') ++after;
    // Calls are told apart before cells because a function's name can look like an address:
    // LOG10(5) is a call, LOG10 alone a cell. Blanks before "(" are looked past but not consumed,
    // so run copies them.
    if (at(after) == L'(') {
      const std::wstring lowerName = kelvo::lowerAscii(word);
      if (lowerName == L"let" || lowerName == L"lambda") addOwnNames(lowerName, after);
      out_ += word;
      return;
    }
    if (at(i_) == L'[') return tableColumn(word);
    if (const auto range = cellOrRange(word)) {
      out_ += resolver_.referenceText({sheet_, *range});
      return;
    }
    const std::wstring lowerWord = kelvo::lowerAscii(word);
    // This comes before the workbook's names, so a name defined by LET hides a workbook name
    // spelled the same.
    if (ownNames_.count(lowerWord) || lowerWord == L"true" || lowerWord == L"false") {
      out_ += word;
      return;
    }
    const std::optional<std::wstring> replaced = resolver_.nameText(word, sheet_);
    if (!replaced) throw simulationError(kelvo::kErrorUnknownName, word);
    out_ += *replaced;
  }

  // The names that LET (its first, third, … argument before the last) or
  // LAMBDA (each argument before the last) whose "(" is at open defines.
  void addOwnNames(const std::wstring& lowerName, std::size_t open) {
    // Reads ahead without moving the cursor; the arguments are rewritten later by run, when these
    // names are already known.
    const std::optional<WorkbookCallArguments> call = callArguments(text_, open);
    if (!call) return;
    // The last argument is the calculation and defines nothing. LET(x,1,y,2,x+y) has 5 texts, so k
    // = 0 and 2 give x and y; LAMBDA(a,b,a+b) gives a and b.
    for (std::size_t k = 0; k + 1 < call->texts.size(); ++k)
      if (lowerName == L"lambda" || k % 2 == 0)
        ownNames_.insert(kelvo::lowerAscii(kelvo::withoutFunctionPrefix(call->texts[k])));
  }

  // Table[Column]; the other forms of structured references are refused.
  void tableColumn(const std::wstring& table) {
    const std::size_t close = text_.find(L']', i_);
    const std::wstring_view inside = close == std::wstring_view::npos
                                         ? std::wstring_view()
                                         : text_.substr(i_ + 1, close - i_ - 1);
    // The search stops at the first "]", so Table[[#All],[Cost]] leaves "[#All" inside and is
    // refused by its "[".
    if (close == std::wstring_view::npos || inside.empty() ||
        inside.find_first_of(L"[#@'") != std::wstring_view::npos)
      refuseFormula(L"Only Table[Column] references are read in a workbook model: " +
                    std::wstring(text_));
    i_ = close + 1;
    out_ += resolver_.tableColumnText(table, std::wstring(inside));
  }

  // A view: the formula's characters must outlive the rewriter.
  std::wstring_view text_;
  std::int32_t sheet_;
  WorkbookReferenceResolver& resolver_;
  // The next character to read; each branch of run must move it on, or the loop would not end.
  std::size_t i_ = 0;
  std::wstring out_;
  std::set<std::wstring> ownNames_;  // the names of its LET and LAMBDA calls, in lower case
};

}  // namespace

std::wstring translateWorkbookFormula(std::wstring_view formula, std::int32_t sheet,
                                      WorkbookReferenceResolver& resolver) {
  return FormulaRewriter(formula, sheet, resolver).run();
}

std::vector<std::wstring> calledFunctionNames(std::wstring_view formula) {
  std::vector<std::wstring> names;
  for (std::size_t i = 0; i < formula.size();) {
    const wchar_t c = formula[i];
    if (c == L'"' || c == L'\'') {
      // A doubled quote reads here as two texts side by side, which skips the same characters. An
      // unclosed quote ends the scan.
      const std::size_t close = formula.find(c, i + 1);
      i = close == std::wstring_view::npos ? formula.size() : close + 1;
    } else if (isNameStart(c)) {
      const std::size_t start = i;
      while (i < formula.size() && isNameChar(formula[i])) ++i;
      std::size_t after = i;
      while (after < formula.size() && formula[after] == L' ') ++after;
      // The scan goes on at the "(", so nested calls are found too: SUM(MAX(A1),2) gives sum, then
      // max.
      if (after < formula.size() && formula[after] == L'(')
        names.push_back(
            kelvo::lowerAscii(kelvo::withoutFunctionPrefix(formula.substr(start, i - start))));
    } else {
      ++i;
    }
  }
  return names;
}

std::optional<WorkbookReference> parseWorkbookReference(std::wstring_view text, std::int32_t sheet,
                                                        const WorkbookReferenceResolver& resolver) {
  text = trimmed(text);
  // The last "!" is the separator, since a quoted sheet name may hold one itself, as in 'a!b'!A1.
  const std::size_t bang = text.rfind(L'!');
  if (bang != std::wstring_view::npos) {
    sheet = resolver.sheetNamed(kelvo::sheetNameOf(text.substr(0, bang)));
    if (sheet < 0) return std::nullopt;
    text.remove_prefix(bang + 1);
  }
  const auto range = Vexaro::Xlsx::parseCellRange(text);
  if (!range) return std::nullopt;
  return WorkbookReference{sheet, *range};
}

std::optional<WorkbookCallArguments> callArguments(std::wstring_view text, std::size_t open) {
  WorkbookCallArguments call;
  int depth = 0;
  std::size_t start = open + 1;
  // Starts on the "(" itself, which brings depth to 1; the matching closer brings it back to 0.
  for (std::size_t k = open; k < text.size(); ++k) {
    const wchar_t c = text[k];
    if (c == L'"' || c == L'\'') {
      const std::size_t close = text.find(c, k + 1);
      if (close == std::wstring_view::npos) return std::nullopt;
      k = close;
    } else if (c == L'(' || c == L'{') {
      ++depth;
    } else if (c == L')' || c == L'}') {
      if (--depth > 0) continue;
      call.texts.emplace_back(trimmed(text.substr(start, k - start)));
      // F() yields one empty text, which means no arguments; F(,) keeps its two empty ones.
      if (call.texts.size() == 1 && call.texts[0].empty()) call.texts.clear();
      call.close = k;
      return call;
    } else if (c == L',' && depth == 1) {
      call.texts.emplace_back(trimmed(text.substr(start, k - start)));
      start = k + 1;
    }
  }
  return std::nullopt;
}

std::optional<WorkbookCall> wholeFormulaCall(std::wstring_view formula) {
  formula = trimmed(formula);
  std::size_t i = 0;
  while (i < formula.size() && isNameChar(formula[i]) && formula[i] != L'$') ++i;
  if (i == 0) return std::nullopt;
  const std::wstring name = kelvo::withoutFunctionPrefix(formula.substr(0, i));
  while (i < formula.size() && formula[i] == L' ') ++i;
  if (i >= formula.size() || formula[i] != L'(') return std::nullopt;
  std::optional<WorkbookCallArguments> call = callArguments(formula, i);
  // The closing parenthesis must be the last character: in SUM(A1)+SUM(B1) the first call closes
  // at 6 of 15 characters, so no call is the whole formula.
  if (!call || call->close + 1 != formula.size()) return std::nullopt;
  return WorkbookCall{name, std::move(call->texts)};
}

}  // namespace Corvane::DAG
