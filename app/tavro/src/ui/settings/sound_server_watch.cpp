#include "tavro/ui/settings/sound_server_watch.hpp"

#include <gio/gio.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <system_error>

namespace tavro::ui::settings {

namespace fs = std::filesystem;

std::optional<fs::path> soundServerSocket(const char* server, const char* runtimePath, const char* runtimeFolder) {
  if (server && *server) {
    // A list of addresses tried in turn; only a local socket can be watched.
    std::istringstream addresses(server);
    std::string address;
    while (addresses >> address) {
      if (address.rfind("unix:", 0) == 0) address.erase(0, 5);
      if (!address.empty() && address.front() == '/') return fs::path(address);
    }
    return std::nullopt;
  }
  if (runtimePath && *runtimePath == '/') return fs::path(runtimePath) / "native";
  if (runtimeFolder && *runtimeFolder == '/') return fs::path(runtimeFolder) / "pulse" / "native";
  return std::nullopt;
}

namespace {

// How often and how long a socket that takes no client yet is asked again.
constexpr unsigned kRetryMs = 20;
constexpr int kTries = 250;

// Whether a client connecting now would be taken: refused while the server
// has named its socket but does not listen on it yet. A socket whose path
// is too long to connect to is taken as it is.
bool takesClients(const fs::path& socket) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socket.string();
  if (path.size() >= sizeof address.sun_path) return true;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return true;
  const bool taken = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN;
  ::close(fd);
  return taken;
}

}  // namespace

SoundServerWatch::SoundServerWatch(std::function<void()> changed)
    : socket_(soundServerSocket(std::getenv("PULSE_SERVER"), std::getenv("PULSE_RUNTIME_PATH"),
                                std::getenv("XDG_RUNTIME_DIR"))),
      changed_(std::move(changed)) {
  arm();
}

SoundServerWatch::~SoundServerWatch() {
  stopWaiting();
  disarm();
}

void SoundServerWatch::stopWaiting() {
  if (retry_ != 0) g_source_remove(retry_);
  retry_ = 0;
}

void SoundServerWatch::tellWhenTaken() {
  stopWaiting();
  if (takesClients(*socket_)) {
    changed_();
    return;
  }
  triesLeft_ = kTries;
  retry_ = g_timeout_add(kRetryMs, onRetry, this);
}

int SoundServerWatch::onRetry(void* self) {
  auto& watch = *static_cast<SoundServerWatch*>(self);
  std::error_code error;
  if (!fs::exists(*watch.socket_, error)) {
    // Gone again before it took anyone: its going is told by its event.
    watch.retry_ = 0;
    return G_SOURCE_REMOVE;
  }
  if (!takesClients(*watch.socket_) && --watch.triesLeft_ > 0) return G_SOURCE_CONTINUE;
  watch.retry_ = 0;
  watch.changed_();
  return G_SOURCE_REMOVE;
}

void SoundServerWatch::disarm() {
  if (!monitor_) return;
  g_signal_handlers_disconnect_by_data(monitor_, this);
  g_file_monitor_cancel(monitor_);
  g_object_unref(monitor_);
  monitor_ = nullptr;
}

void SoundServerWatch::arm() {
  disarm();
  if (!socket_) return;
  std::error_code error;
  fs::path watched = socket_->parent_path();
  awaited_ = socket_->filename().string();
  if (!fs::is_directory(watched, error)) {
    awaited_ = watched.filename().string();
    watched = watched.parent_path();
    if (!fs::is_directory(watched, error)) return;
  }
  watched_ = watched;
  GFile* folder = g_file_new_for_path(watched.c_str());
  monitor_ = g_file_monitor_directory(folder, G_FILE_MONITOR_NONE, nullptr, nullptr);
  g_object_unref(folder);
  if (!monitor_) return;
  g_signal_connect(monitor_, "changed", G_CALLBACK(onEvent), this);
}

void SoundServerWatch::onEvent(GFileMonitor*, GFile* file, GFile*, int event, void* self) {
  auto& watch = *static_cast<SoundServerWatch*>(self);
  if (event != G_FILE_MONITOR_EVENT_CREATED && event != G_FILE_MONITOR_EVENT_DELETED) return;
  std::error_code error;
  if (!fs::is_directory(watch.watched_, error)) {
    // The watched folder went, and the socket with it.
    watch.stopWaiting();
    watch.arm();
    watch.changed_();
    return;
  }
  char* name = g_file_get_basename(file);
  const bool awaited = name && watch.awaited_ == name;
  g_free(name);
  if (!awaited) return;
  if (watch.awaited_ != watch.socket_->filename().string()) {
    // The socket's folder came: watch it, and the socket may be there already.
    watch.arm();
    if (fs::exists(*watch.socket_, error)) watch.tellWhenTaken();
    return;
  }
  if (event == G_FILE_MONITOR_EVENT_CREATED) {
    watch.tellWhenTaken();
    return;
  }
  watch.stopWaiting();
  watch.changed_();
}

}  // namespace tavro::ui::settings
