/*
 * Walks a model text once with the lexer and keeps a stack of the brackets still open, each with
 * its line and column. A closing bracket must pair with the top of the stack, and the stack must
 * be empty at the end of the text. The first failure ends the walk; an error the lexer has put in
 * the context is left as it is and only turns the result to false.
 */
#include "kelvomod/model/ModelTextSyntax.h"

#include "kelvomod/formula/CJsonLexer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"

#include <vector>

namespace kelvo {
namespace {

using K = JsonTokenKind;

}  // namespace

bool checkModelTextSyntax(Context& context, const std::string& modelText) {
  struct Open {
    wchar_t bracket;
    std::int32_t line;
    std::size_t column;
  };
  const char* text = modelText.c_str();
  CJsonLexer lexer(&context);
  if (!lexer.setText(text)) return false;
  // The column of the current token, in characters from its line's start:
  // tokens come in the order of the text, so the count goes on from the
  // previous token's (one pass over the text however long its lines).
  const char* lineStart = text;
  std::int32_t lineOfStart = 1;
  const char* counted = text;  // the characters before it are counted
  std::size_t count = 1;       // the column at counted
  // Moves the count on to the start of the current token. lineStart and counted only go forward,
  // so the calls must follow the order of the tokens; a second call for the same token adds
  // nothing.
  const auto column = [&]() {
    const char* start = lexer.tokenStart();
    for (; lineOfStart < lexer.lineNumber; ++lineOfStart) {
      while (*lineStart && *lineStart++ != '\n') {
      }
      counted = lineStart;
      count = 1;
    }
    // UTF-8 continuation bytes (10xxxxxx) do not count: after a two-byte letter in column 1 (C3
    // A9) the next token is in column 2.
    for (; counted < start; ++counted)
      if ((static_cast<unsigned char>(*counted) & 0xC0) != 0x80) ++count;
    return count;
  };
  const auto where = [](std::int32_t line, std::size_t col) {
    return L"line " + std::to_wstring(line) + L", column " + std::to_wstring(col);
  };
  std::vector<Open> open;
  for (K kind = lexer.advance(false); kind != K::End; kind = lexer.advance(false)) {
    // Tested before the token is used, so that no bracket error is set on top of the lexer's own.
    if (context.errorCount != 0) return false;
    if (kind == K::BeginObject || kind == K::BeginArray) {
      open.push_back({kind == K::BeginObject ? L'{' : L'[', lexer.lineNumber, column()});
      // The bracket is already pushed here, so open.back() is the one too many: 10000 open
      // brackets pass, the next one is refused.
      if (open.size() > kMaxModelTextNesting) {
        const std::wstring detail = L"syntax error: the '" + std::wstring(1, open.back().bracket) +
                                    L"' of " + where(open.back().line, open.back().column) +
                                    L" is nested deeper than " +
                                    std::to_wstring(kMaxModelTextNesting) + L" brackets";
        context.setErrorText(kErrorGeneralJson, detail.c_str(), lexer.lineNumber, nullptr);
        return false;
      }
    } else if (kind == K::EndObject || kind == K::EndArray) {
      const wchar_t closing = kind == K::EndObject ? L'}' : L']';
      // 0 equals neither closing bracket, so a closing bracket with nothing open also takes the
      // error branch.
      const wchar_t expected = open.empty() ? 0 : open.back().bracket == L'{' ? L'}' : L']';
      if (closing != expected) {
        const std::wstring detail =
            L"syntax error: '" + std::wstring(1, closing) + L"' at " +
            where(lexer.lineNumber, column()) +
            (open.empty() ? std::wstring(L" closes nothing")
                          : L" closes the '" + std::wstring(1, open.back().bracket) +
                                L"' of " + where(open.back().line, open.back().column));
        context.setErrorText(kErrorExpectingCloseBracket, detail.c_str(), lexer.lineNumber,
                               nullptr);
        return false;
      }
      open.pop_back();
    }
  }
  // The token that ends the loop has not been tested for an error yet.
  if (context.errorCount != 0) return false;
  if (open.empty()) return true;
  // Only the innermost open bracket is named: for "{[" that is the '[' in column 2.
  const std::wstring detail = L"syntax error: the '" + std::wstring(1, open.back().bracket) +
                              L"' of " + where(open.back().line, open.back().column) +
                              L" is never closed";
  context.setErrorText(kErrorExpectingCloseBracket, detail.c_str(), lexer.lineNumber, nullptr);
  return false;
}

}  // namespace kelvo
