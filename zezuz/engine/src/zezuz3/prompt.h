// The backbone's prompt: rows of one code per codebook and one text id,
// carrying a speaker row or a reference prefix, the condition rows, the text
// and a few frames of silence, and the checks of its conditioning.
#pragma once

#include "zezuz3/model.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::zezuz {

struct Zezuz3PromptRequest {
  const int32_t* reference_codes = nullptr;  // reference_frames x n_codebooks, frame-major
  int32_t reference_frames = 0;
  const float* speaker_embedding = nullptr;  // speaker_embedding_length values
  std::vector<int32_t> condition_values;     // empty: every condition unknown
  int32_t silence_frames = 0;
};

struct Zezuz3Prompt {
  std::vector<int32_t> rows;  // n_rows x (n_codebooks + 1): codes, then a text id
  int32_t n_rows = 0;
  int32_t prefix_rows = 0;
  int32_t silence_rows = 0;
  int32_t speaker_row = -1;
  std::vector<float> speaker_embedding;
  int32_t condition_row = -1;
  std::vector<int32_t> condition_values;
  int32_t accent = -1;
  float accent_strength = 0.0f;
};

// Builds the prompt of a request; false with the reason in error, or printed
// as a "zezuz3: " line when error is null, and the prompt left cleared.
bool zezuz3_build_prompt(const Zezuz3Model& model, std::string_view text, const Zezuz3PromptRequest& request,
                         Zezuz3Prompt& prompt, std::string* error);

// The codes of the silence rows at the prompt's end, row by row.
std::vector<int32_t> collect_frame_codes(const Zezuz3Model& model, const Zezuz3Prompt& prompt);

// The prompt without its speaker row or reference prefix, every condition unknown.
bool zezuz3_speaker_cfg_prompt(const Zezuz3Model& model, const Zezuz3Prompt& prompt, Zezuz3Prompt& out);

// Checks the rows as floats against the conditioning: every all-pad row must be
// filled by the speaker embedding or a condition; prints the reason when not.
bool zezuz3_check_conditioning(const Zezuz3Model& model, const float* rows, int32_t n_rows, int32_t speaker_row,
                               const std::vector<float>& speaker_embedding, int32_t condition_row,
                               const std::vector<int32_t>& condition_values, int32_t accent, float accent_strength);

// Stores message in error, or prints it as a "zezuz3: " line; always false.
bool zezuz3_set_error(std::string* error, const std::string& message);

int32_t zezuz3_condition_index(const Zezuz3Model& model, std::string_view name);
int32_t zezuz3_condition_bucket(const Zezuz3Model& model, int32_t condition, double value);
int32_t zezuz3_edit_marker_rows(const Zezuz3Model& model);

}  // namespace tavro::zezuz
