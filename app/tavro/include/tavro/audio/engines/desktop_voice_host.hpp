#pragma once

#include "tavro/audio/engines/device_profile.hpp"

#include <tavro_platform/async/task.hpp>

#include <cstdint>
#include <optional>
#include <string>

// What the speech and dictation features ask about the desktop machine:
// its memory, the free space under a folder and the microphone.
namespace tavro::audio {

class DesktopVoiceHost {
 public:
  struct Options {
    std::string systemRoot = "/";            // where "proc/meminfo" is read
    std::optional<std::string> programPath;  // where "df" is looked up; the environment's PATH when none
  };

  DesktopVoiceHost() : DesktopVoiceHost(Options{}) {}
  explicit DesktopVoiceHost(Options options) : options_(std::move(options)) {}

  platform::Task<DeviceProfile> profile() const;
  // The free bytes of the file system holding folder, as "df" reports them;
  // none on any failure.
  platform::Task<std::optional<std::int64_t>> freeBytes(std::string folder) const;
  // A desktop asks no permission for the microphone.
  platform::Task<bool> ensureMicPermission() const;

 private:
  Options options_;
};

// Mebibytes of the total in a memory information text; none without one.
std::optional<std::int64_t> totalMemoryMb(const std::string& meminfo);
// Free bytes in the output of "df -Pk <folder>": the last line's fourth
// field, in kibibytes; none when there is no such line or number.
std::optional<std::int64_t> availableBytesInDf(const std::string& output);

}  // namespace tavro::audio
