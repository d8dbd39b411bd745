#pragma once

#include "tavro_voices/native_libraries.hpp"

#include <tavro_zezuz/tavro_zezuz.h>

#include <string>

namespace tavro::voices {

// The exports of libtavro_zezuz the engine calls, bound when the library is
// opened. A missing export fails the binding with NativeLibraryError.
struct ZezuzLib {
  explicit ZezuzLib(const std::string& libDir);

  // The calling thread's last error text, or "unknown error".
  std::string error() const;

  NativeLibrary library;
  decltype(&tz_last_error) lastError;
  decltype(&tz_init) init;
  decltype(&tz_free) free;
  decltype(&tz_speaker_dim) speakerDim;
  decltype(&tz_speaker_embedding) speakerEmbedding;
  decltype(&tz_start) start;
  decltype(&tz_read) read;
  decltype(&tz_job_stats) jobStats;
  decltype(&tz_job_free) jobFree;
  decltype(&tz_quantize_decoder) quantizeDecoder;
};

}  // namespace tavro::voices
