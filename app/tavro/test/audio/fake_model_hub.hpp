#pragma once

#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// A model hub on 127.0.0.1 serving files by name, of the sizes given: a GGUF
// file as one that holds no tensor, anything else as zero bytes. A file can
// be missing (404), cut short, damaged (zeros of its size), or held back
// until the test lets it go.
namespace tavro::audio::testing {

class FakeModelHub {
 public:
  // elsewhere: a redirect to the same path under the address given to sendOn.
  enum class Mode { whole, missing, short_, held, elsewhere, damaged, brokenOff };

  // What the hub serves whole under the name.
  static std::string content(const std::string& name, std::int64_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (name.ends_with(".gguf") && bytes.size() >= 24) bytes.replace(0, 8, std::string("GGUF\3\0\0\0", 8));
    return bytes;
  }

  FakeModelHub() {
    server_.new_task_queue = [] { return new httplib::ThreadPool(8); };
    // Each connection carries one request, so no client holds one open when
    // the hub goes, which would hold up its stop for the keep-alive time.
    server_.set_keep_alive_max_count(1);
    server_.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
      const std::string path = request.matches[1];
      const std::string name = path.substr(path.rfind('/') + 1);
      std::int64_t size = 0;
      Mode mode = Mode::missing;
      {
        std::lock_guard lock(mutex_);
        ++requests_[name];
        paths_.push_back(path);
        if (auto found = files_.find(name); found != files_.end()) std::tie(size, mode) = found->second;
      }
      if (mode == Mode::missing) {
        response.status = 404;
        return;
      }
      if (mode == Mode::elsewhere) {
        std::lock_guard lock(mutex_);
        response.set_redirect(elsewhere_ + "/" + path, 302);
        return;
      }
      if (mode == Mode::held) {
        response.set_chunked_content_provider("application/octet-stream", [this, size](size_t,
                                                                                       httplib::DataSink& sink) {
          sink.write(std::string(static_cast<std::size_t>(size / 2), '\0').data(), static_cast<std::size_t>(size / 2));
          while (!released_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          sink.done();
          return true;
        });
        return;
      }
      if (mode == Mode::brokenOff) {
        // The whole length promised, half of it sent, then the connection closed.
        response.set_content_provider(
            static_cast<std::size_t>(size), "application/octet-stream",
            [body = content(name, size)](std::size_t offset, std::size_t, httplib::DataSink& sink) {
              const std::size_t half = body.size() / 2;
              if (offset >= half) return false;
              sink.write(body.data() + offset, half - offset);
              return true;
            });
        return;
      }
      std::string body =
          mode == Mode::damaged ? std::string(static_cast<std::size_t>(size), '\0') : content(name, size);
      if (mode == Mode::short_) body.resize(body.size() - 3);
      response.set_content(body, "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~FakeModelHub() {
    released_ = true;
    server_.stop();
    thread_.join();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void serve(const std::string& name, std::int64_t size, Mode mode = Mode::whole) {
    std::lock_guard lock(mutex_);
    files_[name] = {size, mode};
  }
  int requests(const std::string& name) {
    std::lock_guard lock(mutex_);
    return requests_[name];
  }
  std::vector<std::string> paths() {
    std::lock_guard lock(mutex_);
    return paths_;
  }
  void release() { released_ = true; }
  // Files served as Mode::elsewhere redirect to this address.
  void sendOn(std::string address) {
    std::lock_guard lock(mutex_);
    elsewhere_ = std::move(address);
  }
  // The hub under another name of the same machine.
  std::string baseAsLocalhost() const { return "http://localhost:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, std::pair<std::int64_t, Mode>> files_;
  std::map<std::string, int> requests_;
  std::vector<std::string> paths_;
  std::string elsewhere_;
  std::atomic<bool> released_ = false;
};

}  // namespace tavro::audio::testing
