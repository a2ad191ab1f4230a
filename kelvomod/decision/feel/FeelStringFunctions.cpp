/*
 * Implements the text functions on top of two shared openings, openTwoTexts and openOneText, which
 * deal with analysis, error arguments and wrong kinds before a function reads any text. When an
 * opening returns false, the result is already in done and the function must return it at once.
 * Functions with a variable argument count make the same checks themselves through feelOpenList
 * and feelFirstError. Results are built in local strings or arrays and delivered through the
 * FunctionCall, so the arguments are not changed.
 */
#include "kelvomod/decision/feel/FeelStringFunctions.h"

#include "kelvomod/decision/feel/FeelBuiltinFrame.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/IsoTemporalText.h"
#include "kelvomod/runtime/NumberText.h"
#include "kelvomod/runtime/TextEdit.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {
namespace {

// A text being worked on stays below this many characters.
constexpr std::size_t kFeelTextLimit = 32768;
// Delimiters of 'string join' are shorter than this.
constexpr std::size_t kFeelDelimiterLimit = 256;

bool isText(const Value& v) { return v.kind == kind::text; }

// The frame of the two-text functions: analysis, error arguments, and both
// arguments texts; false when the call's result is already set.
bool openTwoTexts(FunctionCall& call, const Value& text, const Value& match, const wchar_t* name,
                  Value*& done) {
  if (feelOpenTwo(text, match, name)) return done = call.result(), false;
  // Errors are tested before the kinds; in the other order an error argument would end as null and
  // its code would be lost.
  if (const Value* e = feelFirstError({&text, &match})) return done = call.copyOf(*e), false;
  if (!isText(text) || !isText(match)) return done = feelNullResult(call), false;
  return true;
}

// The frame of the one-text functions.
bool openOneText(FunctionCall& call, const Value& text, const wchar_t* name, Value*& done) {
  if (feelOpenOne(text, name)) return done = call.result(), false;
  if (text.kind == kind::error) return done = call.copyOf(text), false;
  if (!isText(text)) return done = feelNullResult(call), false;
  return true;
}

// Changes only a to z; accented and other letters stay as they are, which matches the ASCII
// folding used for lower case.
wchar_t upperAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; }

}  // namespace

Value* feelContains(Value* /*result*/, Value* text, Value* match, Context* ctx) {
  FunctionCall call(ctx);
  Value* done = nullptr;
  if (!openTwoTexts(call, *text, *match, L"contains", done)) return done;
  // An empty match is found at position 0, so every text contains it, and by the same reasoning
  // starts and ends with it.
  return feelBooleanResult(call, text->text.find(match->text) != std::wstring::npos);
}

Value* feelStartsWith(Value* /*result*/, Value* text, Value* match, Context* ctx) {
  FunctionCall call(ctx);
  Value* done = nullptr;
  if (!openTwoTexts(call, *text, *match, L"startsWith", done)) return done;
  // Only a match at position 0 counts: in "abab" the text "ab" is found at 0, while "ba" is found
  // at 1 and gives false.
  return feelBooleanResult(call, text->text.find(match->text) == 0);
}

Value* feelEndsWith(Value* /*result*/, Value* text, Value* match, Context* ctx) {
  FunctionCall call(ctx);
  Value* done = nullptr;
  if (!openTwoTexts(call, *text, *match, L"endsWith", done)) return done;
  return feelBooleanResult(call, text->text.ends_with(match->text));
}

// Takes characters from a 1-based start, or counted back from the end when start is negative, up
// to an optional length. Wrong argument kinds give null, but a start or length that selects
// nothing gives an empty text.
Value* feelSubstring(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenList(count, args, L"substring")) return call.result();
  if (const Value* e = feelFirstError(count, args)) return call.copyOf(*e);
  std::int32_t start = 0;
  std::int32_t length = 0;
  if (count < 2 || count > 3 || !isText(args[0]) || !feelTruncatedInt(args[1], start) ||
      (count == 3 && !feelTruncatedInt(args[2], length)))
    return feelNullResult(call);
  const auto size = static_cast<std::int64_t>(args[0].text.size());
  // Computed in 64 bits so that an extreme start cannot overflow. For "foobar", start -2 gives 6 -
  // 2 + 1 = 5, the fifth character; start -7 gives 0, which lies outside the text, as does start
  // 0.
  const std::int64_t from = start < 0 ? size + start + 1 : start;
  // Outside the text: the empty text.
  if (from < 1 || from > size || (count == 3 && length < 1)) return feelTextResult(call, L"");
  const std::int64_t rest = size - from + 1;
  // The length is cut to what is left: start 3 in "foobar" leaves 6 - 3 + 1 = 4 characters, so a
  // length of 10 takes 4.
  const std::int64_t taken = count == 3 && length < rest ? length : rest;
  return feelTextResult(call, args[0].text.substr(from - 1, taken));
}

