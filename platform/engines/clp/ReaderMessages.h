#pragma once
// The messages of CoinUtils' file readers, kept instead of printed: the
// default handler prints them on the standard output, where they would
// come before the result document. Informational ones are dropped; the
// warnings and errors are kept, each without its number ("Coin3005W").

#include <CoinMessageHandler.hpp>

#include <string>
#include <vector>

namespace Corvane::ClpEngine {

class ReaderMessages : public CoinMessageHandler {
 public:
  ReaderMessages();
  int print() override;
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<std::string> problems_;
};

// A text of the readers (a name, a message) as a wide text, byte by byte.
std::wstring readerText(const char* text);

// A message of the readers as a sentence: without its marks ("### ",
// "ERROR: "), its place in their code ("CoinLpIO::readLp(): ") and the
// blanks after it, ending in a full stop.
std::wstring readerSentence(std::string message);

}  // namespace Corvane::ClpEngine
