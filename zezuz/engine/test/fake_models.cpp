// Test doubles of the three models, scripted by a small JSON file given as
// the model path. They log what they were asked to do beside that file, can
// hit a real fatal ggml error to exercise the abort guard, and can hold the
// backbone at a gate or until the decoder has taken its frames, so that a
// test finds the job at a known point.
#include "abort_guard.h"
#include "fake_gate.h"
#include "models.h"

#include <fcntl.h>
#include <ggml.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>

namespace tavro::zezuz {
namespace {

using nlohmann::json;

void fatal_ggml_error(void*) { ggml_abort("fake_models.cpp", 1, "fake fatal error"); }

ModelResult fatal() { return run_guarded(fatal_ggml_error, nullptr) ? ModelResult::ok : ModelResult::aborted; }

bool read_script(const std::string& path, json& script) {
  std::ifstream in(path);
  script = json::parse(in, nullptr, false);
  return script.is_object();
}

void log_line(const json& script, const json& line) {
  if (!script.contains("log")) return;
  std::ofstream(script["log"].get<std::string>(), std::ios::app) << line.dump() << "\n";
}

// Decode calls of every stream, for a backbone that waits until the decoder
// has taken the frames it was given.
class DecodeCalls {
 public:
  void add() {
    {
      std::lock_guard lock(mutex_);
      ++count_;
    }
    changed_.notify_all();
  }
  int64_t count() {
    std::lock_guard lock(mutex_);
    return count_;
  }
  // False when the decoder does not make the call: the guard keeps a faulty
  // decoder from hanging the test.
  bool wait_for(int64_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return count_ >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int64_t count_ = 0;
};

DecodeCalls& decode_calls() {
  static DecodeCalls calls;
  return calls;
}

// The backbone's side of the gate. It keeps both ends of the pipe open while
// it generates, so the pipe never reports an end and a byte written before
// the backbone gets there waits for it.
class Gate {
 public:
  explicit Gate(const json& script) : step_(script.value("gate_step", -1)) {
    if (script.contains("gate")) fd_ = ::open(script["gate"].get<std::string>().c_str(), O_RDWR);
  }
  ~Gate() {
    if (fd_ >= 0) ::close(fd_);
  }
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;

  // Waits for the byte before the gate's step; false when the pipe failed.
  bool pass(int32_t step) {
    if (step != step_) return true;
    char byte = 0;
    return fd_ >= 0 && ::read(fd_, &byte, 1) == 1;
  }

 private:
  int32_t step_;
  int fd_ = -1;
};

class FakePrompt final : public BackbonePrompt {
 public:
  FakePrompt(int32_t length, int32_t rows) : length_(length), rows_(rows) {}
  int32_t length() const override { return length_; }
  int32_t context_rows() const override { return rows_; }

 private:
  int32_t length_, rows_;
};

class FakeBackbone final : public Backbone {
 public:
  ModelResult load(const std::string& path, int32_t) override {
    if (!read_script(path, s_)) return ModelResult::failed;
    if (s_.value("abort_on_load", false)) return fatal();
    tokenizer_.pause_ids.assign(s_.value("pause_buckets", 0), 0);
    return ModelResult::ok;
  }
  void reset() override {}
  bool file_intact() const override { return true; }
  int32_t context_length() const override { return s_.value("context", 4096); }
  int32_t codebooks() const override { return s_.value("codebooks", 4); }
  int32_t end_of_audio_id() const override { return s_.value("eoa", 9999); }
  int32_t speaker_dim() const override { return s_.value("speaker_dim", 8); }
  const TextTokenizer& tokenizer() const override { return tokenizer_; }
  ggml_backend* cpu_backend() const override { return nullptr; }
  void lend_prefill_threads(int32_t) override {}
  void set_threads(int32_t) override {}

  ModelResult build_prompt(std::string_view text, const Conditioning& conditioning,
                           std::unique_ptr<BackbonePrompt>& prompt, std::string& message) override {
    log_line(s_, {{"prompt", std::string(text)},
                  {"embedding",
                   std::vector<float>(conditioning.speaker_embedding.begin(), conditioning.speaker_embedding.end())},
                  {"silence", conditioning.silence_prefill_frames}});
    if (s_.contains("prompt_error")) {
      message = s_["prompt_error"].get<std::string>();
      return ModelResult::failed;
    }
    prompt = std::make_unique<FakePrompt>(s_.value("prompt_length", 20), s_.value("prefix_rows", 3));
    return ModelResult::ok;
  }

  std::vector<int32_t> collect_frame_codes(const BackbonePrompt& prompt) override {
    return std::vector<int32_t>(static_cast<size_t>(prompt.context_rows() * codebooks()), 7);
  }

