#pragma once
// The state one request needs: the shim's forwarders, the server's own
// last-error text, the input for follow-up lines, and the output the
// replies go to.

#include "bridge/server/RequestInput.h"
#include "bridge/server/RequestParser.h"
#include "bridge/server/Shim.h"

#include <string>
#include <string_view>
#include <vector>

namespace Ambrell {

struct Server {
  Shim shim;
  // Set by a failed load, a caught exception or a failed SetLogFile; never
  // cleared.
  std::string lastError;
  RequestInput& input;
  int outputFd;
};

// Sends the reply written so far and empties it (a long reply goes out in
// pieces); a client that has gone is not written to.
void sendReplyPiece(const Server& server, std::string& reply);

// Reply pieces: decimal integers, byte texts and wide texts as UTF-8.
void writeInt(std::string& reply, long long value);
void writeText(std::string& reply, const std::string& text);
void writeWideText(std::string& reply, std::wstring_view text);

// Answers one request, appending the whole reply (final line feed
// included). True for "exit" and "quit".
bool handleRequest(Server& server, const Request& request, std::string& reply);

// The batch commands (one argument: the query id; UpdateTable: its
// arguments, its follow-up lines read from the input).
void queryGetColumnNames(Server& server, int queryId, std::string& reply);
void queryGetColumnTypes(Server& server, int queryId, std::string& reply);
void queryGetData(Server& server, int queryId, std::string& reply);
void updateTable(Server& server, const std::vector<std::string>& arguments, std::string& reply);

// The texts of a column's first rows: the lengths first, then the texts
// into one buffer, each NUL-terminated there.
struct ColumnTexts {
  std::wstring buffer;
  std::vector<std::wstring_view> rows;
};
// A negative result when a fetch failed.
int fetchStringColumn(Server& server, int queryId, int column, int rows, ColumnTexts& texts);

// The shim's last error for a wrong number of arguments.
void setInvalidArgumentCount(const Server& server);

}  // namespace Ambrell
