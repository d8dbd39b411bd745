#include "tavro/audio/playback/process_audio_out.hpp"

#include "tavro/audio/shared/audio_files.hpp"

#include <tavro_platform/async/worker.hpp>
#include <tavro_voices/time_stretch.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace tavro::audio {

namespace {

constexpr std::array<const char*, 3> kPlayers{"pw-play", "paplay", "aplay"};

// A folder of ours that nobody else can enter, and no link to one elsewhere.
bool usableOwnFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
  return (info.st_mode & 0777) == 0700 || ::chmod(path.c_str(), 0700) == 0;
}

// Speeds above 1.001 are stretched on a worker of their own, away from the loop.
platform::Task<voices::VoiceAudio> spedUp(voices::VoiceAudio audio, double speed) {
  if (speed <= 1.001) co_return audio;
  auto worker = std::make_shared<platform::Worker>("tavro-stretch");
  platform::Task<std::vector<float>> stretching =
      worker->run([samples = audio.samples(), rate = audio.sampleRate(), speed](const platform::CancellationToken&) {
        return voices::timeStretch(samples, rate, speed);
      });
  std::vector<float> stretched = co_await stretching;
  platform::Task<> closing = worker->close();
  co_await closing;
  co_return voices::VoiceAudio(std::move(stretched), audio.sampleRate());
}

}  // namespace

std::filesystem::path privateAudioFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
    const std::string folder = std::string(runtime) + "/tavro";
    if (usableOwnFolder(folder)) return folder;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "tavro-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    throw std::system_error(errno, std::generic_category(), "Tavro could not make a folder for sound files");
  }
  return pattern;
}

ProcessAudioOut::ProcessAudioOut(std::filesystem::path tempDir, platform::Clock& clock)
    : tempDir_(std::move(tempDir)), clock_(clock) {}

std::filesystem::path ProcessAudioOut::nextFile() const {
  return tempDir_ / ("tavro-voice-" + std::to_string(counter_ % 4) + ".wav");
}

platform::Task<std::string> ProcessAudioOut::playerProgram() {
  if (playerProgram_) co_return *playerProgram_;
  for (const char* player : kPlayers) {
    std::shared_ptr<services::ChildProcess> which;
    try {
      which = services::ChildProcess::start({"which", player});
    } catch (const services::ProgramNotFound&) {
      break;
    }
    platform::Task<int> exited = which->exited();
    if (co_await exited == 0) {
      playerProgram_ = player;
      co_return *playerProgram_;
    }
  }
  throw AudioPlayerError("pw-play", "No audio player found (pw-play, paplay or aplay).", 0);
}

platform::Task<void> ProcessAudioOut::play(std::vector<std::uint8_t> wav) {
  platform::Task<std::string> finding = playerProgram();
  const std::string program = co_await finding;
  const std::filesystem::path file = nextFile();
  ++counter_;
  writeFileNoFollow(file, wav);
  auto running = std::make_shared<Running>();
  running->process = services::ChildProcess::start({program, file.string()});
  current_ = running;
  platform::Task<int> exited = running->process->exited();
  const int code = co_await exited;
  if (current_ == running) current_.reset();
  // A player that fails on its own is no silence to pass over: the caller
  // hears of it and can let another voice speak.
  if (code != 0 && !running->stopped) {
    throw AudioPlayerError(
        program, "The audio player " + program + " stopped with an error (exit code " + std::to_string(code) + ").",
        code);
  }
}

platform::Task<void> ProcessAudioOut::playAudio(voices::VoiceAudio audio, Micros from, PlayProgress onProgress,
                                                double speed) {
  platform::Task<voices::VoiceAudio> stretching = spedUp(cutAudioAt(audio, from), speed);
  voices::VoiceAudio playable = co_await stretching;
  const platform::TimePoint started = clock_.now();
  std::unique_ptr<platform::Timer> timer;
  std::function<void()> report;
  if (onProgress) {
    report = [&] {
      const auto elapsed = std::chrono::duration_cast<Micros>(clock_.now() - started);
      onProgress(from + Micros(std::llround(static_cast<double>(elapsed.count()) * speed)));
      timer = clock_.startTimer(kProgressInterval, report);
    };
    timer = clock_.startTimer(kProgressInterval, report);
  }
  try {
    platform::Task<void> playing = play(playable.toWav());
    co_await playing;
  } catch (...) {
    timer.reset();
    throw;
  }
  timer.reset();
}

platform::Task<void> ProcessAudioOut::playParts(platform::Stream<voices::VoiceAudio> parts, double speed) {
  platform::Task<voices::VoiceAudio> joining = joinParts(std::move(parts));
  voices::VoiceAudio joined = co_await joining;
  platform::Task<void> playing = playAudio(std::move(joined), Micros(0), nullptr, speed);
  co_await playing;
}

platform::Task<void> ProcessAudioOut::stop() {
  if (auto running = std::exchange(current_, nullptr)) {
    running->stopped = true;
    running->process->terminate();
  }
  co_return;
}

}  // namespace tavro::audio
