/*
 * A small HTTP server on the loopback address for tests of connection reuse. One thread accepts
 * connections and starts a further thread for each, which reads requests in turn, records them and
 * sends what the given answer function returns. The mutex guards the lists shared between threads;
 * the destructor wakes the blocked threads and joins them before closing any socket.
 */
#include "tavro_platform/testing/kept_alive_peer.hpp"

#include "tavro_platform/testing/loopback_listener.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace tavro::platform::testing {
namespace {

// False means that the peer closed, the read failed or the destructor shut the socket down; the
// callers end the connection in each case.
bool readMore(int connection, std::string& into) {
  char buffer[4096];
  const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
  if (n <= 0) return false;
  into.append(buffer, static_cast<std::size_t>(n));
  return true;
}

// Knows two spellings of the header; with neither present the body counts as empty. The leading
// line break keeps a longer header name that ends alike from matching.
std::size_t contentLength(const std::string& head) {
  for (const char* name : {"\r\nContent-Length:", "\r\ncontent-length:"}) {
    const std::size_t at = head.find(name);
    if (at != std::string::npos) return std::strtoul(head.c_str() + at + std::string_view(name).size(), nullptr, 10);
  }
  return 0;
}

// MSG_NOSIGNAL turns writing to a closed connection into an error return, where SIGPIPE would end
// the test process.
void sendAll(int connection, const std::string& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

KeptAlivePeer::KeptAlivePeer(Answer answer) : answer_(std::move(answer)) {
  listener_ = listenOnLoopback(port_);
  acceptor_ = std::thread([this] { acceptAll(); });
}

KeptAlivePeer::~KeptAlivePeer() {
  shutdown(listener_, SHUT_RDWR);  // unblocks accept
  // Once the acceptor has ended, no connection or server thread can be added, so the lists may be
  // walked.
  acceptor_.join();
  {
    const std::lock_guard lock(mutex_);
    for (int connection : connections_) shutdown(connection, SHUT_RDWR);  // unblocks their reads
  }
  // Joined without the mutex, as a server may still need it to record its request.
  for (std::thread& server : servers_) server.join();
  // Closed only here, so that no number is reused while a server runs.
  for (int connection : connections_) close(connection);
  close(listener_);
}

std::string KeptAlivePeer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<KeptAlivePeer::Request> KeptAlivePeer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t KeptAlivePeer::count(const std::string& method, const std::string& path) const {
  std::size_t n = 0;
  for (const Request& request : requests()) n += request.method == method && request.path == path;
  return n;
}

std::string KeptAlivePeer::json(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: keep-alive\r\n\r\n" + body;
}

void KeptAlivePeer::acceptAll() {
  for (int order = 1;; ++order) {
    const int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    const std::lock_guard lock(mutex_);
    connections_.push_back(connection);
    // The number counts connections from 1, so two requests with the same number came over one
    // kept connection.
    servers_.emplace_back([this, connection, order] { serve(connection, order); });
  }
}

void KeptAlivePeer::serve(int connection, int order) {
  std::string received;
  for (;;) {
    std::size_t headEnd;
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos) {
      if (!readMore(connection, received)) return;
    }
    const std::string head = received.substr(0, headEnd + 2);
    // With the blank line found at 60 and a body of 5 bytes, the body starts at 64 and the request
    // ends at 69.
    const std::size_t whole = headEnd + 4 + contentLength(head);
    while (received.size() < whole) {
      if (!readMore(connection, received)) return;
    }
    Request request;
    const std::size_t space = head.find(' ');
    const std::size_t secondSpace = head.find(' ', space + 1);
    request.method = head.substr(0, space);
    request.path = head.substr(space + 1, secondSpace - space - 1);
    request.body = received.substr(headEnd + 4, whole - headEnd - 4);
    request.connection = order;
    // Bytes past this request belong to the next one and stay for the next turn.
    received.erase(0, whole);
    {
      // Recorded before it is answered, so a client holding the reply finds its request in the
      // list. The lock is released before answer_ runs, which may thus call requests(), but may
      // also run on several connections at once.
      const std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    const std::optional<std::string> reply = answer_(request);
    if (!reply) {
      // Read whole, so the close is a plain end of the connection, not a reset.
      shutdown(connection, SHUT_RDWR);
      return;
    }
    sendAll(connection, *reply);
  }
}

}  // namespace tavro::platform::testing