  ModelResult generate(const BackbonePrompt&, int32_t max_steps, const SamplerSettings& sampler, float cfg_scale,
                       const StepCallback& on_step, int32_t& frames, int32_t& end_frame) override {
    log_line(s_, {{"max_steps", max_steps}, {"seed", sampler.seed}, {"cfg", cfg_scale}, {"topk", sampler.topk}});
    const int32_t k = codebooks();
    const int32_t steps = std::min(max_steps, s_.value("steps", max_steps));
    const json rows = s_.value("rows", json::array({json::array()}));
    // After each of these step counts the backbone waits for the decoder's next call.
    const json decode_waits = s_.value("wait_for_decode_after", json::array());
    size_t waits_done = 0;
    const int64_t calls_before = decode_calls().count();
    Gate gate(s_);
    end_frame = -1;
    int32_t step = 0;
    for (; step < steps; ++step) {
      if (step == s_.value("abort_step", -1)) return fatal();
      if (!gate.pass(step)) return ModelResult::failed;
      std::vector<int32_t> codes(static_cast<size_t>(k), 0);
      const json& row = rows[static_cast<size_t>(step) % rows.size()];
      for (size_t i = 0; i < row.size() && i < codes.size(); ++i) codes[i] = row[i];
      if (step == s_.value("eoa_step", -1)) codes[s_.value("eoa_codebook", 0)] = end_of_audio_id();
      if (!on_step(step, codes.data(), k)) {
        ++step;
        break;
      }
      if (waits_done < decode_waits.size() && step + 1 == decode_waits[waits_done]) {
        ++waits_done;
        if (!decode_calls().wait_for(calls_before + static_cast<int64_t>(waits_done))) return ModelResult::failed;
      }
    }
    log_line(s_, {{"steps_run", step}});
    frames = s_.value("fail_generation", false) ? -1 : step;
    return frames < 0 ? ModelResult::failed : ModelResult::ok;
  }

 private:
  json s_;
  TextTokenizer tokenizer_;
};

class FakeStream final : public DecoderStream {
 public:
  FakeStream(const json& script, int32_t hop) : s_(script), hop_(hop) {}
  // The stream goes when its job's decoding has ended, which releases a
  // backbone that the script holds at a gate.
  ~FakeStream() override {
    if (s_.contains("releases_gate")) release_gate(s_["releases_gate"].get<std::string>());
  }
  ModelResult decode(const int32_t*, int32_t rows, int32_t b, std::vector<float>& out) override {
    log_line(s_, {{"decode", {held_, b}}, {"rows", rows}});
    decode_calls().add();
    if (++calls_ == s_.value("abort_call", -1)) return fatal();
    if (s_.value("fail", false)) return ModelResult::failed;
    out.insert(out.end(), static_cast<size_t>((b - held_) * hop_), s_.value("level", 0.25f));
    held_ = b;
    return ModelResult::ok;
  }
  ModelResult finish(std::vector<float>&) override {
    log_line(s_, {{"finish", held_}});
    return ModelResult::ok;
  }

 private:
  json s_;
  int32_t hop_;
  int32_t held_ = 0;
  int32_t calls_ = 0;
};

class FakeDecoder final : public CodecDecoder {
 public:
  ModelResult load(const std::string& path, int32_t, bool) override {
    return read_script(path, s_) ? ModelResult::ok : ModelResult::failed;
  }
  void reset() override {}
  bool file_intact() const override { return true; }
  int32_t codebooks() const override { return s_.value("codebooks", 4); }
  int32_t sample_rate() const override { return s_.value("rate", 44100); }
  int32_t hop() const override { return s_.value("hop", 2940); }
  float headroom_gain(double) const override { return s_.value("gain", 1.0f); }
  ggml_backend* cpu_backend() const override { return nullptr; }
  void set_threads(int32_t) override {}
  std::unique_ptr<DecoderStream> new_stream() override { return std::make_unique<FakeStream>(s_, hop()); }

 private:
  json s_;
};

// The embedding is the sample count, the rate and the first sample, then zeros.
class FakeSpeakerEncoder final : public SpeakerEncoder {
 public:
  ModelResult load(const std::string& path, int32_t) override {
    if (!read_script(path, s_)) return ModelResult::failed;
    return s_.value("abort", false) ? fatal() : ModelResult::ok;
  }
  ModelResult embed(const float* samples, int64_t count, int32_t rate, std::vector<float>& out) override {
    if (rate != 16000 && rate != 44100) return ModelResult::failed;
    out.assign(static_cast<size_t>(s_.value("dim", 8)), 0.0f);
    out[0] = static_cast<float>(count);
    out[1] = static_cast<float>(rate);
    out[2] = samples[0];
    return ModelResult::ok;
  }
  void reset() override {}

 private:
  json s_;
};

}  // namespace

std::unique_ptr<Backbone> make_backbone() { return std::make_unique<FakeBackbone>(); }
std::unique_ptr<CodecDecoder> make_codec_decoder() { return std::make_unique<FakeDecoder>(); }
std::unique_ptr<SpeakerEncoder> make_speaker_encoder() { return std::make_unique<FakeSpeakerEncoder>(); }

}  // namespace tavro::zezuz
