/*
 * Runs an HTTP server on a free local port in its own thread and keeps what arrives. Requests are
 * counted before routing, then recorded by the wrapper around each handler, then answered. One
 * mutex guards the count, the records and the prepared replies.
 */
#include "fake_server.hpp"

#include <stdexcept>

namespace tavro::ai::testing {

std::string RecordedRequest::header(const std::string& name) const {
  auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

FakeServer::FakeServer() {
  // Enough threads that idle keep-alive connections never hold up a test,
  // and one request to a connection: a client that keeps its connections
  // open after a test would otherwise make stop() wait out each idle one's
  // keep-alive time.
  server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
  server_.set_keep_alive_max_count(1);
  server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
    (void)request;
    std::lock_guard lock(mutex_);
    ++arrived_;
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Binding comes before the thread starts, so the port is known at once; the wait below returns
  // only when the server is listening.
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::yield();
}

FakeServer::~FakeServer() {
  // The thread stays in its listen call until stop(), so joining first would hang.
  server_.stop();
  thread_.join();
}

std::string FakeServer::url(const std::string& path) const { return "http://" + authority() + path; }

std::string FakeServer::authority() const { return "127.0.0.1:" + std::to_string(port_); }

httplib::Server::Handler FakeServer::recording(httplib::Server::Handler handler) {
  return [this, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
    {
      // The lock ends before the handler runs, because the handler made by reply() takes the same
      // mutex and would otherwise deadlock.
      std::lock_guard lock(mutex_);
      requests_.push_back({request.method, request.path, request.body, request.headers});
    }
    handler(request, response);
  };
}

void FakeServer::post(const std::string& path, httplib::Server::Handler handler) {
  server_.Post(path, recording(std::move(handler)));
}

void FakeServer::get(const std::string& path, httplib::Server::Handler handler) {
  server_.Get(path, recording(std::move(handler)));
}

void FakeServer::reply(const std::string& path, int status, const std::string& body) {
  {
    std::lock_guard lock(mutex_);
    const bool registered = replies_.count(path) > 0;
    replies_[path] = {status, body};
    // Routes are added once per path. A second reply() only changes the stored answer, which the
    // handler looks up at each request: 200 and then 500 gives 500 from then on.
    if (registered) return;
  }
  auto handler = [this, path](const httplib::Request&, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    const auto& [status, body] = replies_.at(path);
    response.status = status;
    response.set_content(body, "application/json");
  };
  // Passes a copy, as the next line needs the handler again.
  post(path, handler);
  get(path, handler);
}

std::vector<RecordedRequest> FakeServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

RecordedRequest FakeServer::lastRequest() const {
  std::lock_guard lock(mutex_);
  // back() on an empty vector is undefined, so a test that sent nothing gets an exception instead.
  if (requests_.empty()) throw std::logic_error("the fake server saw no request");
  return requests_.back();
}

std::size_t FakeServer::requestCount() const {
  std::lock_guard lock(mutex_);
  return arrived_;
}

}  // namespace tavro::ai::testing