Value* feelSubstringBefore(Value* /*result*/, Value* text, Value* match, Context* ctx) {
  FunctionCall call(ctx);
  Value* done = nullptr;
  if (!openTwoTexts(call, *text, *match, L"substringBefore", done)) return done;
  const std::size_t at = text->text.find(match->text);
  // Only the first occurrence counts: "a-b-c" with "-" gives "a". A match that is not found gives
  // an empty text, the same result as a match at the very start.
  return feelTextResult(call, at == std::wstring::npos ? L"" : text->text.substr(0, at));
}

Value* feelSubstringAfter(Value* /*result*/, Value* text, Value* match, Context* ctx) {
  FunctionCall call(ctx);
  Value* done = nullptr;
  if (!openTwoTexts(call, *text, *match, L"substringAfter", done)) return done;
  const std::size_t at = text->text.find(match->text);
  // Skips the match itself: "a-b-c" with "-" gives "b-c". An empty match is found at 0, so the
  // whole text comes back.
  return feelTextResult(
      call, at == std::wstring::npos ? L"" : text->text.substr(at + match->text.size()));
}

Value* feelStringLength(Value* /*result*/, Value* text, Context* ctx) {
  FunctionCall call(ctx);
  Value* done = nullptr;
  // The analysis layer knows the function by this spelling.
  if (!openOneText(call, *text, L"stringLenght", done)) return done;
  return feelIntegerResult(call, static_cast<std::int32_t>(text->text.size()));
}

Value* feelUpperCase(Value* /*result*/, Value* text, Context* ctx) {
  FunctionCall call(ctx);
  Value* done = nullptr;
  if (!openOneText(call, *text, L"upperCase", done)) return done;
  std::wstring upper = text->text;
  for (wchar_t& c : upper) c = upperAscii(c);
  return feelTextResult(call, upper);
}

Value* feelLowerCase(Value* /*result*/, Value* text, Context* ctx) {
  FunctionCall call(ctx);
  Value* done = nullptr;
  if (!openOneText(call, *text, L"lowerCase", done)) return done;
  return feelTextResult(call, lowerAscii(text->text));
}

Value* feelReplace(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenList(count, args, L"replace")) return call.result();
  // The count is tested before the errors here, so a wrong number of arguments gives null even
  // when one of them is an error.
  if (count < 3 || count > 4) return feelNullResult(call);
  if (const Value* e = feelFirstError(count, args)) return call.copyOf(*e);
  for (std::int32_t i = 0; i < count; ++i)
    if (!isText(args[i])) return call.error(errorvalue::value);
  std::wstring text = args[0].text;
  const std::wstring& pattern = args[1].text;
  // With an empty pattern, or a text already at the limit, the text comes back unchanged.
  if (!pattern.empty() && text.size() < kFeelTextLimit) {
    std::int32_t position = 0;
    // The body is empty because each call does its work on text itself; position is kept outside
    // the loop so that it carries over from one call to the next.
    while (replaceInText(text, pattern, args[2].text, &position)) {
    }
  }
  return feelTextResult(call, text);
}

Value* feelMatches(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenList(count, args, L"matches")) return call.result();
  if (const Value* e = feelFirstError(count, args)) return call.copyOf(*e);
  return call.error(errorvalue::na);
}

