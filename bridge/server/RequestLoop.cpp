#include "bridge/server/RequestLoop.h"

#include "bridge/server/ClientWatch.h"
#include "bridge/server/ServerLog.h"
#include "bridge/server/TextConversion.h"

#include <unistd.h>

#include <cerrno>

namespace Ambrell {

void sendReplyPiece(const Server& server, std::string& reply) {
  std::size_t sent = 0;
  while (sent < reply.size()) {
    const ssize_t n = write(server.outputFd, reply.data() + sent, reply.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the client is gone; the input watch ends the program
    sent += static_cast<std::size_t>(n);
  }
  reply.clear();
}

int runRequestLoop(Server& server) {
  ClientWatch watch(server.input.watching(), server.input.parentId(), server.outputFd);
  try {
    for (;;) {
      const std::optional<std::string> line = server.input.readLine();
      // The input has ended: no client can send a request any more.
      if (!line) return ExitParentGone;
      std::string reply;
      bool finished = false;
      try {
        const Request request = parseRequest(*line, [&] { return server.input.readLine(); });
        if (!request.complete) {
          reply = "-1\n";  // the input ended inside the request; nothing is called
        } else {
          const ClientWatch::Handling handling(watch);
          finished = handleRequest(server, request, reply);
        }
      } catch (const ServerExit&) {
        throw;  // the client is gone or silent while a request was read
      } catch (const RequestRefused& refused) {
        server.shim.SetError(refused.message);
        reply = "-1\n";
      } catch (...) {
        appendLog(kCaughtFailureText);
        server.lastError = kCaughtFailureText;
        reply += "-1\n";
      }
      sendReplyPiece(server, reply);
      if (finished) return ExitAnswered;
    }
  } catch (const ServerExit& exit) {
    return exit.code;
  }
}

}  // namespace Ambrell
