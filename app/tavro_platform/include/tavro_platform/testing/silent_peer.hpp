#pragma once

#include "tavro_platform/testing/loopback_listener.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace tavro::platform::testing {

// A server on 127.0.0.1 that takes one request, sends the start of a reply
// (nothing, part of its headers, or its headers and part of its body) and
// then falls silent, the connection open, until the test lets it send the
// rest or the client hangs up: a server that stopped answering, or a slow
// one still at work.
class SilentPeer {
 public:
  explicit SilentPeer(std::string start = "", std::string rest = "")
      : start_(std::move(start)), rest_(std::move(rest)) {
    listener_ = listenOnLoopback(port_);
    thread_ = std::thread([this] { serveOne(); });
  }
  ~SilentPeer() {
    ending_ = true;
    shutdown(listener_, SHUT_RDWR);  // unblocks accept when no request came
    thread_.join();
    close(listener_);
  }
  SilentPeer(const SilentPeer&) = delete;
  SilentPeer& operator=(const SilentPeer&) = delete;

  std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // The request's head has arrived and the start of the reply is sent.
  bool heard() const { return heard_; }
  // The rest of the reply goes out, and the connection closes.
  void answer() { answering_ = true; }
  // The client closed the connection while the peer was silent.
  bool hungUp() const { return hungUp_; }

 private:
  void serveOne() {
    const int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    std::string received;
    char buffer[4096];
    while (received.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      received.append(buffer, static_cast<std::size_t>(n));
    }
    sendAll(connection, start_);
    heard_ = true;
    while (!ending_ && !answering_) {
      pollfd watched{connection, POLLIN, 0};
      if (poll(&watched, 1, 5) > 0 && recv(connection, buffer, sizeof buffer, 0) <= 0) {
        hungUp_ = true;
        break;
      }
    }
    if (answering_) sendAll(connection, rest_);
    close(connection);
  }

  static void sendAll(int connection, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
      const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  std::string start_;
  std::string rest_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> heard_{false};
  std::atomic<bool> answering_{false};
  std::atomic<bool> hungUp_{false};
  std::atomic<bool> ending_{false};
  std::thread thread_;
};

}  // namespace tavro::platform::testing
