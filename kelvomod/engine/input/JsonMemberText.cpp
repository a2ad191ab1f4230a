/*
 * Splits the text of a JSON object into views of its keys and values, without building values or
 * resolving escapes. One cursor walks the text and steps over each member's value, either checking
 * nested containers fully or, for a text known to be readable, following only their brackets and
 * strings. Any doubt is thrown as JsonTextUnsure and becomes an empty optional at the entry
 * points. The members are views, so the text must outlive them. findJsonMember then searches the
 * list and reports doubt of its own.
 */
#include "kelvomod/engine/input/JsonMemberText.h"

#include "kelvomod/engine/input/JsonTextCursor.h"

#include <array>

namespace Vexaro::Kelvo {
namespace {

// Also bounds the recursion between value and container, and with it the use of the stack.
constexpr int kMaxMemberTextNesting = 100;

// The bytes that matter when a known text's container is stepped over.
enum class KnownTextByte : unsigned char { other, quote, open, close };

// Built at compile time. Bytes not set below stay zero, which is KnownTextByte::other because that
// enumerator comes first.
constexpr std::array<KnownTextByte, 256> kKnownTextByte = [] {
  std::array<KnownTextByte, 256> kinds{};
  kinds['"'] = KnownTextByte::quote;
  kinds['['] = kinds['{'] = KnownTextByte::open;
  kinds[']'] = kinds['}'] = KnownTextByte::close;
  return kinds;
}();

class StrictJsonText : JsonTextCursor {
 public:
  // A text known to be strictly readable has its containers stepped over
  // by their brackets alone.
  StrictJsonText(std::string_view text, bool known) : JsonTextCursor(text), known_(known) {}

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
        // The outer object is level 1, so a container directly inside it is entered at level 2.
        // Blanks were skipped before start was taken, so the view begins at the value's first
        // byte.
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
        if (known_)
          knownContainer();
        else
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

  // Steps over a container of a strictly readable text: its strings, and
  // brackets until the one that closes it.
  void knownContainer() {
    // A local cursor is used, and p_ moves only once the closing bracket is found. Both kinds of
    // bracket share one depth, which is enough only because the text is known to pair them
    // correctly: {"a":[1]} counts 1, 2, 1, 0.
    const char* p = p_;
    int depth = 0;
    while (p != end_) {
      // Runs of other bytes (numbers, blanks, literals) are passed at once.
      while (p != end_ && kKnownTextByte[static_cast<unsigned char>(*p)] == KnownTextByte::other)
        ++p;
      if (p == end_) break;
      const KnownTextByte kind = kKnownTextByte[static_cast<unsigned char>(*p++)];
      if (kind == KnownTextByte::quote) {
        // Strings are passed whole, so a bracket inside one does not change the depth. A backslash
        // takes the next byte with it, so an escaped quote does not end the string; the length
        // test keeps that step of two from leaving the text.
        while (p != end_ && *p != '"') {
          if (*p == '\\' && end_ - p < 2) jsonTextUnsure();
          p += *p == '\\' ? 2 : 1;
        }
        if (p == end_) break;
        ++p;
      } else if (kind == KnownTextByte::open) {
        ++depth;
      } else if (--depth == 0) {
        p_ = p;
        return;
      }
    }
    jsonTextUnsure();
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
            // The escape is only noted and its bytes stay as written. For a key, the flag later
            // warns findJsonMember that the text and the real key differ.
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
    // What follows the word is not examined here: "truex" passes this test, then fails at the
    // caller's check for a comma or closing bracket.
    if (static_cast<std::size_t>(end_ - p_) < word.size() ||
        std::string_view(p_, word.size()) != word)
      jsonTextUnsure();
    p_ += word.size();
  }

  const bool known_;
};

std::optional<std::vector<JsonMemberText>> membersOfObjectText(std::string_view text, bool known) {
  try {
    // Only the cursor's own doubt becomes an empty result; other exceptions, such as a failed
    // allocation, pass through.
    return StrictJsonText(text, known).wholeObject();
  } catch (const JsonTextUnsure&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::vector<JsonMemberText>> jsonObjectMembers(std::string_view text) {
  return membersOfObjectText(text, false);
}

std::optional<std::vector<JsonMemberText>> knownJsonObjectMembers(std::string_view text) {
  return membersOfObjectText(text, true);
}

JsonMemberSearch findJsonMember(const std::vector<JsonMemberText>& members, std::string_view key,
                                std::string_view& value) {
  JsonMemberSearch search = JsonMemberSearch::Absent;
  for (const JsonMemberText& member : members) {
    // A key written a\/b stands for a/b, so comparing the raw bytes could miss a match. One
    // escaped key makes the search unsure wherever it stands, even after a match.
    if (member.keyEscaped) return JsonMemberSearch::Unsure;
    if (member.key != key) continue;
    // The loop goes on after a match to detect a second one. By then value is already set, so it
    // is meaningful only when the result is Found.
    if (search == JsonMemberSearch::Found) return JsonMemberSearch::Unsure;
    search = JsonMemberSearch::Found;
    value = member.value;
  }
  return search;
}

}  // namespace Vexaro::Kelvo
