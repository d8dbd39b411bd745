#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavro::ai::testing {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string body;
  httplib::Headers headers;

  std::string header(const std::string& name) const;
  bool hasHeader(const std::string& name) const { return headers.count(name) > 0; }
};

// A real HTTP server on 127.0.0.1 that records every request that reaches it.
class FakeServer {
 public:
  FakeServer();
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  httplib::Server& server() { return server_; }
  std::string url(const std::string& path = "") const;
  std::string authority() const;

  // Handlers that record the whole request before they run.
  void post(const std::string& path, httplib::Server::Handler handler);
  void get(const std::string& path, httplib::Server::Handler handler);
  // Answers every POST and GET of that path with this status and body,
  // replacing an earlier answer.
  void reply(const std::string& path, int status, const std::string& body);

  // The requests that reached a recording handler.
  std::vector<RecordedRequest> requests() const;
  RecordedRequest lastRequest() const;
  // Every request that reached the server at all.
  std::size_t requestCount() const;

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
  std::size_t arrived_ = 0;
  std::map<std::string, std::pair<int, std::string>> replies_;

  httplib::Server::Handler recording(httplib::Server::Handler handler);
};

}  // namespace tavro::ai::testing
