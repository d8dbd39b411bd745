// The engine's backbone: the model file loaded on the CPU, prompts of a
// text, a speaker embedding and silence frames, and generation on the cached
// decode path with the request's sampling, guidance and step callback.
#include "mapped_model_file.h"
#include "models.h"
#include "zezuz3/generate.h"
#include "zezuz3/model.h"
#include "zezuz3/prompt.h"

namespace tavro::zezuz {
namespace {

// Owns the built prompt. The backbone gives it out as a BackbonePrompt and later casts it back
// without a check, so only a prompt from this backbone's build_prompt may be passed to
// collect_frame_codes or generate.
class Zezuz3BackbonePrompt final : public BackbonePrompt {
 public:
  explicit Zezuz3BackbonePrompt(Zezuz3Prompt prompt) : prompt_(std::move(prompt)) {}
  int32_t length() const override { return prompt_.n_rows; }
  int32_t context_rows() const override { return prompt_.silence_rows; }
  const Zezuz3Prompt& prompt() const { return prompt_; }

 private:
  Zezuz3Prompt prompt_;
};

class Zezuz3Backbone final : public Backbone {
 public:
  // Also runs after an explicit reset() or a failed load, so the model reset has to cope with a
  // model that is already empty.
  ~Zezuz3Backbone() override { zezuz3_model_reset(model_); }

  ModelResult load(const std::string& path, int32_t threads) override {
    bool aborted = false;
    // The flag counts only when loading fails: it separates a load that was aborted from an
    // ordinary failure.
    if (zezuz3_model_load(model_, path, false, &threads, &aborted)) return ModelResult::ok;
    return aborted ? ModelResult::aborted : ModelResult::failed;
  }
  void reset() override { zezuz3_model_reset(model_); }
  // With no mapping held there is no file to check, and the answer is true.
  bool file_intact() const override { return !model_.mapping || model_.mapping->intact(); }

  int32_t context_length() const override { return static_cast<int32_t>(model_.context_length); }
  int32_t codebooks() const override { return static_cast<int32_t>(model_.n_codebooks); }
  int32_t end_of_audio_id() const override { return static_cast<int32_t>(model_.eoa_id); }
  int32_t speaker_dim() const override { return static_cast<int32_t>(model_.speaker_embedding_length); }
  const TextTokenizer& tokenizer() const override { return model_.tokenizer; }
  ggml_backend* cpu_backend() const override { return model_.backend; }
  void lend_prefill_threads(int32_t extra) override { zezuz3_lend_prefill_threads(model_, extra); }
  void set_threads(int32_t threads) override { zezuz3_set_threads(model_, threads); }

  ModelResult build_prompt(std::string_view text, const Conditioning& conditioning,
                           std::unique_ptr<BackbonePrompt>& prompt, std::string& message) override {
    Zezuz3PromptRequest request;
    // An empty embedding leaves the request's pointer at its default, because data() of an empty
    // vector need not be null.
    if (!conditioning.speaker_embedding.empty()) request.speaker_embedding = conditioning.speaker_embedding.data();
    request.silence_frames = conditioning.silence_prefill_frames;
    // Built in a local and moved out only on success, so a failure leaves the caller's prompt as
    // it was and the reason, if any, in message.
    Zezuz3Prompt built;
    if (!zezuz3_build_prompt(model_, text, request, built, &message)) return ModelResult::failed;
    prompt = std::make_unique<Zezuz3BackbonePrompt>(std::move(built));
    return ModelResult::ok;
  }

  std::vector<int32_t> collect_frame_codes(const BackbonePrompt& prompt) override {
    return zezuz::collect_frame_codes(model_, static_cast<const Zezuz3BackbonePrompt&>(prompt).prompt());
  }

  ModelResult generate(const BackbonePrompt& prompt, int32_t max_steps, const SamplerSettings& sampler, float cfg_scale,
                       const StepCallback& on_step, int32_t& frames, int32_t& end_frame) override {
    SamplerOptions options;
    options.temperature = sampler.temperature;
    options.topk = sampler.topk;
    options.top_p = sampler.top_p;
    options.min_p = sampler.min_p;
    options.repetition_penalty = sampler.repetition_penalty;
    options.repetition_window = sampler.repetition_window;
    options.repetition_codebooks = sampler.repetition_codebooks;
    // The conversion is modulo 2^32: a seed of -1 would become 4294967295.
    options.seed = static_cast<uint32_t>(sampler.seed);
    options.greedy = false;
    std::vector<int32_t> codes;
    // Starts as failed, so a generation that returns without setting the status is not taken for a
    // success. The codes vector is dropped on return; the caller is left with the frame count, the
    // end frame and what on_step received.
    ModelResult status = ModelResult::failed;
    frames = zezuz3_generate(model_, static_cast<const Zezuz3BackbonePrompt&>(prompt).prompt(), max_steps, options,
                             codes, &end_frame, cfg_scale, true, nullptr, on_step, nullptr, nullptr, &status);
    return status;
  }

 private:
  Zezuz3Model model_;
};

}  // namespace

// The backbone comes back without a model: load has to succeed before prompts are built or frames
// generated.
std::unique_ptr<Backbone> make_backbone() { return std::make_unique<Zezuz3Backbone>(); }

}  // namespace tavro::zezuz
