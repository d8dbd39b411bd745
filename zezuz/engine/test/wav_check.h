// Writes samples as a 32-bit float WAV file and asks sox about it, so that a
// program that never saw this engine checks its output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace tavro::zezuz::testing {

inline void write_float_wav(const std::string& path, const std::vector<float>& samples, uint32_t rate) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * sizeof(float));
  out.write("RIFF", 4);
  u32(4 + 26 + 12 + 8 + bytes);
  out.write("WAVEfmt ", 8);
  u32(18);
  u16(3);  // IEEE float
  u16(1);
  u32(rate);
  u32(rate * 4);
  u16(4);
  u16(32);
  u16(0);  // no extension
  out.write("fact", 4);
  u32(4);
  u32(static_cast<uint32_t>(samples.size()));
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// What a command prints on standard output and standard error.
inline std::string command_output(const std::string& command) {
  std::string printed;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return printed;
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) printed.append(buffer, n);
  pclose(pipe);
  return printed;
}

// The number after a label in sox's stat report, NaN when absent.
inline double sox_stat_value(const std::string& report, const std::string& label) {
  const size_t at = report.find(label);
  if (at == std::string::npos) return std::numeric_limits<double>::quiet_NaN();
  const size_t colon = report.find(':', at);
  return std::strtod(report.c_str() + colon + 1, nullptr);
}

}  // namespace tavro::zezuz::testing
