/*
 * Checks a reader that splits the text of a JSON object into its top-level members without
 * building a document. Keys and values come back as raw text, escapes and inner blanks included.
 * It answers only for text it is sure to read as the JSON library would, and otherwise returns
 * nothing so that the library can decide. The variant for text already known to be readable must
 * list the same members, and findJsonMember then looks up a key in such a list.
 */
#include "kelvomod/engine/input/JsonMemberText.h"

#include <gtest/gtest.h>

#include <string>

namespace Vexaro::Kelvo {
namespace {

// The members as "key=value;" (an escaped key marked "\"), or "unsure";
// known: listed as a text known to be readable.
std::string membersText(std::string_view text, bool known = false) {
  const auto members = known ? knownJsonObjectMembers(text) : jsonObjectMembers(text);
  // Kept apart from the empty string, which is the right answer for an object without members.
  if (!members) return "unsure";
  std::string listed;
  for (const JsonMemberText& member : *members)
    listed += std::string(member.keyEscaped ? "\\" : "") + std::string(member.key) + "=" +
              std::string(member.value) + ";";
  return listed;
}

TEST(JsonMemberText, MembersOfTheWholeObject) {
  // Blanks around a value are dropped but those inside it stay. A repeated key is listed each
  // time, in order, and numbers are never converted, so 1e999 passes although no double can hold
  // it.
  const struct {
    std::string text;
    std::string members;
  } cases[] = {
      {"{}", ""},
      {" \r\n\t{ \"a\" :\t[ 1 , { \"b\" : null } ] ,\n\"c\":\"x\" } \n",
       "a=[ 1 , { \"b\" : null } ];c=\"x\";"},
      {R"({"a":{"a":{"a":1}},"a":-0.5e+3})", R"(a={"a":{"a":1}};a=-0.5e+3;)"},
      {R"({"k\"\\\/\b\f\n\r\t":"v\"\\\/\b\f\n\r\t"})",
       R"(\k\"\\\/\b\f\n\r\t="v\"\\\/\b\f\n\r\t";)"},
      {"{\"\":true,\"gr\xc3\xb6\xc3\x9f\x65\":false,\"\x7f\":0}",
       "=true;gr\xc3\xb6\xc3\x9f\x65=false;\x7f=0;"},
      {R"({"n":[1E2,0,-0,0.0e-0,123456789012345678901234567890,1e999]})",
       "n=[1E2,0,-0,0.0e-0,123456789012345678901234567890,1e999];"},
      // Brackets and escaped quotes inside strings of nested values.
      {R"({"a":["]","\"}\\",{"b":"{["}],"c":{"d":"]}"},"e":1})",
       R"(a=["]","\"}\\",{"b":"{["}];c={"d":"]}"};e=1;)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(membersText(c.text), c.members);
    EXPECT_EQ(membersText(c.text, true), c.members);
  }
}

// What the JSON library reads otherwise (comments, other blanks, escapes
// it decodes, leading zeros, a byte-order mark), or refuses.
TEST(JsonMemberText, LeavesAnythingElseToTheLibrary) {
  const std::string texts[] = {
      "[1]",
      "\"a\"",
      "",
      R"({"a":1} x)",
      R"({"a":1}{})",
      R"({"a":1,})",
      R"({"a" 1})",
      R"({"a":1)",
      R"({"a":[1,]})",
      R"({"a":[1})",
      R"({"a":{"b"}})",
      R"({a:1})",
      R"({"a":/* note */1})",
      "{\"a\":1}// note",
      "\f{\"a\":1}",
      "{\"a\":\v1}",
      "\xef\xbb\xbf{\"a\":1}",
      R"({"a":"\u0041"})",
      R"({"\u0061":1})",
      R"({"a":"\x"})",
      "{\"a\":\"t\tb\"}",
      "{\"a\":\"\x01\"}",
      R"({"a":"open})",
      R"({"a":"\)",
      R"({"a":01})",
      R"({"a":1.})",
      R"({"a":.5})",
      R"({"a":+1})",
      R"({"a":1e})",
      R"({"a":-})",
      R"({"a":NaN})",
      R"({"a":tru})",
      R"({"a":nulls})",
      R"({"a":True})",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(jsonObjectMembers(text));
  }
}

TEST(JsonMemberText, NestingBeyondAHundredLevelsIsLeftToTheLibrary) {
  // The outer object counts as the first level, so there is one array fewer than levels: 100 is
  // the object and 99 arrays, the deepest text still read.
  const auto nested = [](int levels) {
    return "{\"a\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
  };
  EXPECT_NE(membersText(nested(100)), "unsure");
  EXPECT_EQ(membersText(nested(101)), "unsure");
}

TEST(JsonMemberText, FindsOnlyAMemberItIsSureOf) {
  // The key looked for is b. Two entries for it leave open which one counts, while a repeated a
  // does no harm. An escaped key might spell b once decoded, so its presence makes the answer
  // Unsure, even beside a plain b. Letter case matters, so B is not a match.
  const struct {
    std::string text;
    JsonMemberSearch search;
    std::string value;
  } cases[] = {
      {R"({"a":1,"b":[2]})", JsonMemberSearch::Found, "[2]"},
      {R"({"a":1,"B":2})", JsonMemberSearch::Absent, ""},
      {R"({"b":1,"a":2,"b":3})", JsonMemberSearch::Unsure, ""},
      {R"({"a":1,"a":1,"b":2})", JsonMemberSearch::Found, "2"},
      {R"({"\/b":1,"b":2})", JsonMemberSearch::Unsure, ""},
      {R"({"b\n":1})", JsonMemberSearch::Unsure, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string_view value;
    const auto members = jsonObjectMembers(c.text);
    // The list is dereferenced below, so the test stops here if the text could not be split.
    ASSERT_TRUE(members);
    EXPECT_EQ(findJsonMember(*members, "b", value), c.search);
    // A value is expected just for a found member; for the other outcomes its content is left
    // open.
    if (c.search == JsonMemberSearch::Found) {
      EXPECT_EQ(value, c.value);
    }
  }
}

}  // namespace
}  // namespace Vexaro::Kelvo
