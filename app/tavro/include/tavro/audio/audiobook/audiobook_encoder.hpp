#pragma once

#include "tavro/audio/audiobook/audiobook_format.hpp"

#include <tavro_platform/async/task.hpp>
#include <tavro_voices/audio_tags.hpp>
#include <tavro_voices/native_libraries.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavro::platform {
class Worker;
}

// One audiobook file encoded on a thread of its own. Sample blocks go to
// the thread as they are rendered and are encoded and written to the part
// file (the output path with ".part" added) without the caller waiting; at
// the end the thread writes the header, which only then is known, and
// copies the body behind it into a file beside the output, which then takes
// the output's name. So the book never sits in memory whole, and an
// abandoned or failed file never appears under its final name.
namespace tavro::audio {

class AudiobookEncoder {
 public:
  // Starts the thread, which makes the format's encoder and the part file.
  // MP3 and Opus need the native library folder. Fails with an
  // AudiobookException "The <label> encoder would not start: <error>".
  static platform::Task<std::unique_ptr<AudiobookEncoder>> start(AudiobookFormat format,
                                                                 std::optional<voices::LibraryFolder> libDir,
                                                                 int sampleRate, std::string outputPath);

  ~AudiobookEncoder();
  AudiobookEncoder(const AudiobookEncoder&) = delete;
  AudiobookEncoder& operator=(const AudiobookEncoder&) = delete;

  const std::string& outputPath() const { return outputPath_; }
  // Samples sent so far; chapter marks start here.
  std::int64_t samples() const { return samples_; }

  // Hands the block over to be encoded; nothing is awaited. A write that
  // fails drops the later blocks and is reported by finish.
  void send(std::vector<float> block);
  // Writes the file with these tags. Fails with an AudiobookException
  // "Writing <file name> failed: <error>", the part file then kept.
  platform::Task<void> finish(voices::AudioTags tags);
  // Drops the file: neither the output nor the part file remains. Does
  // nothing once the encoder has ended.
  platform::Task<void> abandon();

 private:
  struct Session;
  AudiobookEncoder(std::string outputPath, std::unique_ptr<platform::Worker> worker, std::shared_ptr<Session> session);
  platform::Task<void> end();

  std::string outputPath_;
  std::unique_ptr<platform::Worker> worker_;
  std::shared_ptr<Session> session_;
  std::int64_t samples_ = 0;
  bool ended_ = false;
};

}  // namespace tavro::audio
