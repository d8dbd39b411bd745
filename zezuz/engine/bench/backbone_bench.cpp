// Load, prefill and decode of a generated backbone of the real file's size
// (dimensions assumed, see README.md), beside a plain ggml graph of the same
// matrix products as the floor of the decode step. Run by hand:
//   build/release/bench/zezuz3_backbone_bench --benchmark_counters_tabular=true
#include "backbone_generator.h"
#include "zezuz3/decode.h"
#include "zezuz3/generate.h"
#include "zezuz3/kv_state.h"
#include "zezuz3/prefill.h"

#include <benchmark/benchmark.h>
#include <ggml-alloc.h>
#include <ggml-backend.h>

#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

namespace tavro::zezuz {
namespace {

testing::BackboneShape real_size_shape() {
  testing::BackboneShape s;
  s.embedding = 1536;
  s.layers = 16;
  s.head_dim = 128;
  s.heads = 12;
  s.heads_kv = 4;
  s.feed_forward = 4096;
  s.experts = 8;
  s.gdn_heads = 12;
  s.latent = 512;
  s.expert_hidden = 1024;
  s.speaker = 192;
  s.context = 4096;
  s.experts_used = {0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  s.matrix_type = GGML_TYPE_Q8_0;
  s.head_type = GGML_TYPE_F16;
  s.file_type = 7;
  return s;
}

const std::string& model_path() {
  static const std::string path = [] {
    const auto file = std::filesystem::temp_directory_path() / "zezuz3_bench_backbone.gguf";
    if (!std::filesystem::exists(file)) {
      testing::write_backbone(file.string(), real_size_shape(), [](testing::BackboneFile& f) {
        // Zero end-of-audio rows in every codebook's logits, so generation would run to its limit.
        testing::GeneratedTensor& head = f.tensor("output.weight");
        for (int64_t c = 0; c < 10; ++c) std::fill_n(head.values.begin() + (c * 4098 + 4096) * 1536, 1536, 0.0f);
      });
    }
    std::fprintf(stderr, "backbone file: %.1f MB\n", std::filesystem::file_size(file) / 1e6);
    return file.string();
  }();
  return path;
}

struct Loaded {
  Zezuz3Model model;
  explicit Loaded(int32_t threads) {
    if (!zezuz3_model_load(model, model_path(), false, &threads)) std::abort();
  }
  ~Loaded() { zezuz3_model_reset(model); }
};

std::vector<float> random_rows(int32_t n) {
  std::mt19937 random(1);
  std::vector<float> rows(static_cast<size_t>(n) * 11);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<float>(random() % (i % 11 < 10 ? 4096 : 8196));
  return rows;
}

Zezuz3Prompt unconditioned() {
  Zezuz3Prompt p;
  p.condition_values = {8, 8, 8};
  return p;
}

void BM_Load(benchmark::State& state) {
  model_path();
  for (auto _ : state) {
    Loaded loaded(static_cast<int32_t>(state.range(0)));
    benchmark::DoNotOptimize(loaded.model.tensors.size());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["file_MB"] = std::filesystem::file_size(model_path()) / 1e6;
}
BENCHMARK(BM_Load)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Prefill(benchmark::State& state) {
  const int32_t rows = static_cast<int32_t>(state.range(0)), threads = static_cast<int32_t>(state.range(1));
  Loaded loaded(threads);
  KvState kv;
  if (!kv_state_init(kv, loaded.model, 1, rows + 64, {}, {})) std::abort();
  const std::vector<float> table = random_rows(rows);
  const Zezuz3Prompt prompt = unconditioned();
  std::vector<float> logits(10 * 4098);
  for (auto _ : state) {
    if (zezuz3_prefill(kv, 0, table.data(), rows, prompt, logits.data()) != ModelResult::ok) std::abort();
  }
  state.counters["rows_per_s"] =
      benchmark::Counter(static_cast<double>(rows) * state.iterations(), benchmark::Counter::kIsRate);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  kv_state_reset(kv);
}
BENCHMARK(BM_Prefill)
    ->Args({60, 1})
    ->Args({60, 2})
    ->Args({256, 2})
    ->Args({1000, 2})
    ->Args({256, 4})
    ->Unit(benchmark::kMillisecond);

// Nodes of a graph that compute (views and reshapes do not): each costs the
// worker threads a synchronisation, which in a one-row decode step weighs as
// much as small arithmetic.
double computing_nodes(ggml_cgraph* graph) {
  int count = 0;
  for (int i = 0; i < ggml_graph_n_nodes(graph); ++i) {
    switch (ggml_graph_node(graph, i)->op) {
      case GGML_OP_NONE:
      case GGML_OP_VIEW:
      case GGML_OP_RESHAPE:
      case GGML_OP_PERMUTE:
      case GGML_OP_TRANSPOSE: break;
      default: ++count;
    }
  }
  return count;
}

// Every slot prefilled with the same 100 rows and about to decode row 100.
std::vector<SequenceState*> prefilled_sequences(KvState& kv, std::vector<SequenceState>& sequences) {
  const std::vector<float> table = random_rows(120);
  const Zezuz3Prompt prompt = unconditioned();
  std::vector<float> logits(10 * 4098);
  std::vector<SequenceState*> pointers;
  for (int32_t s = 0; s < static_cast<int32_t>(sequences.size()); ++s) {
    if (zezuz3_prefill(kv, s, table.data(), 100, prompt, logits.data()) != ModelResult::ok) std::abort();
    sequences[s].slot = s;
    sequences[s].position = 100;
    sequences[s].token_row.assign(table.begin() + 100 * 11, table.begin() + 101 * 11);
    pointers.push_back(&sequences[s]);
  }
  return pointers;
}

void BM_DecodeStep(benchmark::State& state) {
  const int32_t slots = static_cast<int32_t>(state.range(0)), threads = static_cast<int32_t>(state.range(1));
  Loaded loaded(threads);
  KvState kv;
  if (!kv_state_init(kv, loaded.model, slots, 1024, {}, {})) std::abort();
  std::vector<SequenceState> sequences(static_cast<size_t>(slots));
  std::vector<SequenceState*> pointers = prefilled_sequences(kv, sequences);
  for (auto _ : state) {
    if (zezuz3_decode_step(kv, pointers) != ModelResult::ok) std::abort();
    if (sequences[0].position >= 1000) {
      state.PauseTiming();
      for (SequenceState& q : sequences) q.position = 100;
      state.ResumeTiming();
    }
  }
  state.counters["nodes"] = computing_nodes(kv.graphs.back().graph);
  kv_state_reset(kv);
}
BENCHMARK(BM_DecodeStep)
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({2, 2})
    ->Args({1, 4})
    ->Args({2, 4})
    ->Unit(benchmark::kMillisecond);

// A speaker row, the conditions, 55 text rows and 3 silence rows: "hello"
// with 48 more seeded text ids before its end.
Zezuz3Prompt spoken_prompt(const Zezuz3Model& m) {
  static const std::vector<float> speaker(m.speaker_embedding_length, 0.1f);
  Zezuz3PromptRequest request;
  request.speaker_embedding = speaker.data();
  request.silence_frames = 3;
  Zezuz3Prompt p;
  if (!zezuz3_build_prompt(m, "hello", request, p, nullptr)) std::abort();
  std::mt19937 random(5);
  std::vector<int32_t> extra;
  for (int i = 0; i < 48; ++i) {
    extra.insert(extra.end(), 10, static_cast<int32_t>(m.audio_pad_id));
    extra.push_back(static_cast<int32_t>(100 + random() % 4000));
  }
  p.rows.insert(p.rows.end() - 4 * 11, extra.begin(), extra.end());
  p.n_rows += 48;
  return p;
}

// A whole generation: 300 frames after a 60-row prompt, one slot, or two
// under speaker guidance, sampled with the engine's settings; the time per
// frame beside the bare decode step above shows sampling's and the
// callback's share.
void BM_Generate(benchmark::State& state) {
  const int32_t slots = static_cast<int32_t>(state.range(0)), threads = static_cast<int32_t>(state.range(1));
  Loaded loaded(threads);
  const Zezuz3Prompt prompt = spoken_prompt(loaded.model);
  SamplerOptions options;
  options.seed = 11;
  int64_t frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    std::vector<int32_t> codes;
    int32_t end_frame = -1;
    int32_t seen = 0;
    const auto started = std::chrono::steady_clock::now();
    const int32_t n = zezuz3_generate(
        loaded.model, prompt, 300, options, codes, &end_frame, slots == 2 ? 2.0f : 1.0f, true, nullptr,
        [&](int32_t, const int32_t*, int32_t) { return ++seen > 0; }, nullptr, nullptr);
    if (n < 1) std::abort();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    frames += n;
  }
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["frames_per_s"] = static_cast<double>(frames) / seconds;
  state.counters["ms_per_frame"] = seconds * 1e3 / static_cast<double>(frames);
  state.counters["RTF"] = seconds * 15.0 / static_cast<double>(frames);
}
BENCHMARK(BM_Generate)
    ->Args({1, 2})
    ->Args({2, 2})
    ->Args({1, 4})
    ->Args({2, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The floor: one product per weight matrix of the model, with the same shapes,
// types and threads, over as many rows as slots; nothing else. Every row uses
// two different experts, as the step's rows do (one expert twice would read
// half the expert weights).
class ProductsFloor {
 public:
  ProductsFloor(const Zezuz3Model& m, int32_t slots) : backend_(m.backend) {
    ggml_init_params params{size_t{64} << 20, nullptr, true};
    ctx_ = ggml_init(params);
    graph_ = ggml_new_graph_custom(ctx_, 8192, false);
    std::vector<ggml_tensor*> inputs, choices;
    for (const auto& [name, w] : m.tensors) {
      if (ggml_n_dims(w) < 2 || name.find("embd") != std::string::npos || name.starts_with("speaker_proj")) continue;
      ggml_tensor* x = nullptr;
      ggml_tensor* product = nullptr;
      if (w->ne[2] > 1) {  // expert tables: the used experts of every row
        x = ggml_new_tensor_3d(ctx_, GGML_TYPE_F32, w->ne[0], 1, slots);
        ggml_tensor* ids = ggml_new_tensor_2d(ctx_, GGML_TYPE_I32, 2, slots);
        ggml_set_input(ids);
        choices.push_back(ids);
        product = ggml_mul_mat_id(ctx_, w, x, ids);
      } else {
        x = ggml_new_tensor_2d(ctx_, GGML_TYPE_F32, w->ne[0], slots);
        product = ggml_mul_mat(ctx_, w, x);
      }
      ggml_set_input(x);
      inputs.push_back(x);
      ggml_build_forward_expand(graph_, product);
    }
    alloc_ = ggml_gallocr_new(m.buffer_type);
    if (!ggml_gallocr_alloc_graph(alloc_, graph_)) std::abort();
    for (ggml_tensor* t : inputs) ggml_backend_tensor_memset(t, 0, 0, ggml_nbytes(t));
    std::vector<int32_t> experts;
    for (int32_t s = 0; s < slots; ++s) experts.insert(experts.end(), {0, 1});
    for (ggml_tensor* t : choices) ggml_backend_tensor_set(t, experts.data(), 0, ggml_nbytes(t));
    // The first runs page the weights in and start the workers, as prefill does before decoding.
    for (int i = 0; i < 3; ++i) compute();
  }
  ~ProductsFloor() {
    ggml_gallocr_free(alloc_);
    ggml_free(ctx_);
  }
  ProductsFloor(const ProductsFloor&) = delete;
  ProductsFloor& operator=(const ProductsFloor&) = delete;
  void compute() { ggml_backend_graph_compute(backend_, graph_); }

 private:
  ggml_backend_t backend_;
  ggml_context* ctx_ = nullptr;
  ggml_cgraph* graph_ = nullptr;
  ggml_gallocr_t alloc_ = nullptr;
};

void BM_DecodeProductsFloor(benchmark::State& state) {
  const int32_t slots = static_cast<int32_t>(state.range(0)), threads = static_cast<int32_t>(state.range(1));
  Loaded loaded(threads);
  ProductsFloor floor(loaded.model, slots);
  for (auto _ : state) floor.compute();
}
BENCHMARK(BM_DecodeProductsFloor)
    ->Args({1, 1})
    ->Args({1, 2})
    ->Args({2, 2})
    ->Args({1, 4})
    ->Args({2, 4})
    ->Unit(benchmark::kMillisecond);

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The goal's ratio on a loaded machine: each iteration times one decode step
// and, right after it, the floor of its products, so both meet the same load;
// the median of the pairs' ratios is reported, with the medians of both times.
void BM_StepOverProducts(benchmark::State& state) {
  const int32_t slots = static_cast<int32_t>(state.range(0)), threads = static_cast<int32_t>(state.range(1));
  Loaded loaded(threads);
  KvState kv;
  if (!kv_state_init(kv, loaded.model, slots, 1024, {}, {})) std::abort();
  std::vector<SequenceState> sequences(static_cast<size_t>(slots));
  std::vector<SequenceState*> pointers = prefilled_sequences(kv, sequences);
  ProductsFloor floor(loaded.model, slots);
  using Clock = std::chrono::steady_clock;
  std::vector<double> ratios, step_ms, floor_ms;
  for (auto _ : state) {
    const auto started = Clock::now();
    if (zezuz3_decode_step(kv, pointers) != ModelResult::ok) std::abort();
    const auto stepped = Clock::now();
    floor.compute();
    const auto floored = Clock::now();
    step_ms.push_back(std::chrono::duration<double, std::milli>(stepped - started).count());
    floor_ms.push_back(std::chrono::duration<double, std::milli>(floored - stepped).count());
    ratios.push_back(step_ms.back() / floor_ms.back());
    if (sequences[0].position >= 1000) {
      for (SequenceState& q : sequences) q.position = 100;
    }
  }
  state.counters["step_ms"] = median(step_ms);
  state.counters["floor_ms"] = median(floor_ms);
  state.counters["ratio"] = median(ratios);
  kv_state_reset(kv);
}
BENCHMARK(BM_StepOverProducts)
    ->Args({1, 2})
    ->Args({2, 2})
    ->Args({1, 4})
    ->Args({2, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

}  // namespace
}  // namespace tavro::zezuz
