/*
 * Runs one step of a stream from codes to mixed samples. Missing codes are found first, since they
 * decide which graph is built; then codes, masks, positions and history are staged in host memory
 * and uploaded together. After the compute, the spectrum columns are read back and the graph's
 * history outputs are saved in the stream as the inputs of the next step, so steps must run in
 * order. Calls that enter a ggml backend go through zac_guarded as a function with a context
 * struct, and a false result ends the step. On the GPU the history stays in backend tensors; on
 * the CPU it lives in host vectors.
 */
#include "zac/decode_step.h"
#include "diagnostics.h"

#include "zac/guard.h"
#include "zac/output_assembly.h"
#include "zac/step_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tavro::zezuz {
namespace {

// One upload into a graph input, prepared before the guarded call.
struct Upload {
  ggml_tensor* tensor;
  // Borrowed: the bytes must stay in place until upload_all has run.
  const void* data;
  size_t size;
};

struct UploadCall {
  const Upload* uploads;
  size_t count;
};

void upload_all(void* context) {
  auto* call = static_cast<UploadCall*>(context);
  for (size_t i = 0; i < call->count; ++i) {
    ggml_backend_tensor_set(call->uploads[i].tensor, call->uploads[i].data, 0, call->uploads[i].size);
  }
}

struct ComputeCall {
  const ZacModel* model;
  ggml_cgraph* graph;
  ggml_status status;
};

void compute_step(void* context) {
  auto* call = static_cast<ComputeCall*>(context);
  // The scheduler takes precedence when the model has one; otherwise the graph runs on the model's
  // single backend.
  call->status = call->model->sched ? ggml_backend_sched_graph_compute(call->model->sched, call->graph)
                                    : ggml_backend_graph_compute(call->model->backend, call->graph);
}

struct ReadCall {
  const ggml_tensor* tensor;
  void* out;
  size_t size;
};

void read_tensor(void* context) {
  auto* call = static_cast<ReadCall*>(context);
  ggml_backend_tensor_get(call->tensor, call->out, 0, call->size);
}

bool read_back(const ggml_tensor* tensor, void* out, size_t size) {
  ReadCall call{tensor, out, size};
  return zac_guarded(read_tensor, &call);
}

struct CopyCall {
  ggml_tensor* from;
  ggml_tensor* to;
};

void copy_tensor(void* context) {
  auto* call = static_cast<CopyCall*>(context);
  ggml_backend_tensor_copy(call->from, call->to);
}

// Codebook j of a frame sits j rows further down, so the last frames of the input can lack their
// higher codebooks. With 100 rows, codebook 5 of frame 95 would be in row 100 and counts as
// missing.
bool code_missing(const int32_t* codes, int32_t rows, int32_t codebooks, int32_t frame, int32_t j) {
  const int32_t row = frame + j;
  return row >= rows || codes[int64_t{row} * codebooks + j] < 0;
}

// Which codes of the step are missing, per codebook and frame; false when a
// semantic code is, or when missing codes cannot be compensated.
bool find_missing(const ZacModel& m, const int32_t* codes, int32_t rows, int32_t first, int32_t n,
                  std::vector<std::vector<bool>>& marks, std::vector<bool>& any) {
  marks.assign(static_cast<size_t>(m.n_codebooks), std::vector<bool>(static_cast<size_t>(n), false));
  any.assign(static_cast<size_t>(m.n_codebooks), false);
  bool some = false;
  for (int32_t t = 0; t < n; ++t) {
    const int32_t f = first + t;
    // Row f is read without a bound check, so first + n must not exceed rows.
    if (codes[int64_t{f} * m.n_codebooks] < 0) {
      diagnose("zac: frame %d has no semantic code\n", f);
      return false;
    }
    for (int32_t j = 1; j < m.n_codebooks; ++j) {
      if (!code_missing(codes, rows, m.n_codebooks, f, j)) continue;
      marks[j][t] = true;
      any[j] = true;
      some = true;
    }
  }
  if (some && !zac_has_residual_biases(m)) {
    diagnose(
        "zac: missing residual codes need a decoder GGUF with res.{i}.bias (reconvert with "
        "tools/convert_gguf.py codec-decoder)\n");
    return false;
  }
  // An empty list is the sign of a complete step: the caller then skips stage_missing, and
  // step_graph may use its cache.
  if (!some) any.clear();
  return true;
}

void stage_codes(const ZacModel& m, ZacGraph& g, const int32_t* codes, int32_t rows, int32_t first, int32_t n_pad,
                 std::vector<Upload>& uploads) {
  const int32_t last = m.codebook_size - 1;
  // Sized once before the loop, because the uploads keep pointers into it.
  g.codes_staging.resize(static_cast<size_t>(m.n_codebooks) * n_pad);
  for (int32_t j = 0; j < m.n_codebooks; ++j) {
    int32_t* staged = g.codes_staging.data() + int64_t{j} * n_pad;
    for (int32_t k = 0; k < n_pad; ++k) {
      const int32_t row = first + k + j;
      // Each staged value is a valid index. With a codebook_size of 4096, a missing code of -1
      // becomes 0, 5000 becomes 4095, and a row past the end becomes 4095 too. The clamped 0 is
      // only a filler; stage_missing marks where it stands for nothing.
      staged[k] = row < rows ? std::clamp(codes[int64_t{row} * m.n_codebooks + j], 0, last) : std::min(last, 4097);
    }
    uploads.push_back({g.codes[j], staged, sizeof(int32_t) * static_cast<size_t>(n_pad)});
  }
}

// Presence masks, and per frame the residual bias without the missing codebooks' shares.
void stage_missing(const ZacModel& m, ZacGraph& g, const std::vector<std::vector<bool>>& marks, int32_t n,
                   int32_t n_pad, std::vector<Upload>& uploads) {
  for (int32_t j = 1; j < m.n_codebooks; ++j) {
    if (!g.masks[j]) continue;
    // The bytes belong to the graph's host_data and stay there until the next step clears it,
    // which is long enough for the upload.
    std::vector<char>& block = g.host_data.emplace_back(sizeof(float) * static_cast<size_t>(n_pad));
    auto* values = reinterpret_cast<float*>(block.data());
    // marks covers only the n real frames, so k < n has to be tested first; padding frames count
    // as present.
    for (int32_t k = 0; k < n_pad; ++k) values[k] = k < n && marks[j][k] ? 0.0f : 1.0f;
    uploads.push_back({g.masks[j], values, block.size()});
  }
  const size_t width = static_cast<size_t>(m.latent_dim);
  std::vector<char>& block = g.host_data.emplace_back(sizeof(float) * width * static_cast<size_t>(n_pad));
  auto* rows = reinterpret_cast<float*>(block.data());
  for (int32_t k = 0; k < n_pad; ++k) {
    for (size_t c = 0; c < width; ++c) {
      double value = m.res_bias[c];
      // Padding frames skip the loop and keep the full bias. res_biases starts at codebook 1,
      // hence j - 1: for a width of 1024, codebook 3 and channel 5 the index is 2053. The sum is
      // kept in double and rounded to float once.
      for (int32_t j = 1; k < n && j < m.n_codebooks; ++j) {
        if (marks[j][k]) value -= m.res_biases[static_cast<size_t>(j - 1) * width + c];
      }
      rows[static_cast<size_t>(k) * width + c] = static_cast<float>(value);
    }
  }
  uploads.push_back({g.bias_in, rows, block.size()});
}

// Positions, ring rows and the windowed causal mask of every stage.
void stage_positions(ZacGraph& g, int32_t first, std::vector<Upload>& uploads) {
  // Mask cells are added to the attention scores before the softmax: 0 leaves a score alone, minus
  // infinity removes it.
  const ggml_fp16_t open = ggml_fp32_to_fp16(0.0f);
  const ggml_fp16_t closed = ggml_fp32_to_fp16(-std::numeric_limits<float>::infinity());
  for (const ZacStageInputs& in : g.stage_inputs) {
    const int64_t length = in.cache_len;
    const int64_t p0 = int64_t{first} * in.time_scale, p1 = p0 + in.steps - 1;
    // One block holds two arrays, the absolute positions and then the ring rows they are written
    // to. With length 8, positions 8 and 9 go to rows 0 and 1.
    std::vector<char>& positions = g.host_data.emplace_back(sizeof(int32_t) * 2 * static_cast<size_t>(in.steps));
    auto* values = reinterpret_cast<int32_t*>(positions.data());
    for (int32_t i = 0; i < in.steps; ++i) {
      values[i] = static_cast<int32_t>(p0 + i);
      values[in.steps + i] = static_cast<int32_t>((p0 + i) % length);
    }
    uploads.push_back({in.positions, values, sizeof(int32_t) * static_cast<size_t>(in.steps)});
    uploads.push_back({in.cache_rows, values + in.steps, sizeof(int32_t) * static_cast<size_t>(in.steps)});
    if (!in.mask) continue;
    std::vector<char>& mask = g.host_data.emplace_back(sizeof(ggml_fp16_t) * length * in.steps);
    auto* cells = reinterpret_cast<ggml_fp16_t*>(mask.data());
    for (int64_t j = 0; j < length; ++j) {
      // The newest position up to p1 that falls on ring row j, which is what the row holds once
      // this step is written. With length 8 and p1 = 9, row 1 holds 9 and row 3 holds 3. With p1 =
      // 3, row 6 gives -2: never written, so closed.
      const int64_t held = p1 - (((p1 - j) % length) + length) % length;
      for (int32_t i = 0; i < in.steps; ++i) {
        const int64_t distance = p0 + i - held;
        // Open only for the query's own position and the context - 1 before it. Since the step's
        // writes replace the oldest rows, the first query has its full window only if length is at
        // least context + steps - 1.
        cells[i * length + j] = held >= 0 && distance >= 0 && distance < in.context ? open : closed;
      }
    }
    uploads.push_back({in.mask, cells, mask.size()});
  }
}

bool history_matches(const ZacModel& m, ZacStream& s, const ZacGraph& g) {
  // GPU history is created at the stream's first step, shaped after the graph's inputs and
  // cleared, so a new stream starts from silence.
  if (m.on_gpu && s.hist_tensors.empty()) {
    // The last field, no_alloc, makes this context hold tensor headers only; the data comes from
    // the backend buffer below.
    ggml_init_params params{(g.hist_in.size() + 1) * ggml_tensor_overhead(), nullptr, true};
    s.hist_ctx = ggml_init(params);
    for (const ggml_tensor* t : g.hist_in) s.hist_tensors.push_back(ggml_new_tensor(s.hist_ctx, t->type, 4, t->ne));
    s.hist_buffer = zac_allocate_cleared(s.hist_ctx, m.backend);
    if (!s.hist_buffer) {
      diagnose("zac: stream history allocation failed\n");
      // Undoes the partial setup. The empty hist_tensors makes a later call try the allocation
      // again.
      ggml_free(s.hist_ctx);
      s.hist_ctx = nullptr;
      s.hist_tensors.clear();
      return false;
    }
  }
  // On the CPU an empty history is no mismatch but a new stream, for which the step uploads zeros.
  // Only the counts are compared; entries are paired by index, so each graph of a stream must list
  // its histories in the same order.
  const bool mismatch = m.on_gpu ? s.hist_tensors.size() != g.hist_in.size()
                                 : !s.host_history.empty() && s.host_history.size() != g.hist_in.size();
  if (mismatch) diagnose("zac: stream state mismatch\n");
  return !mismatch;
}

std::shared_ptr<ZacGraph> step_graph(const ZacModel& m, ZacStream& s, int32_t n_pad, int32_t n,
                                     const std::vector<bool>& missing) {
  // Which codebooks are missing changes the graph and is not part of the cache key, so such graphs
  // are built for one step only.
  if (!missing.empty() || !m.on_gpu) return zac_build_graph(m, s, n_pad, n, missing);
  std::shared_ptr<ZacGraph>& cached = m.graph_cache[{n_pad, n}];
  // A graph is built for one stream, so a cached one of the same size is no use to another.
  // Dropping it first lets go of its memory before the new build, and a failed build leaves an
  // empty entry that is tried again.
  if (!cached || cached->stream_id != s.stream_id) {
    cached.reset();
    cached = zac_build_graph(m, s, n_pad, n, missing);
  }
  return cached;
}

}  // namespace

