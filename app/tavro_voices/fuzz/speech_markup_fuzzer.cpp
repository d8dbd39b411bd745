// Speech markup of any text: the style marker read off the front is written
// back in front of the rest and reads back as the same style and text.
#include "tavro_voices/speech_markup.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tavro::voices::SpeechMarkup;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto read = SpeechMarkup::parse(text);
  if (SpeechMarkup::styleOf(text) != read.first) std::abort();
  const std::string written = SpeechMarkup::styled(read.second, read.first);
  // The empty style is written as no marker at all, so a rest that opens
  // with a marker of its own reads as that marker's style.
  if (read.first.isEmpty() && read.second.starts_with("\uE000")) return 0;
  if (SpeechMarkup::parse(written) != read) std::abort();
  return 0;
}
