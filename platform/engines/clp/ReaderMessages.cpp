/*
 * Collects the readers' warnings and errors as they are raised, and turns their bytes into wide
 * sentences.
 */
#include "platform/engines/clp/ReaderMessages.h"

#include <string_view>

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

std::wstring readerText(const char* text) {
  std::wstring wide;
  for (const char* c = text ? text : ""; *c; ++c) wide.push_back(static_cast<unsigned char>(*c));
  return wide;
}

std::wstring readerSentence(std::string message) {
  // Taken off in this order, so "### ERROR: x" becomes "x".
  for (const std::string_view mark : {"### ", "ERROR: "})
    if (message.rfind(mark, 0) == 0) message.erase(0, mark.size());
  const std::size_t source = message.find("(): ");
  if (source != std::string::npos) message.erase(0, source + 4);
  // With nothing but blanks left, npos + 1 is 0 and the whole text goes.
  message.erase(message.find_last_not_of(" \n") + 1);
  return readerText(message.c_str()) + L".";
}

}  // namespace Corvane::ClpEngine
