#pragma once

#include <cstddef>
#include <string>

// A real small disk for tests of what a full disk does: a tmpfs of the given
// size mounted at an existing folder, seen only by the calling process (a
// mount namespace of its own, so nothing is left mounted when it ends).
// Call it in a forked child. False when the process may not mount (no
// root), and the test should say it was skipped.
namespace tavro::platform::testing {

bool mountSmallDisk(const std::string& folder, std::size_t bytes);

// Fills the disk holding folder with a file there until at most leave bytes
// are free; returns the free bytes left.
std::size_t fillDisk(const std::string& folder, std::size_t leave);

}  // namespace tavro::platform::testing
