#include "kelvomod/engine/input/JsonMemberText.h"

#include <gtest/gtest.h>

#include <string>

namespace Vexaro::Kelvo {
namespace {

// The members as "key=value;" (an escaped key marked "\"), or "unsure".
std::string membersText(std::string_view text) {
  const auto members = jsonObjectMembers(text);
  if (!members) return "unsure";
  std::string listed;
  for (const JsonMemberText& member : *members)
    listed += std::string(member.keyEscaped ? "\\" : "") + std::string(member.key) + "=" +
              std::string(member.value) + ";";
  return listed;
}

TEST(JsonMemberText, MembersOfTheWholeObject) {
  const struct {
    std::string text;
    std::string members;
  } cases[] = {
      {"{}", ""},
      {" \r\n\t{ \"a\" :\t[ 1 , { \"b\" : null } ] ,\n\"c\":\"x\" } \n", "a=[ 1 , { \"b\" : null } ];c=\"x\";"},
      {R"({"a":{"a":{"a":1}},"a":-0.5e+3})", R"(a={"a":{"a":1}};a=-0.5e+3;)"},
      {R"({"k\"\\\/\b\f\n\r\t":"v\"\\\/\b\f\n\r\t"})", R"(\k\"\\\/\b\f\n\r\t="v\"\\\/\b\f\n\r\t";)"},
      {"{\"\":true,\"gr\xc3\xb6\xc3\x9f\x65\":false,\"\x7f\":0}", "=true;gr\xc3\xb6\xc3\x9f\x65=false;\x7f=0;"},
      {R"({"n":[1E2,0,-0,0.0e-0,123456789012345678901234567890,1e999]})",
       "n=[1E2,0,-0,0.0e-0,123456789012345678901234567890,1e999];"},
      // What the JSON library reads otherwise, or refuses.
      {"[1]", "unsure"},
      {"\"a\"", "unsure"},
      {"", "unsure"},
      {R"({"a":1} x)", "unsure"},
      {R"({"a":1}{})", "unsure"},
      {R"({"a":1,})", "unsure"},
      {R"({"a" 1})", "unsure"},
      {R"({"a":1)", "unsure"},
      {R"({"a":[1,]})", "unsure"},
      {R"({"a":[1})", "unsure"},
      {R"({"a":{"b"}})", "unsure"},
      {R"({a:1})", "unsure"},
      {R"({"a":/* note */1})", "unsure"},
      {"{\"a\":1}// note", "unsure"},
      {"\f{\"a\":1}", "unsure"},
      {"{\"a\":\v1}", "unsure"},
      {"\xef\xbb\xbf{\"a\":1}", "unsure"},
      {R"({"a":"\u0041"})", "unsure"},
      {R"({"\u0061":1})", "unsure"},
      {R"({"a":"\x"})", "unsure"},
      {"{\"a\":\"t\tb\"}", "unsure"},
      {"{\"a\":\"\x01\"}", "unsure"},
      {R"({"a":"open})", "unsure"},
      {R"({"a":"\)", "unsure"},
      {R"({"a":01})", "unsure"},
      {R"({"a":1.})", "unsure"},
      {R"({"a":.5})", "unsure"},
      {R"({"a":+1})", "unsure"},
      {R"({"a":1e})", "unsure"},
      {R"({"a":-})", "unsure"},
      {R"({"a":NaN})", "unsure"},
      {R"({"a":tru})", "unsure"},
      {R"({"a":nulls})", "unsure"},
      {R"({"a":True})", "unsure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(membersText(c.text), c.members);
  }
}

TEST(JsonMemberText, NestingBeyondAHundredLevelsIsLeftToTheLibrary) {
  const auto nested = [](int levels) {
    return "{\"a\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
  };
  EXPECT_NE(membersText(nested(100)), "unsure");
  EXPECT_EQ(membersText(nested(101)), "unsure");
}

TEST(JsonMemberText, FindsOnlyAMemberItIsSureOf) {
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
    ASSERT_TRUE(members);
    EXPECT_EQ(findJsonMember(*members, "b", value), c.search);
    if (c.search == JsonMemberSearch::Found) {
      EXPECT_EQ(value, c.value);
    }
  }
}

}  // namespace
}  // namespace Vexaro::Kelvo
