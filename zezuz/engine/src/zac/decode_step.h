// One decode step: up to a step's worth of frames of codes through the
// decoder graph, the inverse STFT of both branches and their mixing.
#pragma once

#include "zac/stream.h"

#include <cstdint>
#include <vector>

namespace tavro::zezuz {

// Decodes frames first ... first + n - 1 of a bound stream from rows of codes
// (codebook j of frame f in row f + j; a negative code is missing) and appends
// the mixer's output. False after its message; zac_aborted() when ggml stopped.
bool zac_stream_step(const ZacModel& model, ZacStream& stream, const int32_t* codes, int32_t rows, int32_t first,
                     int32_t n, std::vector<float>& out);

}  // namespace tavro::zezuz
