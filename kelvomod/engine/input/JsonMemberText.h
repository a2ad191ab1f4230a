#pragma once
// The members of a JSON object found in its text, without building a JSON
// value: every value is checked and stepped over, and each member is kept
// as views of its key and its value's text. The reading is strict: it
// takes only what any JSON reader takes in the same way (blanks of space,
// tab and line ends; no comments; numbers as the JSON grammar writes them;
// strings without raw control characters or \u escapes; at most 100 levels
// of nesting) and reports anything else as unreadable, so that the caller
// can leave such a text to the JSON library.

#include <optional>
#include <string_view>
#include <vector>

namespace Vexaro::Kelvo {

struct JsonMemberText {
  std::string_view key;    // the key's text between its quotes, escapes as written
  bool keyEscaped = false;  // the key holds a backslash escape
  std::string_view value;  // the value's whole text
};

// The members, in order, of the object that makes up the whole text (blanks
// around it allowed); nothing when the text is not such an object or the
// strict reading cannot tell.
std::optional<std::vector<JsonMemberText>> jsonObjectMembers(std::string_view text);
// The same for a text known to be strictly readable (a member value that
// jsonObjectMembers gave, or one within it): nested containers are stepped
// over without checking them again.
std::optional<std::vector<JsonMemberText>> knownJsonObjectMembers(std::string_view text);

enum class JsonMemberSearch { Found, Absent, Unsure };

// Looks for the one member whose key is exactly key (an unescaped key) and
// sets value to its text. Unsure when more than one member has that key or
// when an escaped key could be it.
JsonMemberSearch findJsonMember(const std::vector<JsonMemberText>& members, std::string_view key,
                                std::string_view& value);

}  // namespace Vexaro::Kelvo
