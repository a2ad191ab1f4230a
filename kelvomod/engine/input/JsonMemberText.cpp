#include "kelvomod/engine/input/JsonMemberText.h"

#include "kelvomod/engine/input/JsonTextCursor.h"

namespace Vexaro::Kelvo {
namespace {

constexpr int kMaxMemberTextNesting = 100;

class StrictJsonText : JsonTextCursor {
 public:
  explicit StrictJsonText(std::string_view text) : JsonTextCursor(text) {}

  std::vector<JsonMemberText> wholeObject() {
    std::vector<JsonMemberText> members;
    skipBlanks();
    expect('{');
    if (!next('}')) {
      do {
        JsonMemberText member;
        skipBlanks();
        member.key = string(member.keyEscaped);
        expect(':');
        skipBlanks();
        const char* start = p_;
        value(1);
        member.value = std::string_view(start, static_cast<std::size_t>(p_ - start));
        members.push_back(member);
      } while (next(','));
      expect('}');
    }
    skipBlanks();
    if (!atEnd()) jsonTextUnsure();
    return members;
  }

 private:
  // Steps over the value that starts here (blanks skipped before).
  void value(int depth) {
    if (p_ == end_) jsonTextUnsure();
    switch (*p_) {
      case '{':
      case '[':
        container(depth + 1);
        return;
      case '"': {
        bool escaped = false;
        string(escaped);
        return;
      }
      case 't':
        return literal("true");
      case 'f':
        return literal("false");
      case 'n':
        return literal("null");
      default:
        number();
    }
  }

  void container(int depth) {
    if (depth > kMaxMemberTextNesting) jsonTextUnsure();
    const bool object = *p_++ == '{';
    const char close = object ? '}' : ']';
    if (next(close)) return;
    do {
      skipBlanks();
      if (object) {
        bool escaped = false;
        string(escaped);
        expect(':');
        skipBlanks();
      }
      value(depth);
    } while (next(','));
    expect(close);
  }

  // The text between the quotes of the string that starts here.
  std::string_view string(bool& escaped) {
    if (p_ == end_ || *p_ != '"') jsonTextUnsure();
    const char* start = ++p_;
    for (;; ++p_) {
      if (p_ == end_) jsonTextUnsure();
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') break;
      if (c < 0x20) jsonTextUnsure();
      if (c == '\\') {
        if (++p_ == end_) jsonTextUnsure();
        switch (*p_) {
          case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
            escaped = true;
            break;
          default:
            jsonTextUnsure();
        }
      }
    }
    return std::string_view(start, static_cast<std::size_t>(p_++ - start));
  }

  void literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      jsonTextUnsure();
    p_ += word.size();
  }
};

}  // namespace

std::optional<std::vector<JsonMemberText>> jsonObjectMembers(std::string_view text) {
  try {
    return StrictJsonText(text).wholeObject();
  } catch (const JsonTextUnsure&) {
    return std::nullopt;
  }
}

JsonMemberSearch findJsonMember(const std::vector<JsonMemberText>& members, std::string_view key,
                                std::string_view& value) {
  JsonMemberSearch search = JsonMemberSearch::Absent;
  for (const JsonMemberText& member : members) {
    if (member.keyEscaped) return JsonMemberSearch::Unsure;
    if (member.key != key) continue;
    if (search == JsonMemberSearch::Found) return JsonMemberSearch::Unsure;
    search = JsonMemberSearch::Found;
    value = member.value;
  }
  return search;
}

}  // namespace Vexaro::Kelvo
