// The codec decoder on a generated decoder of the real file's size
// (dimensions assumed, see README.md), rewritten to 8 bits as the application
// does: decode steps of 15 and 64 frames beside a plain ggml graph of the
// same matrix products, and whole jobs through the shipped library with a
// backbone of the real size. Run by hand:
//   build/release/bench/zac_decoder_bench --benchmark_counters_tabular=true
#include "decoder_generator.h"
#include "resident_memory.h"
#include "tavro_zezuz/tavro_zezuz.h"
#include "zac/step_graph.h"
#include "zac/stream_decode.h"

#include <benchmark/benchmark.h>
#include <ggml-alloc.h>
#include <ggml-backend.h>
#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

namespace tavro::zezuz {
namespace {

testing::DecoderShape real_size_shape() {
  testing::DecoderShape s;
  s.latent = 512;
  s.semantic = 512;
  s.sem_head_depth = 2;
  s.heads = 8;
  s.stage_inputs = {512, 512, 384, 256, 128};
  s.stage_widths = {768, 768, 512, 384, 256};
  s.stage_layers = {6, 4, 2, 2, 2};
  s.stage_feed_forward = {3072, 3072, 2048, 1536, 1024};
  s.contexts = {64, 128, 256, 512, 1024};
  s.head_depth = 4;
  s.head_hidden = 768;
  s.head_taps = 7;
  s.sem_head_taps = 7;
  s.fir_kernel = 31;
  s.resample_width = 32;
  s.max_log_magnitude = 5.0f;
  return s;
}

// The application's thread counts, or the ones the environment names: more
// threads than free cores make ggml's spinning barriers dominate.
int32_t threads_from_environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::max(1, std::atoi(value)) : 0;
}

// The CPUs this process may run on, as the application counts them.
int32_t usable_cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

int32_t decoder_threads() {
  if (const int32_t set = threads_from_environment("ZAC_BENCH_DECODER_THREADS")) return set;
  return std::clamp(usable_cpus() / 2, 1, 8);
}
int32_t backbone_threads() {
  if (const int32_t set = threads_from_environment("ZAC_BENCH_BACKBONE_THREADS")) return set;
  return std::clamp(usable_cpus() / 4, 1, 4);
}

// The full-precision file is generated once; the engine loads its 8-bit rewrite.
const std::string& decoder_path() {
  static const std::string path = [] {
    const auto dir = std::filesystem::temp_directory_path();
    const auto full = dir / "zac_bench_decoder_f32.gguf";
    const auto eight_bit = dir / "zac_bench_decoder_q8.gguf";
    if (!std::filesystem::exists(full)) testing::write_decoder(full.string(), real_size_shape());
    if (!std::filesystem::exists(eight_bit) &&
        tz_quantize_decoder(full.string().c_str(), eight_bit.string().c_str(), nullptr, nullptr) != 0) {
      std::abort();
    }
    std::fprintf(stderr, "decoder file: %.1f MB, 8-bit: %.1f MB\n", std::filesystem::file_size(full) / 1e6,
                 std::filesystem::file_size(eight_bit) / 1e6);
    return eight_bit.string();
  }();
  return path;
}

// The backbone benchmark's generated file, when it has been made.
std::string backbone_path() { return (std::filesystem::temp_directory_path() / "zezuz3_bench_backbone.gguf").string(); }

struct Loaded {
  ZacModel model;
  Loaded() {
    if (!zac_model_load(model, decoder_path(), false, ZacLoadOptions{decoder_threads(), 1})) std::abort();
  }
  ~Loaded() { zac_model_reset(model); }
};

std::vector<int32_t> random_codes(int32_t rows) {
  std::mt19937 random(1);
  std::vector<int32_t> codes(static_cast<size_t>(rows) * 10);
  for (int32_t& c : codes) c = static_cast<int32_t>(random() % 4096);
  return codes;
}

// The nodes of an n-frame step's graph that compute (views and reshapes
// excluded): each costs the worker threads a synchronisation.
double computing_nodes(const ZacModel& model, ZacStream& stream, int32_t n) {
  const std::shared_ptr<ZacGraph> g = zac_build_graph(model, stream, n, n, {});
  if (!g) std::abort();
  int32_t count = 0;
  for (int i = 0; i < ggml_graph_n_nodes(g->graph); ++i) {
    switch (ggml_graph_node(g->graph, i)->op) {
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

// A stream already past its first frames, decoding on from there.
class RunningStream {
 public:
  explicit RunningStream(const ZacModel& model) : model_(model), codes_(random_codes(kRows)) { decode_to(30); }
  ~RunningStream() { zac_stream_free(stream_); }
  RunningStream(const RunningStream&) = delete;
  RunningStream& operator=(const RunningStream&) = delete;

  // Decodes the next n frames; false when the codes would run out.
  bool step(int32_t n) {
    if (target_ + n > kRows - 9) return false;
    decode_to(target_ + n);
    out_.clear();
    return true;
  }
  ZacStream& stream() { return stream_; }

 private:
  static constexpr int32_t kRows = 4096;
  void decode_to(int32_t target) {
    target_ = target;
    if (!zac_stream_decode(model_, stream_, codes_.data(), kRows, target, out_)) std::abort();
  }
  const ZacModel& model_;
  std::vector<int32_t> codes_;
  ZacStream stream_;
  std::vector<float> out_;
  int32_t target_ = 0;
};

// One decode step of n frames on a running stream.
void BM_DecoderStep(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  Loaded loaded;
  RunningStream running(loaded.model);
  double seconds = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    if (!running.step(n)) {
      state.SkipWithError("out of codes");
      break;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  state.counters["RTF"] = seconds / static_cast<double>(state.iterations()) * 15.0 / n;
  state.counters["nodes"] = computing_nodes(loaded.model, running.stream(), n);
}
BENCHMARK(BM_DecoderStep)->Arg(1)->Arg(4)->Arg(15)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(10);

// A fresh stream's start, as a job meets it: binding (caches allocated and
// cleared), the first one-frame step, and a second one for comparison.
void BM_StreamStart(benchmark::State& state) {
  Loaded loaded;
  const std::vector<int32_t> codes = random_codes(64);
  using Clock = std::chrono::steady_clock;
  double bind = 0, first = 0, second = 0;
  for (auto _ : state) {
    ZacStream stream;
    std::vector<float> out;
    const auto started = Clock::now();
    if (!zac_stream_decode(loaded.model, stream, codes.data(), 64, 0, out)) std::abort();
    const auto bound = Clock::now();
    if (!zac_stream_decode(loaded.model, stream, codes.data(), 64, 1, out)) std::abort();
    const auto one = Clock::now();
    if (!zac_stream_decode(loaded.model, stream, codes.data(), 64, 2, out)) std::abort();
    const auto two = Clock::now();
    zac_stream_free(stream);
    bind += std::chrono::duration<double, std::milli>(bound - started).count();
    first += std::chrono::duration<double, std::milli>(one - bound).count();
    second += std::chrono::duration<double, std::milli>(two - one).count();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["bind_ms"] = bind / runs;
  state.counters["first_step_ms"] = first / runs;
  state.counters["second_step_ms"] = second / runs;
}
BENCHMARK(BM_StreamStart)->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor: one product per weight matrix, over the columns it meets in a
// step of n frames (n at the semantic head, n x 2^s in stage s, 16 n in the
// output head), with the same types and threads; nothing else.
class ProductsFloor {
 public:
  ProductsFloor(const ZacModel& m, int32_t n) : backend_(m.backend) {
    ggml_init_params params{size_t{64} << 20, nullptr, true};
    ctx_ = ggml_init(params);
    graph_ = ggml_new_graph_custom(ctx_, 8192, false);
    std::vector<ggml_tensor*> inputs;
    for (const auto& [name, w] : m.tensors) {
      if (ggml_n_dims(w) < 2 || name.ends_with(".table") || name.ends_with(".dw.weight")) continue;
      int64_t columns = n;
      if (name.starts_with("head.")) columns = 16 * int64_t{n};
      if (name.starts_with("stage.")) columns = int64_t{n} << std::min(name[6] - '0', 4);
      ggml_tensor* x = ggml_new_tensor_2d(ctx_, GGML_TYPE_F32, w->ne[0], columns);
      ggml_set_input(x);
      inputs.push_back(x);
      ggml_tensor* product = ggml_mul_mat(ctx_, w, x);
      ggml_mul_mat_set_prec(product, GGML_PREC_F32);
      ggml_build_forward_expand(graph_, product);
    }
    alloc_ = ggml_gallocr_new(m.buffer_type);
    if (!ggml_gallocr_alloc_graph(alloc_, graph_)) std::abort();
    for (ggml_tensor* t : inputs) ggml_backend_tensor_memset(t, 0, 0, ggml_nbytes(t));
    for (int i = 0; i < 2; ++i) compute();
  }
  ~ProductsFloor() {
    ggml_gallocr_free(alloc_);
    ggml_free(ctx_);
  }
  void compute() { ggml_backend_graph_compute(backend_, graph_); }

 private:
  ggml_backend_t backend_;
  ggml_context* ctx_ = nullptr;
  ggml_cgraph* graph_ = nullptr;
  ggml_gallocr_t alloc_ = nullptr;
};

void BM_DecoderProductsFloor(benchmark::State& state) {
  Loaded loaded;
  ProductsFloor floor(loaded.model, static_cast<int32_t>(state.range(0)));
  for (auto _ : state) floor.compute();
}
BENCHMARK(BM_DecoderProductsFloor)->Arg(15)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(10);

// Wall and calling-thread processor time of a call, in ms.
template <typename Call>
std::pair<double, double> timed(Call&& call) {
  const auto thread_ms = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  const auto started = std::chrono::steady_clock::now();
  const double cpu = thread_ms();
  call();
  return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count(),
          thread_ms() - cpu};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The goal's ratio on a loaded machine: each iteration times one step of n
// frames and, right after it, the floor of its products, so both meet the
// same load; the medians of the pairs' ratios are reported, of wall time and
// (meaningful with one thread, where the calling thread does all the work) of
// the calling thread's processor time, which excludes time the system gave
// to other processes.
void BM_StepOverProducts(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  Loaded loaded;
  ProductsFloor floor(loaded.model, n);
  RunningStream running(loaded.model);
  std::vector<double> wall, cpu, step_ms, floor_ms;
  for (auto _ : state) {
    bool stepped = false;
    const auto step = timed([&] { stepped = running.step(n); });
    if (!stepped) {
      state.SkipWithError("out of codes");
      break;
    }
    const auto products = timed([&] { floor.compute(); });
    step_ms.push_back(step.first);
    floor_ms.push_back(products.first);
    wall.push_back(step.first / products.first);
    cpu.push_back(step.second / products.second);
  }
  state.counters["step_ms"] = median(step_ms);
  state.counters["floor_ms"] = median(floor_ms);
  state.counters["ratio_wall"] = median(wall);
  state.counters["ratio_cpu"] = median(cpu);
}
BENCHMARK(BM_StepOverProducts)->Arg(15)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(15);

// The peer: espeak-ng speaking the sentence to a pipe, timed to its first
// samples (past the 44-byte header of the WAV stream it writes); the median
// of three runs, or none where espeak-ng is not installed.
std::optional<double> espeak_first_audio_ms(const std::string& text) {
  if (std::system("command -v espeak-ng >/dev/null 2>&1") != 0) return std::nullopt;
  std::vector<double> runs;
  for (int run = 0; run < 3; ++run) {
    const auto started = std::chrono::steady_clock::now();
    FILE* speech = popen(("espeak-ng --stdout '" + text + "'").c_str(), "r");
    if (!speech) return std::nullopt;
    char block[512];
    size_t seen = 0;
    for (ssize_t n; (n = read(fileno(speech), block, sizeof block)) > 0;) {
      const bool first = seen <= 44;
      seen += static_cast<size_t>(n);
      if (first && seen > 44) {
        runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
      }
    }
    pclose(speech);
  }
  if (runs.empty()) return std::nullopt;
  return median(runs);
}

constexpr const char* kJobSentence =
    "The quick brown fox jumps over the lazy dog, and then it runs far away into the woods.";

// Whole jobs through the library: decode step 1, 15 first-audio frames,
// 150 frames (10 s) of speech. Argument 0 speaks the sentence as one job;
// argument 1 as the reader hands a long first sentence to the engine, its
// first clause and then the rest, one job after the other as the voice's
// worker runs them, each given its share of the 150 frames by its letters.
// rest_lead_ms is how long before the first clause's audio has played out
// (played from its first sample on) the rest's first audio comes. Beside
// them, espeak-ng's first audio of the whole sentence (espeak_ms) in the
// same run, and private_MB: the most private memory (anonymous pages,
// resident or swapped, see resident_memory.h) the process held while the
// engine was made and spoke, less what it held before. A freed engine
// leaves about 60 MB of it allocated in its threads' heaps, which the next
// engine reuses, so each case's private_MB is its own only when it runs
// alone (--benchmark_filter).
void BM_Job(benchmark::State& state) {
  if (!std::filesystem::exists(backbone_path())) {
    state.SkipWithError("run zezuz3_backbone_bench first: it generates the backbone file");
    return;
  }
  const std::string decoder = decoder_path();
  const std::string backbone = backbone_path();
  const std::string sentence = kJobSentence;
  std::vector<std::string> pieces{sentence};
  if (state.range(0) == 1) {
    const size_t comma = sentence.find(", ");
    pieces = {sentence.substr(0, comma + 1), sentence.substr(comma + 2)};
  }
  malloc_trim(0);  // free pages an earlier case left in the heaps are given back first
  const int64_t private_before = private_memory();
  TzInitParams init{};
  init.abi = TZ_ABI;
  init.backbone_path = backbone.c_str();
  init.decoder_path = decoder.c_str();
  init.backbone_threads = backbone_threads();
  init.decoder_threads = decoder_threads();
  init.decoder_repack = 1;
  TzEngine* engine = tz_init(&init);
  if (!engine) {
    state.SkipWithError(tz_last_error());
    return;
  }
  using Clock = std::chrono::steady_clock;
  TzStats stats{};          // the first piece's
  ResidentMemory speaking;  // the most resident while samples came
  int64_t most_private = private_memory();
  double rest_lead = 0, total_ms = 0, decoder_ms = 0, samples = 0;
  for (auto _ : state) {
    const auto started = Clock::now();
    double first_played_out = 0;
    total_ms = decoder_ms = samples = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      const double piece_start = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
      TzTtsParams p{};
      p.abi = TZ_ABI;
      p.text = pieces[i].c_str();
      p.seed = 1;
      p.frame_limit = static_cast<int32_t>(150 * pieces[i].size() / (sentence.size() - (pieces.size() - 1)));
      p.first_chunk_frames = 1;
      p.max_chunk_frames = 15;
      TzJob* job = tz_start(engine, &p);
      if (!job) std::abort();
      std::vector<float> buffer(4096);
      while (tz_read(job, buffer.data(), static_cast<int32_t>(buffer.size()), 60000) >= 0) {
        const ResidentMemory now = resident_memory();
        if (now.total() > speaking.total()) speaking = now;
        most_private = std::max(most_private, private_memory());
      }
      TzStats piece{};
      tz_job_stats(job, &piece);
      tz_job_free(job);
      if (i == 0) {
        stats = piece;
        first_played_out = piece.firstAudioMs + piece.samples / 24.0;
      } else if (i == 1) {
        rest_lead = first_played_out - (piece_start + piece.firstAudioMs);
      }
      total_ms = piece_start + piece.totalMs;
      decoder_ms += piece.decoderMs;
      samples += piece.samples;
    }
  }
  const double files = static_cast<double>(std::filesystem::file_size(decoder) + std::filesystem::file_size(backbone));
  state.counters["prefill_ms"] = stats.prefillMs;
  state.counters["first_audio_ms"] = stats.firstAudioMs;
  if (pieces.size() > 1) state.counters["rest_lead_ms"] = rest_lead;
  state.counters["job_RTF"] = total_ms / 1000.0 / (samples / 24000.0);
  state.counters["decoder_RTF"] = decoder_ms / 1000.0 / (samples / 24000.0);
  state.counters["peak_over_files"] = static_cast<double>(tz_peak_rss()) / files;
  state.counters["peak_MB"] = static_cast<double>(tz_peak_rss()) / 1e6;
  state.counters["speaking_MB"] = static_cast<double>(speaking.total()) / 1e6;
  state.counters["speaking_file_MB"] = static_cast<double>(speaking.file) / 1e6;
  state.counters["speaking_anon_MB"] = static_cast<double>(speaking.anonymous) / 1e6;
  state.counters["private_MB"] = static_cast<double>(most_private - private_before) / 1e6;
  tz_free(engine);
  if (const std::optional<double> peer = espeak_first_audio_ms(sentence)) {
    state.counters["espeak_ms"] = *peer;
    state.counters["first_over_espeak"] = stats.firstAudioMs / *peer;
  }
}
BENCHMARK(BM_Job)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace tavro::zezuz
