#pragma once
// The flow header of a workflow text and its cutting into stage texts.
// A workflow is "{", at most four header pairs ("flowName": "...", ...),
// then named stages, each "name": { ... }, and "}". The text is a model text
// (UTF-8, see ModelTextUtf8.h); the header's keys and values come out wide.

#include "dagkelvo/model/WorkflowRecords.h"

#include <cstdint>
#include <optional>
#include <string>

// How the header ended.
enum class HeaderResult : std::int32_t {
  ok = 0,
  noObject = 1,       // the text does not start with "{"
  unquotedValue = 2,  // a header key whose value is not a quoted text
  missingComma = 3,   // a header pair not followed by ","
};

// The reading position in a loaded model text, kept between the calls of
// one reading.
struct HeaderCursor {
  explicit HeaderCursor(const std::string& modelText) : text(&modelText) {}
  const std::string* text;
  std::optional<std::size_t> position;  // none before the first call
  std::int32_t lineCounter = 0;         // line feeds since the last stage text
};

// The next stage text, or none. The first call reads the header into the
// flow record and sets result; each call sets firstLine and lastLine to the
// lines of the stage text in the whole text.
std::optional<std::string> readFlowHeader(HeaderCursor& cursor, std::int32_t& firstLine,
                                          std::int32_t& lastLine, FlowRecord& flow,
                                          HeaderResult& result);

// One header pair at the cursor: a header key and its quoted value (ok), a
// key that is no header key (ok, key empty, position unchanged), or
// unquotedValue and missingComma.
HeaderResult readHeaderPair(HeaderCursor& cursor, std::wstring& key, std::wstring& value);

// Lines of a text: 0 for an empty one, else 1 plus its line feeds.
std::int32_t countLines(const std::string& text);
