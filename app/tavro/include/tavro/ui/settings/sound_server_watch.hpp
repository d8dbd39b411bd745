#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

typedef struct _GFileMonitor GFileMonitor;
typedef struct _GFile GFile;

// Says when the sound server's socket comes or goes, from the file system's
// own change events on the folder that holds it. The socket is the first
// "unix:" address of PULSE_SERVER, else "native" in PULSE_RUNTIME_PATH, else
// in XDG_RUNTIME_DIR's "pulse". While that folder is missing its parent is
// watched until the folder is made. A socket is there from the moment the
// server names it, a little before it takes clients: its coming is told
// once a client would be taken, asked again every few milliseconds until
// then (for a few seconds at most, as a socket left by a server that ended
// takes none).
namespace tavro::ui::settings {

// The socket of those addresses, none for a server only reached over the
// network or with no runtime folder.
std::optional<std::filesystem::path> soundServerSocket(const char* server, const char* runtimePath,
                                                       const char* runtimeFolder);

class SoundServerWatch {
 public:
  explicit SoundServerWatch(std::function<void()> changed);
  ~SoundServerWatch();
  SoundServerWatch(const SoundServerWatch&) = delete;
  SoundServerWatch& operator=(const SoundServerWatch&) = delete;

 private:
  static void onEvent(GFileMonitor*, GFile* file, GFile*, int event, void* self);
  static int onRetry(void* self);
  void arm();
  void disarm();
  // Tells of the socket's coming now if it takes clients, else once it does.
  void tellWhenTaken();
  void stopWaiting();

  std::optional<std::filesystem::path> socket_;
  std::function<void()> changed_;
  std::filesystem::path watched_;
  GFileMonitor* monitor_ = nullptr;
  // The name whose coming or going is watched for: the socket's, or its
  // folder's while that folder is missing.
  std::string awaited_;
  unsigned retry_ = 0;  // the timer asking again, 0 when none
  int triesLeft_ = 0;
};

}  // namespace tavro::ui::settings
