/*
 * Turns a request into the grid of code and text ids that the backbone reads, and checks such a
 * grid against its conditioning. The rows run in a fixed order: speaker row or delayed reference,
 * conditions, text, silence. Speaker and condition rows hold only padding ids, marking places for
 * embeddings; the builder records where they are, and the conditioning check demands that padding
 * rows and claimed rows match exactly. The speaker-free variant is cut from a finished prompt, so
 * it relies on the row counts stored there.
 */
#include "zezuz3/prompt.h"
#include "diagnostics.h"

#include "generation_settings.h"
#include "text_tokenisation.h"

#include <cmath>
#include <cstdio>

namespace tavro::zezuz {
namespace {

// The reason a request's conditions cannot be used, or empty.
std::string condition_problem(const Zezuz3Model& m, const std::vector<int32_t>& values) {
  // The size must be settled first, as the loop below indexes values by the model's count.
  if (values.size() != m.condition_count) {
    return "expected " + std::to_string(m.condition_count) + " condition buckets";
  }
  for (uint32_t j = 0; j < m.condition_count; ++j) {
    const int64_t v = values[j], b = m.condition_bucket_counts[j];
    // A value equal to the bucket count passes, because it stands for unknown: with 5 buckets, 0
    // to 4 are real and 5 is unknown.
    if (v < 0 || v > b) {
      return "condition bucket " + std::to_string(v) + " for " + m.condition_names[j] + " outside 0.." +
             std::to_string(b - 1) + " (" + std::to_string(b) + " = unknown)";
    }
  }
  return {};
}

std::vector<int32_t> unknown_conditions(const Zezuz3Model& m) {
  return {m.condition_bucket_counts.begin(), m.condition_bucket_counts.end()};
}

// Code column k of row r of a delayed block holds frame r - k of codebook k.
void fill_delayed(const Zezuz3Model& m, int32_t* first_row, int32_t rows, const int32_t* frames, int32_t n_frames,
                  bool same_frame_for_all) {
  const int32_t width = static_cast<int32_t>(m.n_codebooks) + 1;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t k = 0; k < static_cast<int32_t>(m.n_codebooks); ++k) {
      // Each codebook starts one row later than the one before. With 3 frames and 4 codebooks, row
      // 0 carries only codebook 0 of frame 0, and row 5 only codebook 3 of frame 2; the skipped
      // cells keep the padding the caller wrote.
      const int32_t f = r - k;
      if (f < 0 || f >= n_frames) continue;
      // With same_frame_for_all, frames needs to hold just one frame, which is repeated down the
      // staircase.
      first_row[r * width + k] = frames[(same_frame_for_all ? 0 : f * static_cast<int32_t>(m.n_codebooks)) + k];
    }
  }
}

std::string request_problem(const Zezuz3Model& m, const Zezuz3PromptRequest& request) {
  const GenerationSettings& settings = generation_settings();
  // Either half of a reference counts, so a lone pointer or a lone frame count also conflicts with
  // an embedding.
  const bool has_reference = request.reference_codes != nullptr || request.reference_frames != 0;
  if (request.speaker_embedding && has_reference) {
    return "a speaker embedding and a reference prefix are mutually exclusive";
  }
  // Pointer and count must come together: codes with 0 frames are refused, as are frames without
  // codes.
  if (request.reference_frames < 0 || request.reference_frames > settings.reference_max_frames ||
      (request.reference_frames > 0) != (request.reference_codes != nullptr)) {
    return "invalid reference-code prefix";
  }
  if (request.silence_frames < 0 || request.silence_frames > settings.silence_prefill_max) {
    return "silence prefill must be 0.." + std::to_string(settings.silence_prefill_max) + " frames";
  }
  if (request.speaker_embedding) {
    // The pointer carries no length, so the caller must supply speaker_embedding_length values.
    for (uint32_t i = 0; i < m.speaker_embedding_length; ++i) {
      if (!std::isfinite(request.speaker_embedding[i])) return "speaker embedding contains a non-finite value";
    }
  }
  return condition_problem(m, request.condition_values.empty() ? unknown_conditions(m) : request.condition_values);
}

}  // namespace

bool zezuz3_set_error(std::string* error, const std::string& message) {
  if (error) {
    *error = message;
  } else {
    diagnose("zezuz3: %s\n", message.c_str());
  }
  return false;
}

