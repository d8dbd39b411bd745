// WAV decoding of arbitrary bytes: a format error or samples, never a read
// out of bounds.
#include "tavro_voices/audio_format_error.hpp"
#include "tavro_voices/wav_file.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    tavro::voices::decodeWav16({data, size});
  } catch (const tavro::voices::AudioFormatError&) {
  }
  return 0;
}
