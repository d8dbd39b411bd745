/*
 * Runs command-line tools through the shell, moves bytes to and from files, and makes sample data
 * for tests. The speech maker ties these together: it quotes the paths and the text, runs
 * espeak-ng and sox on them, then reads and decodes the file they leave. A failed command comes
 * back as a status for the caller to check, while a failed file access throws.
 */
#include "sound_tools.hpp"

#include "tavro_voices/wav_file.hpp"

#include <sys/wait.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace tavro::voices::testing {

CommandResult run(const std::string& commandLine) {
  CommandResult result;
  FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
  const int status = ::pclose(pipe);
  // The exit code has meaning only after a normal exit. A shell killed by a signal gives -1, as
  // does a pipe that never opened, so comparing with 0 catches both.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  // Nothing can be escaped inside single quotes, so each quote character closes the quoting, adds
  // an escaped quote and opens it again: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<float> speechAt24k(const std::string& folder, double seconds) {
  const std::string sentence =
      "The lighthouse keeper counted the ships that passed in the night, and wrote each name in her book. ";
  std::string text;
  const std::string raw = folder + "/speech-raw.wav";
  const std::string resampled = folder + "/speech-24k.wav";
  std::vector<float> samples;
  // Every pass speaks the whole, longer text afresh instead of joining clips, and overwrites both
  // files. Three seconds need 72,000 samples.
  while (samples.size() < static_cast<std::size_t>(seconds * 24000)) {
    text += sentence;
    // As a non-const string, text would find std::quoted through its type, a closer match.
    const auto made = run("espeak-ng -w " + quoted(raw) + " " + quoted(std::as_const(text)) + " && sox " + quoted(raw) +
                          " -r 24000 -b 16 -c 1 " + quoted(resampled));
    if (made.status != 0) throw std::runtime_error("speech fixture failed: " + made.output);
    samples = decodeWav16(readFile(resampled)).samples;
  }
  // The loop has ended with at least this many samples, so this only cuts and never pads with
  // silence.
  samples.resize(static_cast<std::size_t>(seconds * 24000));
  return samples;
}

std::vector<float> sine(int rate, double hertz, std::size_t count, double amplitude) {
  std::vector<float> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / rate));
  }
  return out;
}

}  // namespace tavro::voices::testing