bool zezuz3_build_prompt(const Zezuz3Model& m, std::string_view text, const Zezuz3PromptRequest& request,
                         Zezuz3Prompt& prompt, std::string* error) {
  // Cleared before the first check, so that no failure leaves rows of an earlier prompt behind.
  prompt = Zezuz3Prompt{};
  if (const std::string problem = request_problem(m, request); !problem.empty()) {
    return zezuz3_set_error(error, problem);
  }
  if (const std::string problem = check_text_markers(m.tokenizer, text); !problem.empty()) {
    return zezuz3_set_error(error, problem);
  }
  std::vector<int32_t> ids;
  std::string why;
  if (!tokenizer_encode(m.tokenizer, text, ids, why)) return zezuz3_set_error(error, "Pronunciation groups: " + why);

  const int32_t codebooks = static_cast<int32_t>(m.n_codebooks);
  // A delayed reference needs n_codebooks - 1 extra rows for its last frame to reach the last
  // codebook: 10 frames with 8 codebooks take 17 rows.
  const int64_t prefix = request.speaker_embedding      ? 1
                         : request.reference_frames > 0 ? request.reference_frames + codebooks - 1
                                                        : 0;
  const int64_t n_rows = prefix + m.condition_count + static_cast<int64_t>(ids.size()) + request.silence_frames;
  // Tested before the rows are allocated; it also bounds the row counts that are narrowed to 32
  // bits further down.
  if (n_rows < 1 || n_rows > m.context_length) {
    return zezuz3_set_error(error, "prompt exceeds the " + std::to_string(m.context_length) + "-position context");
  }
  // With no reference the loop does not run, so the null pointer is not read. Ids from
  // codebook_size up are refused.
  for (int64_t i = 0; i < int64_t{request.reference_frames} * codebooks; ++i) {
    const int32_t code = request.reference_codes[i];
    if (code < 0 || static_cast<uint32_t>(code) >= m.codebook_size) {
      return zezuz3_set_error(error, "reference contains a nonordinary audio code");
    }
  }

  const int32_t width = codebooks + 1;
  std::vector<int32_t> rows(static_cast<size_t>(n_rows * width));
  for (int64_t r = 0; r < n_rows; ++r) {
    // Every row starts as padding, with text_vocab as its text id. Later steps overwrite only
    // their own columns: text rows keep padded codes, while reference and silence rows keep the
    // padded text id.
    for (int32_t k = 0; k < codebooks; ++k) rows[r * width + k] = static_cast<int32_t>(m.audio_pad_id);
    rows[r * width + codebooks] = static_cast<int32_t>(m.text_vocab);
  }
  if (request.reference_frames > 0) {
    fill_delayed(m, rows.data(), static_cast<int32_t>(prefix), request.reference_codes, request.reference_frames,
                 false);
  }
  const int64_t first_token = prefix + m.condition_count;
  for (size_t i = 0; i < ids.size(); ++i) rows[(first_token + i) * width + codebooks] = ids[i];
  // Silence fills the last rows exactly, with no extra rows for the delay, so its first rows still
  // hold padding in the higher codebooks.
  const int64_t first_silence = n_rows - request.silence_frames;
  fill_delayed(m, rows.data() + first_silence * width, request.silence_frames, m.silence_frame.data(),
               request.silence_frames, true);

  prompt.rows = std::move(rows);
  prompt.n_rows = static_cast<int32_t>(n_rows);
  prompt.prefix_rows = static_cast<int32_t>(prefix);
  prompt.silence_rows = request.silence_frames;
  // Set even for a model without conditions, where it points just past the prefix; readers have to
  // look at condition_count as well.
  prompt.condition_row = static_cast<int32_t>(prefix);
  prompt.condition_values = request.condition_values.empty() ? unknown_conditions(m) : request.condition_values;
  if (request.speaker_embedding) {
    // Only an embedding gets a speaker row; a reference prefix leaves speaker_row at -1.
    prompt.speaker_row = 0;
    // Copied, so the prompt does not depend on the request's memory afterwards.
    prompt.speaker_embedding.assign(request.speaker_embedding, request.speaker_embedding + m.speaker_embedding_length);
  }
  return true;
}

std::vector<int32_t> collect_frame_codes(const Zezuz3Model& m, const Zezuz3Prompt& prompt) {
  std::vector<int32_t> codes;
  const size_t width = m.n_codebooks + 1;
  for (int32_t s = 0; s < prompt.silence_rows; ++s) {
    // The text id at the end of each row is left out. The codes stay delayed: column k of silence
    // row s belongs to frame s - k, and is padding while s < k.
    const auto row = prompt.rows.begin() + static_cast<ptrdiff_t>((prompt.n_rows - prompt.silence_rows + s) * width);
    codes.insert(codes.end(), row, row + m.n_codebooks);
  }
  return codes;
}

bool zezuz3_speaker_cfg_prompt(const Zezuz3Model& m, const Zezuz3Prompt& prompt, Zezuz3Prompt& out) {
  if (prompt.prefix_rows <= 0) {
    diagnose("zezuz3: speaker CFG needs a speaker prompt (speaker embedding or reference)\n");
    return false;
  }
  const size_t width = m.n_codebooks + 1;
  // Some rows must remain after the cut, and the stored counts must agree with the vector before
  // iterators are built from them.
  if (prompt.prefix_rows >= prompt.n_rows || prompt.rows.size() != static_cast<size_t>(prompt.n_rows) * width) {
    diagnose("zezuz3: inconsistent prompt for speaker CFG\n");
    return false;
  }
  Zezuz3Prompt result;
  result.rows.assign(prompt.rows.begin() + static_cast<ptrdiff_t>(prompt.prefix_rows * width), prompt.rows.end());
  result.n_rows = prompt.n_rows - prompt.prefix_rows;
  result.silence_rows = prompt.silence_rows;
  // Positions shift up by the removed rows: a condition row at 17 behind a 17-row prefix becomes
  // 0. The speaker row keeps its default of -1.
  result.condition_row = prompt.condition_row - prompt.prefix_rows;
  result.condition_values = unknown_conditions(m);
  // Assembled aside and moved in last, so out may be the same object as prompt, and a failure
  // leaves it untouched.
  out = std::move(result);
  return true;
}

