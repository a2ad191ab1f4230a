#pragma once
// Captured member texts ("parameters : {...}") cut down to their JSON and
// parsed. An empty text stands for the empty object.

#include <cpprest/json.h>

#include <string>

namespace Vexaro::Kelvo {

// "{}" for an empty text; else the text from its first bracket, "{" or
// "[", where the member's JSON begins (a list may hold objects:
// "learners : [{…}, …]"); std::out_of_range naming the text when it holds
// neither.
std::wstring cutJsonText(const std::wstring& captured);
// The same, cut at the first "[" only.
std::wstring cutJsonArrayText(const std::wstring& captured);
// The text from its first "{" on ("{}" when empty); std::out_of_range
// without one.
std::wstring cutJsonObjectText(const std::wstring& captured);

// A wide JSON text parsed (web::json::json_exception when malformed).
web::json::value parseJsonText(const std::wstring& text);

}  // namespace Vexaro::Kelvo
