#pragma once
// A trial read of an LP text by CoinLpIO in a child process of its own.
// CoinLpIO frees none of the buffers it allocated when it throws on a text
// it cannot read (about half a megabyte each time): the child's memory
// goes with the child, and the text is read in this process only once the
// trial has read it without a throw, which the same text then never gives.

#include <string>

namespace Corvane::ClpEngine {

struct LpTrial {
  enum class Outcome {
    reads,    // CoinLpIO reads the text without a throw
    throws,   // it throws: message holds its message
    stopped,  // the child ended without telling (CoinLpIO crashed)
    untried,  // no child could be started: the text is read here
  };
  Outcome outcome = Outcome::untried;
  std::string message;
};

LpTrial tryLpRead(const std::string& text);

}  // namespace Corvane::ClpEngine
