/*
 * Splits a request into its name and arguments in one pass over the characters, keeping the quote
 * and escape states as it goes. F(a, "b,c") gives the arguments a and b,c.
 */
#include "bridge/server/RequestParser.h"

#include "bridge/server/TextConversion.h"

namespace Ambrell {

Request parseRequest(const std::string& firstLine,
                     const std::function<std::optional<std::string>()>& nextLine) {
  Request request;
  const auto open = firstLine.find('(');
  request.name = firstLine.substr(0, open);
  if (open == std::string::npos) return request;

  std::string line = firstLine;
  std::size_t i = open + 1;
  std::string argument;
  bool quoted = false, escaped = false;
  for (;;) {
    // Line breaks add nothing to the argument, and an open quote or escape carries over to the
    // next line.
    if (i == line.size()) {
      std::optional<std::string> more = nextLine();
      if (!more) {
        request.complete = false;
        return request;
      }
      line = std::move(*more);
      i = 0;
      continue;
    }
    const char c = line[i++];
    if (escaped) {
      argument += c;
      escaped = false;
    } else if (quoted) {
      if (c == '\\') escaped = true;
      else if (c == '"') quoted = false;
      else argument += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',' || c == ')') {
      // Trimming comes after the quotes are removed, so it also takes blanks at the ends of a
      // quoted part. Name() gives one empty argument, and text after the closing parenthesis is
      // ignored.
      request.arguments.push_back(trim(argument));
      argument.clear();
      if (c == ')') return request;
    } else {
      argument += c;
    }
  }
}

}  // namespace Ambrell