Value* feelSplit(Value* /*result*/, Value* text, Value* delimiter, Context* ctx) {
  FunctionCall call(ctx);
  Value* done = nullptr;
  if (!openTwoTexts(call, *text, *delimiter, L"split", done)) return done;
  std::vector<std::wstring> pieces;
  const std::wstring& t = text->text;
  const std::wstring& d = delimiter->text;
  std::size_t from = 0;
  // An empty delimiter must not reach the search: it would be found at from each time, from would
  // not advance and the loop would not end. The whole text becomes one piece instead.
  for (std::size_t at = d.empty() ? std::wstring::npos : t.find(d); at != std::wstring::npos;
       at = t.find(d, from)) {
    pieces.push_back(t.substr(from, at - from));
    from = at + d.size();
  }
  // The rest after the last delimiter is added even when empty, so "a,,b," with "," gives "a", "",
  // "b" and "". There is thus at least one piece, and the array below has at least one row.
  pieces.push_back(t.substr(from));
  Value out(ctx);
  if (!out.makeArray(static_cast<std::int32_t>(pieces.size()), 1)) return feelNullResult(call);
  for (std::size_t i = 0; i < pieces.size(); ++i)
    out.array->at(static_cast<std::int32_t>(i), 0).setString(pieces[i]);
  return call.copyOf(out);
}

Value* feelStringJoin(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenList(count, args, L"stringJoin")) return call.result();
  if (const Value* e = feelFirstError(count, args)) return call.copyOf(*e);
  if (count < 1) return feelNullResult(call);
  std::wstring delimiter;
  if (count >= 2) {
    // The delimiter is checked before the first argument is looked at, so a bad one gives #N/A
    // even where nothing has to be joined.
    if (!isText(args[1]) || args[1].text.size() >= kFeelDelimiterLimit)
      return call.error(errorvalue::na);
    delimiter = args[1].text;
  }
  if (isText(args[0])) return call.copyOf(args[0]);
  if (!isFeelList(args[0])) return feelNullResult(call);
  const ValueArray& list = *args[0].array;
  std::wstring joined;
  bool any = false;
  for (std::int32_t r = 0; r < list.rows; ++r)
    for (std::int32_t c = 0; c < list.columns; ++c) {
      const Value& e = list.at(r, c);
      // Elements that are not texts are left out together with their delimiter: "a", 5, "b" joined
      // with "-" gives "a-b".
      if (!isText(e)) continue;
      // Tests the flag and not whether joined is empty, because an empty first text still counts:
      // "" and "b" joined with "-" give "-b".
      if (any) joined += delimiter;
      joined += e.text;
      any = true;
      if (joined.size() >= kFeelTextLimit) return call.error(errorvalue::na);
    }
  return any ? feelTextResult(call, joined) : feelNullResult(call);
}

Value* feelString(Value* /*result*/, Value* from, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenOne(*from, L"string")) return call.result();
  // These come back as they are; in particular an error stays an error and is not turned into its
  // text.
  if (from->kind == kind::empty || from->kind == kind::error || isText(*from))
    return call.copyOf(*from);
  std::wstring text;
  if (from->kind == kind::boolean)
    return feelTextResult(call, from->number != 0 ? L"true" : L"false");
  if (isFeelNumeric(*from)) {
    numberToText(from->number, text, true, -1);
    return feelTextResult(call, text);
  }
  if (isFeelTemporalKind(from->kind) && formatByPrefix(from->kind, from->number, text))
    return feelTextResult(call, text);
  return feelNullResult(call);
}

Value* feelNumber(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenList(count, args, L"number")) return call.result();
  if (const Value* e = feelFirstError(count, args)) return call.copyOf(*e);
  if (count < 1 || count > 3) return feelNullResult(call);
  // A number is returned before the separators are looked at, so they matter only for texts.
  if (isFeelNumeric(args[0])) return call.number(args[0].number);
  if (!isText(args[0])) return feelNullResult(call);
  // Defaults that the optional arguments replace in order: the second argument takes slot 0 and
  // the third slot 1. Each must be exactly one character long, otherwise the result is null.
  std::wstring separators[2] = {L",", L"."};
  for (std::int32_t i = 1; i < count; ++i) {
    if (!isText(args[i]) || args[i].text.size() != 1) return feelNullResult(call);
    separators[i - 1] = args[i].text;
  }
  const double x = parseGroupedNumber(args[0].text, separators[0], separators[1]);
  return feelKindResult(call, kind::number, x);
}

}  // namespace kelvo
