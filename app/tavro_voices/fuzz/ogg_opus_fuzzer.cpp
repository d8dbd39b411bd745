// Ogg Opus decoding of arbitrary bytes through the system's libopus: a
// format or codec error or samples, never a read out of bounds.
#include "tavro_voices/audio_format_error.hpp"
#include "tavro_voices/opus_stream.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    tavro::voices::decodeOggOpus(tavro::voices::LibraryFolder{}, {data, size});
  } catch (const tavro::voices::AudioFormatError&) {
  } catch (const tavro::voices::CodecError&) {
  }
  return 0;
}
