#pragma once
// Database connection strings of data sources and evaluation targets:
// ";"-separated Key=Value pieces, read into the settings that the database
// readers and writers take. Keys are
// matched exactly (letter case counts, nothing is trimmed); there is no
// quoting, so a value holds neither ";" nor "=". The settings only ever
// reach the readers as arguments: never a shell or an SQL text, and the
// password never a message.

#include <string>

namespace Vexaro::Kelvo {

struct ConnectionSettings {
  std::wstring server;
  std::wstring database;
  bool trustedConnection = false;  // "trusted_connection" is exactly "Yes"
  std::wstring userId;
  std::wstring password;
};

// Never fails: a piece without "=" or with more than one is skipped, and
// missing keys keep their defaults. A piece that repeats an earlier one
// exactly is skipped; of the other pieces with one key the last counts
// ("Server=a;Server=b;Server=a" gives "b").
ConnectionSettings parseConnectionString(const std::wstring& text);

}  // namespace Vexaro::Kelvo
