/*
 * Checks how parseRequest turns request text into a name, a list of arguments and a complete flag,
 * and how it asks a callback for further lines while an argument list is open. Both tests feed it
 * through one helper that hands out a deque line by line, so an empty deque plays the end of
 * input.
 */
#include "bridge/server/RequestParser.h"

#include <gtest/gtest.h>

#include <deque>

using Ambrell::parseRequest;
using Ambrell::Request;

namespace {

// Parses the first line, taking continuation lines from the rest.
Request parsedLines(std::deque<std::string> lines) {
  // Needs at least one line, since front() of an empty deque is undefined.
  const std::string first = lines.front();
  lines.pop_front();
  return parseRequest(first, [&]() -> std::optional<std::string> {
    if (lines.empty()) return std::nullopt;
    std::string next = lines.front();
    lines.pop_front();
    return next;
  });
}

}  // namespace

TEST(AmbrellRequestParser, SplitsNameAndArguments) {
  // No parentheses give no arguments, but "()" gives one empty argument. Blanks around an argument
  // go even inside quotes, and continuation lines join with nothing between them.
  struct Case {
    std::deque<std::string> lines;
    std::string name;
    std::vector<std::string> arguments;
  } cases[] = {
      {{"CreateDatabase"}, "CreateDatabase", {}},
      {{"CreateDatabase()"}, "CreateDatabase", {""}},
      {{"F(,)"}, "F", {"", ""}},
      {{"Name (x)"}, "Name ", {"x"}},
      {{"F( a , b )tail"}, "F", {"a", "b"}},
      {{"F(\"a,b)\", c)"}, "F", {"a,b)", "c"}},
      {{"F(\" x\\\"y \")"}, "F", {"x\"y"}},
      {{"F(\"a\\\\b\"c)"}, "F", {"a\\bc"}},
      {{"F(a(b)"}, "F", {"a(b"}},
      {{"F(\"first", "second\")"}, "F", {"firstsecond"}},
      {{"F(a,", "", "b)"}, "F", {"a", "b"}},
      {{"F(\"x\\", "y\")"}, "F", {"xy"}},
  };
  for (const Case& c : cases) {
    const Request request = parsedLines(c.lines);
    EXPECT_TRUE(request.complete) << c.lines.front();
    EXPECT_EQ(request.name, c.name) << c.lines.front();
    EXPECT_EQ(request.arguments, c.arguments) << c.lines.front();
  }
}

TEST(AmbrellRequestParser, InputEndingInsideARequestLeavesItIncomplete) {
  for (const char* line : {"F(a", "F(\"a", "F(\"a\\"})
    EXPECT_FALSE(parsedLines({line}).complete) << line;
}
