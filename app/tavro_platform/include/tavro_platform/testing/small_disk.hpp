#pragma once

#include <cstddef>
#include <optional>
#include <string>

// A real small disk for tests of what a full disk does: a tmpfs of the given
// size that is mounted nowhere, so it needs no mount point, no mount
// namespace and no device, and nothing of it can be left behind. The path
// given (/proc/self/fd/N) reaches it for the calling process alone until
// that process ends; call it in a forked child. Nothing when the process
// may not make a file system (it lacks the privilege), and the test should
// say it was skipped.
namespace tavro::platform::testing {

std::optional<std::string> makeSmallDisk(std::size_t bytes);

// Fills the disk holding folder with a file there until at most leave bytes
// are free; returns the free bytes left.
std::size_t fillDisk(const std::string& folder, std::size_t leave);

}  // namespace tavro::platform::testing
