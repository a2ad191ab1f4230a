#include "platform/engines/clp/ReaderMessages.h"

namespace Corvane::ClpEngine {

// CoinLpIO gives its warnings at level 1, CoinMpsIO at level 0.
ReaderMessages::ReaderMessages() {
  setLogLevel(1);
  setPrefix(false);
}

int ReaderMessages::print() {
  if (currentMessage().severity() != 'I') problems_.emplace_back(messageBuffer());
  return 0;
}

}  // namespace Corvane::ClpEngine
