#include "dagkelvo/model/FlowHeader.h"

#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/ModelTextEscape.h"
#include "kelvomod/runtime/ModelTextUtf8.h"

#include <algorithm>

namespace {

// Every character that the header looks for is ASCII, and every ASCII byte of
// a model text is a character of its own: the text is read byte by byte.
bool isHeaderBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Moves past blanks, counting line feeds in the cursor's line counter.
void skipHeaderBlanks(HeaderCursor& cursor) {
  const std::string& text = *cursor.text;
  std::size_t& p = *cursor.position;
  for (; p < text.size() && isHeaderBlank(text[p]); ++p)
    if (text[p] == '\n') ++cursor.lineCounter;
}

char charAt(const HeaderCursor& cursor) {
  const std::size_t p = *cursor.position;
  return p < cursor.text->size() ? (*cursor.text)[p] : '\0';
}

// The wide text of count bytes of text from first on.
std::wstring wideSlice(const std::string& text, std::size_t first, std::size_t count) {
  return kelvo::widenModelText(std::string_view(text).substr(first, count));
}

// The same for a header value: its "\u" escapes are the characters they
// name, as in the texts of the model reader.
std::wstring headerValueText(const std::string& text, std::size_t first, std::size_t count) {
  std::wstring value;
  std::size_t run = first;
  const std::size_t end = first + count;
  for (std::size_t p = first; p < end; ++p) {
    if (text[p] != '\\') continue;
    const kelvo::EscapedCharacter escaped = kelvo::decodeUnicodeEscape(text.c_str() + p);
    if (escaped.size == 0 || p + escaped.size > end) {
      // A backslash that escapes no character escapes none after it.
      if (p + 1 < end && text[p + 1] == '\\') ++p;
      continue;
    }
    value += wideSlice(text, run, p - run);
    value.push_back(escaped.value);
    p += escaped.size - 1;
    run = p + 1;
  }
  return value + wideSlice(text, run, end - run);
}

// The keys of a flow header and the flow record's field each sets
// (docs/model-language.md lists the table).
struct FlowHeaderKey {
  const wchar_t* key;
  std::wstring FlowRecord::*field;
};

constexpr FlowHeaderKey kFlowHeaderKeys[] = {
    {L"flowName", &FlowRecord::flowName},
    {L"flow", &FlowRecord::flowName},
    {L"workflowName", &FlowRecord::flowName},
    {L"workflow", &FlowRecord::flowName},
    {L"flowDescription", &FlowRecord::description},
    {L"workflowDescription", &FlowRecord::description},
    {L"responseFormat", &FlowRecord::responseFormat},
    {L"comment", &FlowRecord::comment},
};

// The flow record's field of a header key (A to Z folded); null for any
// other key.
std::wstring FlowRecord::*headerField(const std::wstring& key) {
  for (const FlowHeaderKey& header : kFlowHeaderKeys)
    if (kelvo::equalsIgnoringAsciiCase(header.key, key)) return header.field;
  return nullptr;
}

// Whether a quote at p opens a quoted text: the last character before it
// that is no blank starts a value or a member (or there is none).
bool opensQuotedText(const std::string& text, std::size_t p) {
  while (p > 0 && isHeaderBlank(text[p - 1])) --p;
  if (p == 0) return true;
  const char before = text[p - 1];
  return before == '{' || before == '[' || before == ',' || before == ':';
}

// The position after the quoted text that starts at p (its end when it is
// not closed), adding its line feeds to lines. A backslash escapes the next
// character.
std::size_t skipQuotedText(const std::string& text, std::size_t p, std::int32_t& lines) {
  const char quote = text[p++];
  for (; p < text.size(); ++p) {
    if (text[p] == '\n') ++lines;
    if (text[p] == '\\' && p + 1 < text.size() && text[p + 1] != '\n') {
      ++p;
    } else if (text[p] == quote) {
      return p + 1;
    }
  }
  return p;
}

}  // namespace

std::int32_t countLines(const std::string& text) {
  if (text.empty()) return 0;
  return 1 + static_cast<std::int32_t>(std::count(text.begin(), text.end(), '\n'));
}

HeaderResult readHeaderPair(HeaderCursor& cursor, std::wstring& key, std::wstring& value) {
  const std::string& text = *cursor.text;
  std::size_t& p = *cursor.position;
  const std::size_t keyStart = p;
  const std::int32_t linesBefore = cursor.lineCounter;
  if (charAt(cursor) == '"' || charAt(cursor) == '\'') ++p;
  const std::size_t nameStart = p;
  for (; p < text.size() && text[p] != ' ' && text[p] != '\t' && text[p] != ':'; ++p)
    if (text[p] == '\n') ++cursor.lineCounter;
  key = wideSlice(text, nameStart, p - nameStart);
  if (!key.empty() && (key.back() == L'"' || key.back() == L'\'')) key.pop_back();
  skipHeaderBlanks(cursor);
  if (!headerField(key)) {
    p = keyStart;
    cursor.lineCounter = linesBefore;
    key.clear();
    return HeaderResult::ok;
  }
  if (charAt(cursor) != ':') return HeaderResult::unquotedValue;
  ++p;
  skipHeaderBlanks(cursor);
  const char quote = charAt(cursor);
  if (quote != '"' && quote != '\'') return HeaderResult::unquotedValue;
  const std::size_t valueStart = ++p;
  for (; p < text.size() && text[p] != quote; ++p)
    if (text[p] == '\n') ++cursor.lineCounter;
  value = headerValueText(text, valueStart, p - valueStart);
  if (p < text.size()) ++p;
  skipHeaderBlanks(cursor);
  if (charAt(cursor) != ',') return HeaderResult::missingComma;
  ++p;
  skipHeaderBlanks(cursor);
  return HeaderResult::ok;
}

std::optional<std::string> readFlowHeader(HeaderCursor& cursor, std::int32_t& firstLine,
                                          std::int32_t& lastLine, FlowRecord& flow,
                                          HeaderResult& result) {
  const std::string& text = *cursor.text;
  if (!cursor.position) {
    cursor.position = 0;
    firstLine = lastLine = 1;
    cursor.lineCounter = 0;
    result = HeaderResult::ok;
    skipHeaderBlanks(cursor);
    if (charAt(cursor) != '{') {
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
  for (; p < text.size() && text[p] != '{'; ++p)
    if (text[p] == '\n') ++lastLine;
  if (p >= text.size()) {
    cursor.position.reset();
    return std::nullopt;
  }
  // Braces inside quoted texts do not count; unbalanced braces run to the end.
  std::int64_t depth = 0;
  do {
    const char c = text[p];
    if ((c == '"' || c == '\'') && opensQuotedText(text, p)) {
      p = skipQuotedText(text, p, lastLine);
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}') --depth;
    if (c == '\n') ++lastLine;
    ++p;
  } while (depth > 0 && p < text.size());
  std::string stage(text, start, p - start);
  skipHeaderBlanks(cursor);
  if (charAt(cursor) == ',') ++p;
  skipHeaderBlanks(cursor);
  return stage;
}
