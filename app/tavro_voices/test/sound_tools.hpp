#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Runs the independent audio tools the tests check written files with, and
// makes the speech fixtures.
namespace tavro::voices::testing {

struct CommandResult {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Runs a shell command line; arguments must be quoted by the caller.
CommandResult run(const std::string& commandLine);
std::string quoted(const std::string& text);

std::vector<std::uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Mono float samples at 24 kHz of espeak-ng saying a sentence, repeated as
// often as needed and cut to last the seconds asked: the sentence alone lasts
// five, which a test playing in real time would otherwise wait out.
std::vector<float> speechAt24k(const std::string& folder, double seconds);

// A sine at the rate, frequency and amplitude.
std::vector<float> sine(int rate, double hertz, std::size_t count, double amplitude = 0.5);

}  // namespace tavro::voices::testing
