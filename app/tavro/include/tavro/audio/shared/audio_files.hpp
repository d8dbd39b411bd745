#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Whole small files of the speech features, read and written without ever
// following a link planted in the file's place.
namespace tavro::audio {

// Written and flushed to disk; throws std::system_error with the path.
void writeFileNoFollow(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// Written beside the target under a temporary name, then renamed over it.
void replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// None when the file does not exist; throws std::system_error when it
// cannot be read or is longer than limit.
std::optional<std::vector<std::uint8_t>> readFileNoFollow(const std::filesystem::path& path, std::uint64_t limit);

// "20260105T093000Z": the time to the second, for names of files kept aside.
std::string compactUtcTime(std::chrono::system_clock::time_point at);

}  // namespace tavro::audio