bool zezuz3_check_conditioning(const Zezuz3Model& m, const float* rows, int32_t n_rows, int32_t speaker_row,
                               const std::vector<float>& speaker_embedding, int32_t condition_row,
                               const std::vector<int32_t>& condition_values, int32_t /*accent*/,
                               float /*accent_strength*/) {
  const int32_t width = static_cast<int32_t>(m.n_codebooks) + 1;
  const auto all_pad = [&](int32_t r) {
    for (int32_t k = 0; k + 1 < width; ++k) {
      // Exact comparison works because whole ids up to 2^24 have exact float values.
      if (rows[int64_t{r} * width + k] != static_cast<float>(m.audio_pad_id)) return false;
    }
    return rows[int64_t{r} * width + width - 1] == static_cast<float>(m.text_vocab);
  };
  const auto conditioning_row = [&](int32_t r) {
    // The range test comes first, so an index outside the grid is reported and not read.
    if (r >= 0 && r < n_rows && all_pad(r)) return true;
    diagnose("zezuz3: conditioning row %d is not an all-pad row\n", r);
    return false;
  };
  if (speaker_row >= 0) {
    if (speaker_embedding.size() != m.speaker_embedding_length) {
      diagnose("zezuz3: expected a %u-value speaker embedding\n", m.speaker_embedding_length);
      return false;
    }
    for (float v : speaker_embedding) {
      if (!std::isfinite(v)) {
        diagnose("zezuz3: speaker embedding contains a non-finite value\n");
        return false;
      }
    }
    if (!conditioning_row(speaker_row)) return false;
  }
  const bool conditions = condition_row >= 0 && m.condition_count > 0;
  if (conditions) {
    if (condition_values.size() != m.condition_count) {
      diagnose("zezuz3: expected %u condition buckets\n", m.condition_count);
      return false;
    }
    for (uint32_t j = 0; j < m.condition_count; ++j) {
      const int32_t v = condition_values[j];
      const uint32_t b = m.condition_bucket_counts[j];
      if (v < 0 || static_cast<uint32_t>(v) > b) {
        diagnose("zezuz3: condition bucket %d for %s outside 0..%u (%u = unknown)\n", v, m.condition_names[j].c_str(),
                 b - 1, b);
        return false;
      }
      if (!conditioning_row(condition_row + static_cast<int32_t>(j))) return false;
    }
  }
  // The reverse of the checks above: those require each claimed row to be padding, this requires
  // each padding row to be claimed, since otherwise nothing would supply its content.
  for (int32_t r = 0; r < n_rows; ++r) {
    const bool filled = r == speaker_row || (condition_row >= 0 && r >= condition_row &&
                                             r < condition_row + static_cast<int32_t>(m.condition_count));
    if (!filled && all_pad(r)) {
      diagnose("zezuz3: all-pad row %d has no speaker/condition embedding\n", r);
      return false;
    }
  }
  return true;
}

int32_t zezuz3_condition_index(const Zezuz3Model& m, std::string_view name) {
  for (size_t i = 0; i < m.condition_names.size(); ++i) {
    if (m.condition_names[i] == name) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t zezuz3_condition_bucket(const Zezuz3Model& m, int32_t condition, double value) {
  // This also takes the -1 that zezuz3_condition_index gives for a name it does not find, and
  // passes it on as -1, which the prompt checks refuse as a bucket.
  if (condition < 0 || static_cast<size_t>(condition) >= m.condition_edges.size() || !std::isfinite(value)) {
    return -1;
  }
  int32_t bucket = 0;
  // Counts the edges not above value and relies on ascending order to stop early. Edges 1, 2 and 5
  // put 0.5 in bucket 0, 2 in bucket 2 and 9 in bucket 3.
  for (float edge : m.condition_edges[condition]) {
    if (value < static_cast<double>(edge)) break;
    ++bucket;
  }
  return bucket;
}

int32_t zezuz3_edit_marker_rows(const Zezuz3Model& m) {
  if (m.tokenizer.extra_rows == 0) return static_cast<int32_t>(m.text_extra_rows);
  // Extra text rows start right after id text_vocab. With text_vocab 100 and first_extra_id 104,
  // ids 101 to 103 come before the tokenizer's own; if it has 5, text_extra_rows must be 8 for the
  // answer 3, otherwise it is -1.
  const int64_t before = int64_t{m.tokenizer.first_extra_id} - m.text_vocab - 1;
  return before + m.tokenizer.extra_rows == m.text_extra_rows ? static_cast<int32_t>(before) : -1;
}

}  // namespace tavro::zezuz
