#include "zezuz_library.hpp"

namespace tavro::voices {

namespace {
template <typename F>
F* bound(const NativeLibrary& library, const char* name) {
  return library.function<F>(name);
}
}  // namespace

ZezuzLib::ZezuzLib(const std::string& libDir)
    : library(NativeLibrary::open(LibraryFolder{libDir, true}, "tavro_zezuz")),
      lastError(bound<decltype(tz_last_error)>(library, "tz_last_error")),
      init(bound<decltype(tz_init)>(library, "tz_init")),
      free(bound<decltype(tz_free)>(library, "tz_free")),
      speakerDim(bound<decltype(tz_speaker_dim)>(library, "tz_speaker_dim")),
      speakerEmbedding(bound<decltype(tz_speaker_embedding)>(library, "tz_speaker_embedding")),
      start(bound<decltype(tz_start)>(library, "tz_start")),
      read(bound<decltype(tz_read)>(library, "tz_read")),
      jobStats(bound<decltype(tz_job_stats)>(library, "tz_job_stats")),
      jobFree(bound<decltype(tz_job_free)>(library, "tz_job_free")),
      quantizeDecoder(bound<decltype(tz_quantize_decoder)>(library, "tz_quantize_decoder")) {
  // Looked up only: a library without it is not this engine's.
  (void)bound<decltype(tz_version)>(library, "tz_version");
}

std::string ZezuzLib::error() const {
  const char* text = lastError();
  return text != nullptr ? text : "unknown error";
}

}  // namespace tavro::voices
