#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace tavro::platform::testing {

// A reply that comes too late for the client's deadline: after `longest`,
// or as soon as the test has seen its client give up, so that the end of the
// test does not wait out the server's sleeping thread. The handler keeps the
// flag alive, since that thread may outlive the test body.
class LateReply {
 public:
  LateReply(std::string body, std::chrono::milliseconds longest, std::string contentType = "application/json")
      : body_(std::move(body)),
        contentType_(std::move(contentType)),
        longest_(longest),
        givenUp_(std::make_shared<std::atomic<bool>>(false)) {}

  httplib::Server::Handler handler() const {
    return [body = body_, type = contentType_, longest = longest_, givenUp = givenUp_](const httplib::Request&,
                                                                                       httplib::Response& res) {
      const auto until = std::chrono::steady_clock::now() + longest;
      while (!*givenUp && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      res.set_content(body, type);
    };
  }

  // The client has failed; the reply may go out now.
  void clientGaveUp() const { *givenUp_ = true; }

 private:
  std::string body_;
  std::string contentType_;
  std::chrono::milliseconds longest_;
  std::shared_ptr<std::atomic<bool>> givenUp_;
};

}  // namespace tavro::platform::testing
