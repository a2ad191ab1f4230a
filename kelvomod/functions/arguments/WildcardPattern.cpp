#include "kelvomod/functions/arguments/WildcardPattern.h"

#include "kelvomod/runtime/TextCase.h"

#include <string>
#include <vector>

namespace kelvo {
namespace {

struct PatternToken {
  enum Kind { literal, anyOne, anyRun } kind;
  wchar_t character;  // folded, for a literal
};

wchar_t keepCase(wchar_t c) { return c; }

std::vector<PatternToken> tokenise(std::wstring_view pattern, wchar_t (*fold)(wchar_t)) {
  std::vector<PatternToken> tokens;
  tokens.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const wchar_t c = pattern[i];
    if (c == L'~' && i + 1 < pattern.size())
      tokens.push_back({PatternToken::literal, fold(pattern[++i])});
    else if (c == L'*')
      tokens.push_back({PatternToken::anyRun, 0});
    else if (c == L'?')
      tokens.push_back({PatternToken::anyOne, 0});
    else
      tokens.push_back({PatternToken::literal, fold(c)});
  }
  return tokens;
}

// The pattern as plain text: escapes resolved, wildcards as written.
std::wstring plainText(const std::vector<PatternToken>& tokens) {
  std::wstring text;
  text.reserve(tokens.size());
  for (const PatternToken& t : tokens)
    text.push_back(t.kind == PatternToken::anyRun ? L'*'
                   : t.kind == PatternToken::anyOne ? L'?'
                                                    : t.character);
  return text;
}

// Matching with backtracking: after a mismatch the pattern restarts behind
// the last "*" and that "*" takes one more text character.
bool matchTokens(std::wstring_view text, const std::vector<PatternToken>& tokens,
                 wchar_t (*fold)(wchar_t)) {
  const std::size_t none = static_cast<std::size_t>(-1);
  std::size_t t = 0;
  std::size_t p = 0;
  std::size_t star = none;
  std::size_t starText = 0;
  while (t < text.size()) {
    if (p < tokens.size() && tokens[p].kind == PatternToken::anyRun) {
      star = p++;
      starText = t;
    } else if (p < tokens.size() &&
               (tokens[p].kind == PatternToken::anyOne ||
                tokens[p].character == fold(text[t]))) {
      ++p;
      ++t;
    } else if (star != none) {
      p = star + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (p < tokens.size() && tokens[p].kind == PatternToken::anyRun) ++p;
  return p == tokens.size();
}

}  // namespace

bool wildcardMatches(std::wstring_view text, std::wstring_view pattern) {
  return matchTokens(text, tokenise(pattern, foldAtoZ), foldAtoZ);
}

bool wildcardMatchesExactCase(std::wstring_view text, std::wstring_view pattern) {
  return matchTokens(text, tokenise(pattern, keepCase), keepCase);
}

std::size_t wildcardFind(std::wstring_view text, std::wstring_view pattern, std::size_t from) {
  std::vector<PatternToken> tokens = tokenise(pattern, foldAtoZ);
  // A match may end anywhere in the text.
  tokens.push_back({PatternToken::anyRun, 0});
  // The head of the pattern, before its first "*", must match where the
  // match starts. Behind the head the pattern begins with "*": when it
  // matches nothing after one start, it matches nothing after a later one
  // either, so the first start whose head matches decides.
  std::size_t head = 0;
  while (tokens[head].kind != PatternToken::anyRun) ++head;
  for (std::size_t at = from; at + head <= text.size(); ++at) {
    bool headMatches = true;
    for (std::size_t i = 0; i < head && headMatches; ++i)
      headMatches = tokens[i].kind == PatternToken::anyOne ||
                    tokens[i].character == foldAtoZ(text[at + i]);
    if (headMatches)
      return matchTokens(text.substr(at), tokens, foldAtoZ) ? at : std::wstring_view::npos;
  }
  return std::wstring_view::npos;
}

int wildcardCompare(std::wstring_view text, std::wstring_view pattern) {
  const std::vector<PatternToken> tokens = tokenise(pattern, foldAtoZ);
  if (matchTokens(text, tokens, foldAtoZ)) return 0;
  const int order = compareFoldedAtoZ(text, plainText(tokens));
  return order != 0 ? order : 1;
}

}  // namespace kelvo
