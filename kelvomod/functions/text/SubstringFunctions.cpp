// LEFT, RIGHT, MID, REPLACE, FIND, SEARCH and SUBSTITUTE.
#include "kelvomod/functions/text/SubstringWorkers.h"
#include "kelvomod/functions/text/TextArguments.h"
#include "kelvomod/functions/text/TextFunctions.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <optional>
#include <string>

namespace kelvo {
namespace {

// LEFT and RIGHT: the count is 1 when it is not given.
Value* cutText(std::int32_t n, const Value* args, Context* ctx, const wchar_t* name,
               bool (*cut)(std::wstring&, std::int32_t)) {
  FunctionCall call(ctx);
  // A non-null value is already the final result, an analysis result or the first error argument,
  // and has to be returned before any argument is read as text.
  if (Value* r = openTextList(call, n, args, name, true)) return r;
  if (n < 1) return call.error(errorvalue::value);
  // The default holds only for a shorter list. An argument that is present but of kind missing is
  // read as 0 by countArgument, so LEFT("abc") gives "a" and LEFT("abc",) an empty text.
  const std::optional<std::int32_t> count = n > 1 ? countArgument(call, args[1]) : 1;
  std::wstring text = textArgument(args[0]);
  // cut edits the local copy in place; the test of count comes first because an empty optional
  // must not be dereferenced.
  if (!count || !cut(text, *count)) return call.error(errorvalue::value);
  return textResult(call, text);
}

// FIND and SEARCH: the start is 1 when not given.
Value* foundPosition(FunctionCall& call, std::optional<std::int32_t> start, const Value* args,
                     double (*locate)(const std::wstring&, const std::wstring&, std::int32_t)) {
  // Empty when the caller's start argument could not be read as a number.
  if (!start) return call.error(errorvalue::value);
  const double at = locate(textArgument(args[0]), textArgument(args[1]), *start);
  // NaN covers both "not found" and a start out of range. It must be caught before the cast below,
  // since converting NaN to an integer is undefined.
  if (std::isnan(at)) return call.error(errorvalue::value);
  return integerResult(call, static_cast<std::int64_t>(at));
}

}  // namespace

Value* fnLEFT(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return cutText(n, args, ctx, L"LEFT", leftText);
}

Value* fnRIGHT(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return cutText(n, args, ctx, L"RIGHT", rightText);
}

Value* fnMID(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* r = openTextList(call, n, args, L"MID", true)) return r;
  // Guards the reads of args[1] and args[2] below; unlike LEFT, MID has no default for its count.
  if (n < 3) return call.error(errorvalue::value);
  std::wstring text = textArgument(args[0]);
  const std::optional<std::int32_t> start = countArgument(call, args[1]);
  const std::optional<std::int32_t> count = countArgument(call, args[2]);
  // For MID("abcdef", 3, 2) the text becomes "cd"; a start beyond the end leaves it empty and is
  // no error.
  if (!start || !count || !midText(text, *start, *count)) return call.error(errorvalue::value);
  return textResult(call, text);
}

Value* fnREPLACE(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* r = openTextList(call, n, args, L"REPLACE", true)) return r;
  if (n < 4) return call.error(errorvalue::value);
  const std::optional<std::int32_t> start = countArgument(call, args[1]);
  const std::optional<std::int32_t> count = countArgument(call, args[2]);
  if (!start || !count) return call.error(errorvalue::value);
  std::wstring replaced;
  // REPLACE("abcdef", 2, 3, "X") gives "aXef". False here can also mean that the result grew too
  // long.
  if (!replaceText(textArgument(args[0]), *start, *count, textArgument(args[3]), replaced))
    return call.error(errorvalue::value);
  return textResult(call, replaced);
}

Value* fnFIND(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* r = openTextList(call, n, args, L"FIND", true)) return r;
  if (n < 2) return call.error(errorvalue::value);
  // The start goes through wholeNumberArgument, which does not convert texts: a start given as the
  // text "2" ends in #VALUE! here, while SEARCH accepts it through countArgument.
  return foundPosition(call, n > 2 ? wholeNumberArgument(args[2]) : 1, args, findText);
}

Value* fnSEARCH(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* r = openTextList(call, n, args, L"SEARCH", true)) return r;
  if (n < 2) return call.error(errorvalue::value);
  return foundPosition(call, n > 2 ? countArgument(call, args[2]) : 1, args, searchText);
}

Value* fnSUBSTITUTE(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* r = openTextList(call, n, args, L"SUBSTITUTE", true)) return r;
  if (n < 3) return call.error(errorvalue::value);
  // Left empty, this means "replace every occurrence".
  std::optional<std::int32_t> instance;
  if (n > 3) {
    instance = wholeNumberArgument(args[3]);
    // An unreadable instance has to stop here; passed on as an empty optional it would replace all
    // occurrences.
    if (!instance) return call.error(errorvalue::value);
  }
  std::wstring substituted;
  if (!substituteText(textArgument(args[0]), textArgument(args[1]), textArgument(args[2]), instance,
                      substituted))
    return call.error(errorvalue::value);
  return textResult(call, substituted);
}

}  // namespace kelvo