bool zac_stream_step(const ZacModel& m, ZacStream& s, const int32_t* codes, int32_t rows, int32_t first, int32_t n,
                     std::vector<float>& out) {
  const int32_t n_pad = zac_padded_frames(m, n);
  std::vector<std::vector<bool>> marks;
  std::vector<bool> missing;
  if (!find_missing(m, codes, rows, first, n, marks, missing)) return false;
  std::shared_ptr<ZacGraph> g = step_graph(m, s, n_pad, n, missing);
  if (!g || !history_matches(m, s, *g)) return false;

  // A cached graph's staging from earlier steps has been uploaded.
  g->host_data.clear();
  std::vector<Upload> uploads;
  stage_codes(m, *g, codes, rows, first, n_pad, uploads);
  if (!missing.empty()) stage_missing(m, *g, marks, n, n_pad, uploads);
  stage_positions(*g, first, uploads);
  // Has to outlive the upload. Growing the outer vector moves the inner ones but not their heap
  // data, so pointers already taken stay valid.
  std::vector<std::vector<float>> zeros;
  for (size_t i = 0; i < g->hist_in.size(); ++i) {
    if (m.on_gpu) continue;
    const float* values = nullptr;
    if (s.host_history.empty()) {
      values = zeros.emplace_back(static_cast<size_t>(ggml_nelements(g->hist_in[i])), 0.0f).data();
    } else {
      values = s.host_history[i].data();
    }
    uploads.push_back({g->hist_in[i], values, ggml_nbytes(g->hist_in[i])});
  }
  // Taken after the last push_back, which could have moved the array.
  UploadCall upload{uploads.data(), uploads.size()};
  if (!zac_guarded(upload_all, &upload)) return false;
  // Must come before the compute: a cached graph's inputs do not hold this stream's latest history
  // by themselves.
  for (size_t i = 0; m.on_gpu && i < g->hist_in.size(); ++i) {
    CopyCall copy{s.hist_tensors[i], g->hist_in[i]};
    if (!zac_guarded(copy_tensor, &copy)) return false;
  }
  ComputeCall call{&m, g->graph, GGML_STATUS_FAILED};
  if (!zac_guarded(compute_step, &call)) return false;
  if (call.status != GGML_STATUS_SUCCESS) {
    diagnose("zac: compute failed\n");
    return false;
  }

  // Into the stream's own vectors, kept from step to step so that a step
  // does not fault in fresh pages for them.
  const int64_t columns = int64_t{n} * (m.internal_hop / m.head_hop);
  std::array<const float*, kZacBranches> heads{};
  for (int32_t k = 0; k < kZacBranches; ++k) {
    std::vector<float>& read = s.step_columns[static_cast<size_t>(k)];
    // n_fft + 2 floats are two for each of n_fft / 2 + 1 bins: 1026 for an n_fft of 1024.
    read.resize(static_cast<size_t>(columns * (m.n_fft[k] + 2)));
    if (!read_back(g->head_out[k], read.data(), read.size() * sizeof(float))) return false;
    heads[k] = read.data();
  }
  if (m.on_gpu) {
    for (size_t i = 0; i < g->hist_out.size(); ++i) {
      CopyCall copy{g->hist_out[i], s.hist_tensors[i]};
      if (!zac_guarded(copy_tensor, &copy)) return false;
    }
  } else {
    // From here on the CPU history is no longer empty, so the next step uploads it instead of
    // zeros.
    s.host_history.resize(g->hist_out.size());
    for (size_t i = 0; i < g->hist_out.size(); ++i) {
      s.host_history[i].resize(static_cast<size_t>(ggml_nelements(g->hist_out[i])));
      if (!read_back(g->hist_out[i], s.host_history[i].data(), ggml_nbytes(g->hist_out[i]))) return false;
    }
  }
  // Gives up the step's hold on the graph before the inverse STFT; a cached graph lives on in
  // graph_cache.
  g.reset();

  const int64_t lead = (m.fir_kernel - 1) / 2;
  // The first step starts each branch with half a filter length of zeros, 31 for a kernel of 63,
  // and counts them as output. This must precede the accumulation, which raises stft_frames and so
  // keeps it from happening again.
  if (s.stft_frames == 0) {
    for (int32_t k = 0; k < kZacBranches; ++k) {
      s.branch_out[k].assign(static_cast<size_t>(lead), 0.0f);
      s.branch_count[k] = lead;
    }
    s.branch_base = 0;
    s.mixed = 0;
  }
  // Takes the count before this step as the index of its first column; the emit below needs the
  // count after it. The increment has to stay between the two.
  if (!zac_istft_accumulate_in_parallel(m, s, heads, columns, s.stft_frames)) return false;
  s.stft_frames += columns;
  for (int32_t k = 0; k < kZacBranches; ++k) zac_ola_emit(m, s, k, int64_t{m.head_hop} * s.stft_frames);
  zac_mix_branches(m, s, out);
  return true;
}

}  // namespace tavro::zezuz
