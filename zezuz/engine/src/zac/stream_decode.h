// Streaming decode: frames of codes to samples at the decoder's output rate,
// in steps, with the output resampler, the end-of-stream flush and the
// whole-utterance decode over one stream.
#pragma once

#include "zac/stream.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tavro::zezuz {

// Per row of a resampler kernel of the given rows, its first and
// one-past-last non-zero coefficient (an empty span for a zero row).
std::vector<std::array<int32_t, 2>> zac_resample_spans(const std::vector<float>& kernel, int32_t rows);
// The kernel's rows eight side by side, as ZacModel::resample_lanes holds them.
std::vector<float> zac_resample_lanes(const std::vector<float>& kernel, int32_t rows);

// Decodes the stream's frames up to target from rows of codes (row r holds
// codebook j of frame r - j; a negative code is missing), appending the
// samples that became final. Binds a fresh stream first.
bool zac_stream_decode(const ZacModel& model, ZacStream& stream, const int32_t* codes, int32_t rows, int32_t target,
                       std::vector<float>& out);
// Appends everything the stream still holds back; a second call appends nothing.
bool zac_stream_finish(const ZacModel& model, ZacStream& stream, std::vector<float>& out);
// Decodes a whole code matrix of h rows (eos: the frames to decode, or
// negative for all) and reports its statistics on standard error.
bool zac_decode_all(const ZacModel& model, const int32_t* codes, int32_t h, int32_t codebooks, int32_t eos,
                    std::vector<float>& out);

}  // namespace tavro::zezuz
