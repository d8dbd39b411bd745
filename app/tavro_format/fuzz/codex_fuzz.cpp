// Codex entries from outside: a bad file is a FormatException, never a crash.
#include "tavro_format/codex_entry.hpp"
#include "tavro_format/errors.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    tavro::format::CodexEntry entry =
        tavro::format::CodexEntry::decode(std::string(reinterpret_cast<const char*>(data), size), "codex/fuzz.md");
    tavro::format::CodexEntry::decode(entry.encode(), "codex/fuzz.md");
  } catch (const tavro::format::FormatException&) {
  }
  return 0;
}
