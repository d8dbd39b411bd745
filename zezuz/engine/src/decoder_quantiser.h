// Rewrites a codec decoder model file with 8-bit weights where the decoder
// allows them, 16-bit tables and 32-bit floats elsewhere.
#pragma once

#include <ggml.h>

#include <cstdint>
#include <string_view>

namespace tavro::zezuz {

// The stored type of one decoder tensor in the quantised file.
ggml_type quantised_decoder_type(std::string_view name, uint32_t n_dims, int64_t row_length);

}  // namespace tavro::zezuz
