#include "dagkelvo/model/FlowHeader.h"

#include "kelvomod/runtime/AsciiCase.h"

#include <algorithm>

namespace {

bool isHeaderBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

// Moves past blanks, counting line feeds in the cursor's line counter.
void skipHeaderBlanks(HeaderCursor& cursor) {
  const std::wstring& text = *cursor.text;
  std::size_t& p = *cursor.position;
  for (; p < text.size() && isHeaderBlank(text[p]); ++p)
    if (text[p] == L'\n') ++cursor.lineCounter;
}

wchar_t charAt(const HeaderCursor& cursor) {
  const std::size_t p = *cursor.position;
  return p < cursor.text->size() ? (*cursor.text)[p] : L'\0';
}

// The flow record's field of a header key; null for any other key.
std::wstring FlowRecord::*headerField(const std::wstring& key) {
  const std::wstring k = kelvo::lowerAscii(key);
  if (k == L"flow" || k == L"flowname" || k == L"workflow" || k == L"workflowname")
    return &FlowRecord::flowName;
  if (k == L"responseformat") return &FlowRecord::responseFormat;
  if (k == L"comment") return &FlowRecord::comment;
  if (k == L"flowdescription" || k == L"workflowdescription") return &FlowRecord::description;
  return nullptr;
}

// Whether a quote at p opens a quoted text: the last character before it
// that is no blank starts a value or a member (or there is none).
bool opensQuotedText(const std::wstring& text, std::size_t p) {
  while (p > 0 && isHeaderBlank(text[p - 1])) --p;
  if (p == 0) return true;
  const wchar_t before = text[p - 1];
  return before == L'{' || before == L'[' || before == L',' || before == L':';
}

// The position after the quoted text that starts at p (its end when it is
// not closed), adding its line feeds to lines. A backslash escapes the next
// character.
std::size_t skipQuotedText(const std::wstring& text, std::size_t p, std::int32_t& lines) {
  const wchar_t quote = text[p++];
  for (; p < text.size(); ++p) {
    if (text[p] == L'\n') ++lines;
    if (text[p] == L'\\' && p + 1 < text.size() && text[p + 1] != L'\n') {
      ++p;
    } else if (text[p] == quote) {
      return p + 1;
    }
  }
  return p;
}

}  // namespace

std::int32_t countLines(const std::wstring& text) {
  if (text.empty()) return 0;
  return 1 + static_cast<std::int32_t>(std::count(text.begin(), text.end(), L'\n'));
}

HeaderResult readHeaderPair(HeaderCursor& cursor, std::wstring& key, std::wstring& value) {
  const std::wstring& text = *cursor.text;
  std::size_t& p = *cursor.position;
  const std::size_t keyStart = p;
  const std::int32_t linesBefore = cursor.lineCounter;
  if (charAt(cursor) == L'"' || charAt(cursor) == L'\'') ++p;
  const std::size_t nameStart = p;
  for (; p < text.size() && text[p] != L' ' && text[p] != L'\t' && text[p] != L':'; ++p)
    if (text[p] == L'\n') ++cursor.lineCounter;
  key.assign(text, nameStart, p - nameStart);
  if (!key.empty() && (key.back() == L'"' || key.back() == L'\'')) key.pop_back();
  skipHeaderBlanks(cursor);
  if (!headerField(key)) {
    p = keyStart;
    cursor.lineCounter = linesBefore;
    key.clear();
    return HeaderResult::ok;
  }
  if (charAt(cursor) != L':') return HeaderResult::unquotedValue;
  ++p;
  skipHeaderBlanks(cursor);
  const wchar_t quote = charAt(cursor);
  if (quote != L'"' && quote != L'\'') return HeaderResult::unquotedValue;
  const std::size_t valueStart = ++p;
  for (; p < text.size() && text[p] != quote; ++p)
    if (text[p] == L'\n') ++cursor.lineCounter;
  value.assign(text, valueStart, p - valueStart);
  if (p < text.size()) ++p;
  skipHeaderBlanks(cursor);
  if (charAt(cursor) != L',') return HeaderResult::missingComma;
  ++p;
  skipHeaderBlanks(cursor);
  return HeaderResult::ok;
}

std::optional<std::wstring> readFlowHeader(HeaderCursor& cursor, std::int32_t& firstLine,
                                           std::int32_t& lastLine, FlowRecord& flow,
                                           HeaderResult& result) {
  const std::wstring& text = *cursor.text;
  if (!cursor.position) {
    cursor.position = 0;
    firstLine = lastLine = 1;
    cursor.lineCounter = 0;
    result = HeaderResult::ok;
    skipHeaderBlanks(cursor);
    if (charAt(cursor) != L'{') {
      result = HeaderResult::noObject;
      return std::nullopt;
    }
    ++*cursor.position;
    skipHeaderBlanks(cursor);
    for (int attempt = 0; attempt < 4; ++attempt) {
      std::wstring key, value;
      const HeaderResult pair = readHeaderPair(cursor, key, value);
      if (pair != HeaderResult::ok) {
        lastLine += cursor.lineCounter;
        result = pair;
        return std::nullopt;
      }
      if (std::wstring FlowRecord::*field = headerField(key)) flow.*field = value;
    }
  }
  std::size_t& p = *cursor.position;
  firstLine = lastLine = lastLine + cursor.lineCounter;
  cursor.lineCounter = 0;
  const std::size_t start = p;
  for (; p < text.size() && text[p] != L'{'; ++p)
    if (text[p] == L'\n') ++lastLine;
  if (p >= text.size()) {
    cursor.position.reset();
    return std::nullopt;
  }
  // Braces inside quoted texts do not count; unbalanced braces run to the end.
  std::int64_t depth = 0;
  do {
    const wchar_t c = text[p];
    if ((c == L'"' || c == L'\'') && opensQuotedText(text, p)) {
      p = skipQuotedText(text, p, lastLine);
      continue;
    }
    if (c == L'{') ++depth;
    if (c == L'}') --depth;
    if (c == L'\n') ++lastLine;
    ++p;
  } while (depth > 0 && p < text.size());
  std::wstring stage(text, start, p - start);
  skipHeaderBlanks(cursor);
  if (charAt(cursor) == L',') ++p;
  skipHeaderBlanks(cursor);
  return stage;
}
