#pragma once

#include <cstdint>
#include <optional>

namespace tavro::audio {

// What the speech features know of the machine they run on.
struct DeviceProfile {
  bool desktop = true;
  std::optional<std::int64_t> ramMb;  // none when it could not be read
  bool operator==(const DeviceProfile&) const = default;
};

}  // namespace tavro::audio
