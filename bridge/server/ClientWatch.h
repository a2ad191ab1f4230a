#pragma once
// In pipe mode the client is watched while a request is handled, too: a
// long query or a table update waiting for a lock must not outlive the
// client. When the parent process is gone, or nobody reads the replies any
// more, the server ends at once with -5 (as a wait for input does): the
// query stops with the process, and an update not yet committed leaves
// nothing behind, since the database rolls it back.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Ambrell {

class ClientWatch {
 public:
  // watch false (console mode): nothing is watched and no thread runs.
  ClientWatch(bool watch, long parentId, int outputFd);
  ~ClientWatch();
  ClientWatch(const ClientWatch&) = delete;
  ClientWatch& operator=(const ClientWatch&) = delete;

  // While it lives the client is checked about ten times a second.
  class Handling {
   public:
    explicit Handling(ClientWatch& watch) : watch_(watch) { watch_.setHandling(true); }
    ~Handling() { watch_.setHandling(false); }
    Handling(const Handling&) = delete;
    Handling& operator=(const Handling&) = delete;

   private:
    ClientWatch& watch_;
  };

 private:
  void setHandling(bool handling);
  void run();
  bool clientGone() const;

  long parentId_;
  int outputFd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool handling_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace Ambrell
