#pragma once

#include "tavro_moonshine/moonshine_types.hpp"

#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/async/task.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Speech recognition on a thread of its own. The transcriber is the event
// loop's handle on it: it starts the thread with a model, sends it audio and
// requests as messages, and turns the thread's replies into results and a
// stream of transcript updates. The thread owns the library, one loaded
// model and at most one open stream, and handles one message at a time.
namespace tavro::moonshine {

// The key terms as the library takes them: commas become spaces, white
// space runs one space, empty and repeated terms go, at most 200 kept.
std::vector<std::string> sanitizeKeyterms(const std::vector<std::string>& terms);

class MoonshineTranscriber {
 public:
  // The longest dispose waits for the thread to end.
  static constexpr std::chrono::seconds kDisposeWait{5};

  explicit MoonshineTranscriber(platform::Clock& clock = platform::systemClock());
  // Asks a running thread to end without waiting for it.
  ~MoonshineTranscriber();
  MoonshineTranscriber(const MoonshineTranscriber&) = delete;
  MoonshineTranscriber& operator=(const MoonshineTranscriber&) = delete;

  // Starts the thread and waits until the model is loaded; does nothing
  // when a thread already runs. Fails with MoonshineException.
  platform::Task<void> load(MoonshineArch arch, std::vector<std::string> keyterms, std::string modelFolder);
  // The thread has loaded the model and takes requests.
  bool isLoaded() const;
  bool sessionActive() const { return sessionActive_; }

  // Partial updates; failures of the thread after loading arrive as
  // MoonshineException error events.
  platform::Stream<MoonshineUpdate> updates() const { return updates_.stream(); }

  // Opens the stream; does nothing while a session is active.
  platform::Task<void> startSession();
  // 16 kHz samples; dropped while no session is active or not loaded.
  void addAudio(std::vector<float> samples);
  // Closes the stream and gives every line of it; the empty final update
  // when no session is active.
  platform::Task<MoonshineUpdate> stopSession();
  platform::Task<void> setKeyterms(std::vector<std::string> terms);

  // Fails every pending request, asks the thread to end and waits at most
  // kDisposeWait for it. A thread stuck in the library ends on its own
  // later, holding what it needs; nothing is killed.
  platform::Task<void> dispose();

  struct Channel;
  struct ReplyPort;
  struct WorkerMessage;

 private:
  enum class RequestKind { start, stop, keyterms };

  void receive(const WorkerMessage& message);
  void failPending(const std::exception_ptr& error);
  platform::Task<std::optional<MoonshineUpdate>> request(RequestKind kind, std::vector<std::string> terms = {});

  platform::Clock& clock_;
  platform::StreamController<MoonshineUpdate> updates_;
  std::shared_ptr<Channel> worker_;    // the running thread's inbox
  std::shared_ptr<Channel> requests_;  // the same, once the thread has loaded
  std::shared_ptr<ReplyPort> replies_;
  std::optional<platform::Completer<>> loading_;
  std::map<std::int64_t, platform::Completer<std::optional<MoonshineUpdate>>> pending_;
  std::int64_t nextId_ = 0;
  bool sessionActive_ = false;
};

}  // namespace tavro::moonshine
