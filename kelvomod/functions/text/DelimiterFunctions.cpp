// TEXTBEFORE, TEXTAFTER and TEXTSPLIT: texts cut at the occurrences of
// delimiters. Texts, delimiters and pieces of any length are taken whole.
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/text/TextArguments.h"
#include "kelvomod/functions/text/TextFunctions.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {
namespace {

// The starts of the occurrences of delimiter (not empty) in text, from the
// left; each further search starts step characters after the start of the
// occurrence just found.
std::vector<std::size_t> occurrencesOf(std::wstring_view text, std::wstring_view delimiter,
                                       std::size_t step) {
  std::vector<std::size_t> starts;
  for (std::size_t at = text.find(delimiter); at != std::wstring_view::npos;
       at = text.find(delimiter, at + step))
    starts.push_back(at);
  return starts;
}

// The mode arguments at positions first to last: false when one of them
// is given with a kind above 4 (a text or an error included).
bool modeKindsAccepted(std::int32_t n, const Value* args, std::int32_t first, std::int32_t last) {
  for (std::int32_t i = first; i <= last && i < n; ++i)
    if (args[i].kind > kind::number) return false;
  return true;
}

// A whole-number argument, fallback when it is not given.
std::int32_t wholeOrDefault(std::int32_t n, const Value* args, std::int32_t i,
                            std::int32_t fallback) {
  const Value* v = givenArgument(n, args, i);
  return v ? wholeNumberOf(v->number) : fallback;
}

bool isFlag(std::int32_t x) { return x == 0 || x == 1; }

// A text and a delimiter as searched: with match mode 1, A to Z folded.
std::wstring searchedForm(std::wstring text, bool ignoreCase) {
  return ignoreCase ? foldAtoZ(text) : text;
}

// TEXTBEFORE (before set) and TEXTAFTER.
Value* textAroundDelimiter(std::int32_t n, const Value* args, Context* ctx, const wchar_t* name,
                           bool before) {
  FunctionCall call(ctx);
  if (Value* r = openTextList(call, n, args, name, false)) return r;
  if (n < 2 || !modeKindsAccepted(n, args, 2, 4)) return call.error(errorvalue::value);
  if (const Value* e = firstErrorArgument(n, args)) return call.copyOf(*e);
  const std::int64_t k = wholeOrDefault(n, args, 2, 1);
  const std::int32_t matchMode = wholeOrDefault(n, args, 3, 0);
  const std::int32_t matchEnd = wholeOrDefault(n, args, 4, 0);
  if (!isFlag(matchMode) || !isFlag(matchEnd)) return call.error(errorvalue::value);
  const std::wstring text = textArgument(args[0]);
  const std::wstring delimiter = textArgument(args[1]);
  const std::int64_t length = static_cast<std::int64_t>(text.size());
  if (k == 0 || std::abs(k) > length) return call.error(errorvalue::value);

  // The whole text or the empty text, for the first (k = 1 or more) or
  // the last (k = -1 or less) of the ends.
  const auto end = [&](bool wholeText) { return textResult(call, wholeText ? text : L""); };
  if (delimiter.empty()) return end(before ? k < 0 : k > 0);
  const std::vector<std::size_t> starts =
      occurrencesOf(searchedForm(text, matchMode == 1), searchedForm(delimiter, matchMode == 1),
                    before ? 1 : delimiter.size());
  const std::int64_t found = static_cast<std::int64_t>(starts.size());
  if (found == 0 && matchEnd == 1 && std::abs(k) == 1) return end(before ? k == 1 : k == -1);
  if (found > 0 && found >= std::abs(k)) {
    const std::size_t at = starts[static_cast<std::size_t>(k > 0 ? k - 1 : found + k)];
    return textResult(call, before ? text.substr(0, at) : text.substr(at + delimiter.size()));
  }
  if (const Value* notFound = givenArgument(n, args, 5)) return call.copyOf(*notFound);
  return call.error(errorvalue::na);
}

// One row of TEXTSPLIT: the pieces between the column delimiters of
// [begin, end) of the searched text.
struct SplitRow {
  std::size_t begin;
  std::size_t end;
  std::vector<std::size_t> columnStarts;  // counted from begin
};

}  // namespace

Value* fnTEXTBEFORE(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return textAroundDelimiter(n, args, ctx, L"TEXTBEFORE", true);
}

Value* fnTEXTAFTER(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return textAroundDelimiter(n, args, ctx, L"TEXTAFTER", false);
}

Value* fnTEXTSPLIT(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* r = openTextList(call, n, args, L"TEXTSPLIT", false)) return r;
  if (n < 2 || !modeKindsAccepted(n, args, 3, 4)) return call.error(errorvalue::value);
  if (const Value* e = firstErrorArgument(n, args)) return call.copyOf(*e);
  const std::int32_t ignoreEmpty = wholeOrDefault(n, args, 3, 0);
  const std::int32_t matchMode = wholeOrDefault(n, args, 4, 0);
  if (!isFlag(ignoreEmpty) || !isFlag(matchMode)) return call.error(errorvalue::value);
  const std::wstring text = textArgument(args[0]);
  const std::wstring columnDelimiter = searchedForm(textArgument(args[1]), matchMode == 1);
  const std::wstring rowDelimiter =
      n > 2 ? searchedForm(textArgument(args[2]), matchMode == 1) : std::wstring();
  if (columnDelimiter.empty() || rowDelimiter.empty()) return call.error(errorvalue::value);

  // The text is cut into rows first, then each row at its column
  // delimiters, so that no piece reaches across a row delimiter.
  const std::wstring searched = searchedForm(text, matchMode == 1);
  std::vector<SplitRow> rows;
  std::size_t rowBegin = 0;
  std::vector<std::size_t> rowEnds = occurrencesOf(searched, rowDelimiter, rowDelimiter.size());
  rowEnds.push_back(searched.size());
  std::size_t columns = 1;
  for (std::size_t rowEnd : rowEnds) {
    const std::wstring_view row = std::wstring_view(searched).substr(rowBegin, rowEnd - rowBegin);
    rows.push_back({rowBegin, rowEnd, occurrencesOf(row, columnDelimiter, columnDelimiter.size())});
    columns = std::max(columns, rows.back().columnStarts.size() + 1);
    rowBegin = rowEnd + rowDelimiter.size();
  }

  Value notApplicable(ctx);
  notApplicable.setError(errorvalue::na);
  const Value* given = givenArgument(n, args, 5);
  const Value& pad = given ? *given : notApplicable;
  Value& out = call.scratch;
  if (!out.makeArray(static_cast<std::int32_t>(rows.size()), static_cast<std::int32_t>(columns)))
    return call.error(errorvalue::value);
  for (std::int32_t r = 0; r < out.array->rows; ++r)
    for (std::int32_t c = 0; c < out.array->columns; ++c) out.array->at(r, c).assign(pad);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const SplitRow& row = rows[r];
    std::int32_t column = 0;
    std::size_t pieceBegin = row.begin;
    for (std::size_t i = 0; i <= row.columnStarts.size(); ++i) {
      const std::size_t pieceEnd =
          i < row.columnStarts.size() ? row.begin + row.columnStarts[i] : row.end;
      if (!(ignoreEmpty == 1 && pieceEnd == pieceBegin))
        out.array->at(static_cast<std::int32_t>(r), column++)
            .setString(text.substr(pieceBegin, pieceEnd - pieceBegin));
      pieceBegin = pieceEnd + columnDelimiter.size();
    }
  }
  return call.result();
}

}  // namespace kelvo
