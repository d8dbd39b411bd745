#pragma once

#include "tavro_platform/testing/loopback_listener.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace tavro::platform::testing {

// Takes one request on a plain socket on 127.0.0.1 and keeps its head
// exactly as sent: the fake server's parser drops headers with empty values.
class RawRecorder {
 public:
  // replyFields: the reply's header lines, each ending in CRLF, besides its
  // length and "Connection: close".
  explicit RawRecorder(std::string replyBody = "", std::string replyFields = "Content-Type: application/json\r\n")
      : replyBody_(std::move(replyBody)), replyFields_(std::move(replyFields)) {
    listener_ = listenOnLoopback(port_);
    thread_ = std::thread([this] { answerOne(); });
  }
  ~RawRecorder() {
    // Unblocks accept when no request ever came.
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }
  RawRecorder(const RawRecorder&) = delete;
  RawRecorder& operator=(const RawRecorder&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The request line and headers; valid once the request has been answered.
  const std::string& head() const { return head_; }

 private:
  void answerOne() {
    const int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    std::string received;
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos && readSome(connection, buffer, received)) {
    }
    if (headEnd != std::string::npos) {
      head_ = received.substr(0, headEnd + 2);
      // Read the whole body, so that closing does not reset the connection.
      const std::size_t wanted = headEnd + 4 + contentLength();
      while (received.size() < wanted && readSome(connection, buffer, received)) {
      }
    }
    const std::string reply = "HTTP/1.1 200 OK\r\n" + replyFields_ +
                              "Content-Length: " + std::to_string(replyBody_.size()) + "\r\nConnection: close\r\n\r\n" +
                              replyBody_;
    // A client may hang up partway: that ends the reply, with no SIGPIPE.
    for (std::size_t sent = 0; sent < reply.size();) {
      const ssize_t n = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    close(connection);
  }

  static bool readSome(int connection, char (&buffer)[4096], std::string& into) {
    const ssize_t n = read(connection, buffer, sizeof buffer);
    if (n <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  std::size_t contentLength() const {
    const std::string name = "\r\nContent-Length:";
    const std::size_t at = head_.find(name);
    return at == std::string::npos ? 0 : std::strtoul(head_.c_str() + at + name.size(), nullptr, 10);
  }

  std::string replyBody_;
  std::string replyFields_;
  int listener_ = -1;
  int port_ = 0;
  std::string head_;
  std::thread thread_;
};

}  // namespace tavro::platform::testing
