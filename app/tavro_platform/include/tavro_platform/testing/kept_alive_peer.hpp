#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavro::platform::testing {

// A server on 127.0.0.1 that keeps each connection open between requests,
// as any server of kept-alive connections does, and asks the test what to do
// with every request it has read whole: answer it, or close the connection
// without a byte of reply (a server that took the request, may have done its
// work, and then dropped the line).
class KeptAlivePeer {
 public:
  struct Request {
    std::string method;
    std::string path;
    std::string body;
    int connection = 0;  // the order of its connection, from 1
  };
  // The reply's whole bytes, or none to hang up.
  using Answer = std::function<std::optional<std::string>(const Request&)>;

  explicit KeptAlivePeer(Answer answer);
  ~KeptAlivePeer();
  KeptAlivePeer(const KeptAlivePeer&) = delete;
  KeptAlivePeer& operator=(const KeptAlivePeer&) = delete;

  std::string url(const std::string& path = "") const;
  // Every request that arrived, in order.
  std::vector<Request> requests() const;
  // The requests that arrived of that method and path.
  std::size_t count(const std::string& method, const std::string& path) const;

  // A 200 reply of that JSON that leaves the connection open.
  static std::string json(const std::string& body);

 private:
  void acceptAll();
  void serve(int connection, int order);

  Answer answer_;
  int listener_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::vector<int> connections_;
  std::vector<std::thread> servers_;
  std::thread acceptor_;
};

}  // namespace tavro::platform::testing
