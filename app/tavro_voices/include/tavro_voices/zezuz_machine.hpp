#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the Light voice needs to know of the machine and of languages.
namespace tavro::voices {

// The engine's language code for a language name or code; none for one it
// does not know (the library then speaks American English).
std::optional<std::string> zezuzLanguage(std::string_view language);

// Whether the processor has the instructions the engine's kernels need,
// from the "flags" (x86) or "Features" (Arm) line of a cpuinfo text.
bool zezuzCpuSupportedBy(std::string_view cpuinfo);
// The same for "<systemRoot>/proc/cpuinfo"; false when it cannot be read.
bool zezuzCpuSupported(const std::string& systemRoot = "/");

}  // namespace tavro::voices
