#pragma once
// A request line: Name or Name(argument, ...), with quoted parts and
// backslash escapes inside them, continued on the next lines while the
// closing parenthesis has not come.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Ambrell {

struct Request {
  std::string name;
  std::vector<std::string> arguments;  // trimmed; none without parentheses
  bool complete = true;                // false when the input ended before ")"
};

// nextLine gives the continuation lines (no value when the input ended).
Request parseRequest(const std::string& firstLine,
                     const std::function<std::optional<std::string>()>& nextLine);

}  // namespace Ambrell
