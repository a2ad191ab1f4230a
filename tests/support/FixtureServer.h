#pragma once
// An HTTP server on 127.0.0.1 (a port the system picks) for one test: it
// answers each request with the raw response text set for its target,
// 404 for any other, and keeps the heads of the requests it received. A
// response "hang" is never sent: the connection is held for a second and
// closed. A response set with respondSlowly comes in four parts, each
// after a pause. The server stops when the object goes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kelvo::test {

class FixtureServer {
 public:
  FixtureServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~FixtureServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
  }
  FixtureServer(const FixtureServer&) = delete;
  FixtureServer& operator=(const FixtureServer&) = delete;

  // The raw response text to a request for target (path and query).
  void respond(const std::string& target, const std::string& response) {
    std::lock_guard<std::mutex> lock(mutex_);
    responses_[target] = response;
  }
  void respondSlowly(const std::string& target, const std::string& response,
                     std::chrono::milliseconds pause) {
    respond(target, response);
    std::lock_guard<std::mutex> lock(mutex_);
    pauses_[target] = pause;
  }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

  // A complete response with the status line's code and text, the body and
  // the extra header lines (each ending in \r\n).
  static std::string response(const std::string& status, const std::string& body,
                              const std::string& headers = "") {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + headers + "\r\n" + body;
  }

 private:
  void serve() {
    while (!stopping_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, 50) <= 0) continue;
      const int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      answer(connection);
      close(connection);
    }
  }

  void answer(int connection) {
    std::string head;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (head.find("\r\n\r\n") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      pollfd readable{connection, POLLIN, 0};
      if (poll(&readable, 1, 50) <= 0) continue;
      const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      head.append(buffer, std::size_t(got));
    }
    const std::size_t start = head.find(' ') + 1;
    const std::string target = head.substr(start, head.find(' ', start) - start);
    std::string reply = response("404 Not Found", "{}");
    std::chrono::milliseconds pause{0};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(head);
      const auto found = responses_.find(target);
      if (found != responses_.end()) reply = found->second;
      const auto paused = pauses_.find(target);
      if (paused != pauses_.end()) pause = paused->second;
    }
    if (reply == "hang") {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      return;
    }
    const int parts = pause.count() > 0 ? 4 : 1;
    const std::size_t part = reply.size() / parts + 1;
    for (std::size_t sent = 0; sent < reply.size();) {
      if (pause.count() > 0 && !waited(pause)) return;
      const std::size_t end = std::min(reply.size(), sent + part);
      while (sent < end) {
        const ssize_t put = send(connection, reply.data() + sent, end - sent, MSG_NOSIGNAL);
        if (put <= 0) return;
        sent += std::size_t(put);
      }
    }
  }

  // Waits for the pause; false when the server stops meanwhile.
  bool waited(std::chrono::milliseconds pause) const {
    const auto end = std::chrono::steady_clock::now() + pause;
    while (std::chrono::steady_clock::now() < end) {
      if (stopping_) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  std::map<std::string, std::string> responses_;
  std::map<std::string, std::chrono::milliseconds> pauses_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

}  // namespace kelvo::test
