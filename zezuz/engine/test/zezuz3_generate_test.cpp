/*
 * Runs zezuz3_generate on generated backbones and checks its codes, row table, logits, messages
 * and stopping rules. Two models are loaded once and shared by the tests: one shaped so that the
 * end code cannot come, the other so that it comes at once. A helper builds the same prompt for
 * each run, records the callbacks and captures stderr. Tests that change a field of the shared
 * model put it back, because later tests use the same object. Guided and steered logits are
 * checked against separately computed ones.
 */
#include "backbone_generator.h"
#include "backbone_reference.h"
#include "backbone_scratch.h"
#include "compute_threads.h"
#include "zezuz3/forward_full.h"
#include "zezuz3/generate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <regex>

namespace tavro::zezuz {
namespace {

using testing::BackboneFile;
using testing::BackboneShape;

// Audio codes lie below kCodes, and the end and padding codes are the two entries after them,
// which makes 4098 logits per codebook.
constexpr int32_t kCodes = 4096, kVocab = 4098, kEnd = 4096, kPad = 4097, kTextPad = 8196;
// One row's logits are ten codebooks laid end to end, 40980 floats, with codebook k starting at k
// * 4098.
constexpr size_t kRowLogits = size_t{10} * kVocab;

class BackboneGenerate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Kept for the whole suite because the steering test builds its reference from these weights.
    // The ending model's file is needed only while loading, so it stays local.
    quiet_file_ = new BackboneFile(testing::make_backbone_file(BackboneShape{}));
    load(quiet_, *quiet_file_, "quiet.gguf", -1.0f);
    BackboneFile ending = testing::make_backbone_file(BackboneShape{});
    load(ending_, ending, "ending.gguf", 1.0f);
  }
  static void TearDownTestSuite() {
    zezuz3_model_reset(quiet_);
    zezuz3_model_reset(ending_);
    delete quiet_file_;
  }

  // scale > 0: end of audio likely from the first frame; < 0: impossible.
  static void load(Zezuz3Model& model, BackboneFile& file, const std::string& name, float scale) {
    const std::string path = testing::backbone_scratch(name);
    // Changes the caller's file before it is written, so quiet_file_ afterwards holds the same
    // weights as the model loaded from it.
    testing::shape_end_of_audio(file, scale);
    ASSERT_TRUE(testing::write_backbone(path, file));
    ASSERT_TRUE(testing::load_backbone(model, path));
  }

  // "hello" after a speaker row, with three silence frames.
  static Zezuz3Prompt prompt(const Zezuz3Model& model) {
    // The request takes only a pointer to this buffer, so it is static and outlives the call; it
    // is resized and refilled each time to suit the given model.
    static std::vector<float> speaker;
    speaker.resize(model.speaker_embedding_length);
    for (size_t i = 0; i < speaker.size(); ++i) speaker[i] = std::sin(0.7f * static_cast<float>(i));
    Zezuz3PromptRequest request;
    request.speaker_embedding = speaker.data();
    request.silence_frames = 3;
    Zezuz3Prompt p;
    std::string error;
    // Not an ASSERT, because those return without a value and cannot be used in a function that
    // returns a prompt.
    EXPECT_TRUE(zezuz3_build_prompt(model, "hello", request, p, &error)) << error;
    return p;
  }

  static SamplerOptions options(uint32_t seed, bool greedy = false) {
    SamplerOptions o;
    o.seed = seed;
    o.greedy = greedy;
    // With a penalty of 1 the logits are not altered by earlier codes, so a greedy pick is the
    // plain maximum that the guidance test computes for itself.
    if (greedy) o.repetition_penalty = 1.0f;
    return o;
  }

  // The starting end_frame of -2 differs from the -1 the generator reports when no end was found,
  // so a value that was never written can be told apart.
  struct Outcome {
    int32_t frames = -1;
    int32_t end_frame = -2;
    std::vector<int32_t> codes;
    std::vector<int32_t> rows;
    std::vector<std::vector<int32_t>> reported;
    std::string printed;
  };

  static Outcome generate(const Zezuz3Model& model, int32_t max_frames, const SamplerOptions& o, float cfg = 1.0f,
                          bool use_kv = true, const FrameCallback& also = {}, const SteeringPlan* plan = nullptr,
                          const AlignmentProbe* probe = nullptr) {
    Outcome out;
    const FrameCallback callback = [&](int32_t step, const int32_t* codes, int32_t n) {
      // The number of frames recorded so far must equal the step, so a repeated, skipped or
      // reordered callback fails here.
      EXPECT_EQ(step, static_cast<int32_t>(out.reported.size()));
      // Copies the codes out, since the callback receives only a pointer to them.
      out.reported.emplace_back(codes, codes + n);
      // Returning true lets generation go on, so without an extra callback a run is bounded only
      // by the frame budget and the end of audio.
      return also ? also(step, codes, n) : true;
    };
    ::testing::internal::CaptureStderr();
    out.frames = zezuz3_generate(model, prompt(model), max_frames, o, out.codes, &out.end_frame, cfg, use_kv, &out.rows,
                                 callback, plan, probe);
    out.printed = ::testing::internal::GetCapturedStderr();
    return out;
  }

  static Zezuz3Model quiet_;
  static Zezuz3Model ending_;
  static BackboneFile* quiet_file_;
};

BackboneFile* BackboneGenerate::quiet_file_ = nullptr;
Zezuz3Model BackboneGenerate::quiet_;
Zezuz3Model BackboneGenerate::ending_;

TEST_F(BackboneGenerate, ASeedGivesTheSameCodesTwiceAndOnBothPaths) {
  const Outcome first = generate(quiet_, 8, options(7));
  const Outcome again = generate(quiet_, 8, options(7));
  // The false argument turns the KV path off; the equal codes below show that both paths sample
  // alike for one seed.
  const Outcome recomputed = generate(quiet_, 8, options(7), 1.0f, false);
  const Outcome other = generate(quiet_, 8, options(8));
  ASSERT_EQ(first.frames, 8) << first.printed;
  EXPECT_EQ(first.end_frame, -1);
  EXPECT_EQ(first.codes.size(), 80u);
  EXPECT_EQ(first.codes, again.codes);
  EXPECT_EQ(first.codes, recomputed.codes);
  EXPECT_EQ(recomputed.frames, 8);
  EXPECT_NE(first.codes, other.codes);
  EXPECT_EQ(first.reported.size(), 8u);
  for (size_t f = 0; f < first.reported.size(); ++f) {
    // Frame f fills entries f * 10 to f * 10 + 9 of the flat codes, so what the callback saw must
    // match what was returned.
    EXPECT_TRUE(std::equal(first.reported[f].begin(), first.reported[f].end(), first.codes.begin() + f * 10));
  }
}

// Prefill runs on lent threads, the decode steps on the model's own: every
// step's logits stay the same to the bit, with and without guidance (nothing
// is lent under ThreadSanitizer).
TEST_F(BackboneGenerate, LentThreadsLeaveEveryStepsLogitsAsTheyWere) {
  for (const float cfg : {1.0f, 2.0f}) {
    std::vector<float> own, lent;
    AlignmentProbe own_logits, lent_logits;
    // Only step_logits is set, so the probe gathers logits without following any attention heads.
    own_logits.step_logits = &own;
    lent_logits.step_logits = &lent;
    const Outcome first = generate(quiet_, 11, options(3), cfg, true, {}, nullptr, &own_logits);
    const int32_t extra = kOneComputeThread ? 0 : 1;
    zezuz3_lend_prefill_threads(quiet_, extra);
    EXPECT_EQ(quiet_.prefill_threads, quiet_.threads + extra);
    const Outcome second = generate(quiet_, 11, options(3), cfg, true, {}, nullptr, &lent_logits);
    // Undone by hand and before the assertions, so that neither a failure nor the second scale
    // starts with threads still lent on the shared model.
    quiet_.prefill_threads = quiet_.threads;
    ASSERT_EQ(first.frames, 11) << first.printed;
    // One row of logits per frame, at scale 2 as well: the guided run reports a single set per
    // step, not one for each of its two branches.
    ASSERT_EQ(own.size(), 11 * kRowLogits);
    EXPECT_EQ(first.codes, second.codes);
    // Equal codes alone would hide small numeric drift that does not change a draw, so the raw
    // bytes are compared too.
    EXPECT_EQ(std::memcmp(own.data(), lent.data(), own.size() * sizeof(float)), 0) << "scale " << cfg;
  }
}

TEST_F(BackboneGenerate, FFramesTakeFMinusOneDecodeStepsAndPrintTheirTiming) {
  // Group 1 is the optional guidance mark and group 2 the number of decode steps; the timings vary
  // from run to run and are only matched by form.
  const std::regex timing(
      R"(generate\(kv(\+cfg)?\): (\d+) decode steps in [0-9.]+s = [0-9.]+ frames/s, RTF=[0-9.]+\n)");
  struct Case {
    int32_t frames;
    float cfg;
    bool recompute;
    const char* line;  // the mode and step count of the timing line; empty for none
  };
  // The first frame is drawn from the prefill's logits, so 7 frames take 6 steps and a single
  // frame takes none and prints no line. The recompute path prints none either.
  for (const Case& t :
       {Case{7, 1.0f, false, "6"}, Case{1, 1.0f, false, ""}, Case{3, 2.0f, false, "+cfg 2"}, Case{3, 1.0f, true, ""}}) {
    const Outcome out = generate(quiet_, t.frames, options(3), t.cfg, !t.recompute);
    ASSERT_EQ(out.frames, t.frames) << out.printed;
    std::smatch m;
    if (std::string(t.line).empty()) {
      EXPECT_FALSE(std::regex_search(out.printed, m, timing)) << out.printed;
    } else {
      ASSERT_TRUE(std::regex_search(out.printed, m, timing)) << out.printed;
      // Rebuilds the short form used in the cases: an unguided run gives "6", a guided one "+cfg
      // 2".
      EXPECT_EQ(m[1].str().empty() ? m[2].str() : m[1].str() + " " + m[2].str(), t.line);
    }
  }
}

// The guided logits of every generated row, from two cache-free passes over
// the conditional and the speakerless row tables.
std::vector<float> separately_guided(const Zezuz3Model& model, const Zezuz3Prompt& p, const std::vector<int32_t>& rows,
                                     float scale) {
  Zezuz3Prompt unconditional;
  EXPECT_TRUE(zezuz3_speaker_cfg_prompt(model, p, unconditional));
  // Rows are 11 values wide, and everything after the prompt's rows was generated.
  const std::vector<int32_t> generated(rows.begin() + p.rows.size(), rows.end());
  std::vector<float> c_rows(rows.begin(), rows.end()), u_rows(unconditional.rows.begin(), unconditional.rows.end());
  // The same generated rows follow both prompts, so the two passes see the codes that were really
  // drawn and differ only in the prompt.
  u_rows.insert(u_rows.end(), generated.begin(), generated.end());
  std::vector<float> c, u;
  EXPECT_EQ(zezuz3_full_logits(model, c_rows.data(), static_cast<int32_t>(c_rows.size() / 11), p, c), ModelResult::ok);
  EXPECT_EQ(zezuz3_full_logits(model, u_rows.data(), static_cast<int32_t>(u_rows.size() / 11), unconditional, u),
            ModelResult::ok);
  const size_t frames = generated.size() / 11;
  std::vector<float> g(frames * kRowLogits);
  for (size_t f = 0; f < frames; ++f) {
    // Frame f was drawn from the logits of the row before it.
    const float* cf = c.data() + (c.size() / kRowLogits - frames - 1 + f) * kRowLogits;
    // Counting back from the end lets the two prompts differ in length. With 20 rows of which 5
    // are generated, frame 0 uses row 14, the last prompt row, and the logits of row 19 are not
    // used.
    const float* uf = u.data() + (u.size() / kRowLogits - frames - 1 + f) * kRowLogits;
    // Scale 0 leaves the unconditional logits, 1 gives the conditional ones up to rounding, and 2
    // goes as far again beyond them.
    for (size_t i = 0; i < kRowLogits; ++i) g[f * kRowLogits + i] = uf[i] + scale * (cf[i] - uf[i]);
  }
  return g;
}

TEST_F(BackboneGenerate, GuidanceSamplesTheScaledDifferenceOfTwoSeparateRuns) {
  const Zezuz3Prompt p = prompt(quiet_);
  for (float scale : {0.0f, 1.0f, 2.0f}) {
    // Greedy sampling makes each code the largest guided logit, so it can be checked without
    // repeating the random draws.
    const Outcome out = generate(quiet_, 5, options(5, true), scale);
    ASSERT_EQ(out.frames, 5) << out.printed;
    // The mark is missing only at scale 1. Scale 0 still counts as guidance, as it needs the
    // unconditional logits.
    EXPECT_EQ(out.printed.find("+cfg") != std::string::npos, scale != 1.0f) << scale;
    const std::vector<float> g = separately_guided(quiet_, p, out.rows, scale);
    for (int32_t f = 0; f < 5; ++f) {
      // Codebooks beyond this bound still hold padding in frame f and have no maximum to compare.
      // With three silence rows, frame 0 checks codebooks 0 to 3 and frame 4 checks 0 to 7.
      for (int32_t k = 0; k <= std::min(9, p.silence_rows + f); ++k) {
        const float* l = g.data() + f * kRowLogits + size_t{static_cast<uint32_t>(k)} * kVocab;
        // The search stops at kCodes, leaving out the end and padding entries.
        const int32_t best = static_cast<int32_t>(std::max_element(l, l + kCodes) - l);
        EXPECT_EQ(out.codes[f * 10 + k], best) << "scale " << scale << " frame " << f << " codebook " << k;
      }
    }
  }
}

TEST_F(BackboneGenerate, RefusesScalesBudgetsAndContextsItCannotHold) {
  const Zezuz3Prompt p = prompt(quiet_);
  // The rows left in the context after the prompt, which makes it the largest accepted frame
  // budget.
  const int32_t room = static_cast<int32_t>(quiet_.context_length) - p.n_rows;
  // Ends the one accepted case after its first frame, so accepting the full budget can be tested
  // without filling the context.
  const auto stop_at_once = [](int32_t, const int32_t*, int32_t) { return false; };
  struct Case {
    const char* name;
    int32_t max_frames;
    float cfg;
    int32_t frames;
    const char* message;
  };
  const char* context = "zezuz3: prompt and generation exceed model context\n";
  const char* scale = "zezuz3: speaker CFG scale must be finite and nonnegative\n";
  for (const Case& t :
       {Case{"NaN scale", 5, NAN, -1, scale}, Case{"negative scale", 5, -0.5f, -1, scale},
        Case{"infinite scale", 5, INFINITY, -1, scale}, Case{"no budget", 0, 1.0f, -1, context},
        Case{"the whole context", room, 1.0f, 1, nullptr}, Case{"one frame past it", room + 1, 1.0f, -1, context}}) {
    Outcome out;
    // Placed beforehand to show that a refused call leaves the caller's codes alone.
    out.codes = {1, 2, 3};
    ::testing::internal::CaptureStderr();
    out.frames = zezuz3_generate(quiet_, p, t.max_frames, options(1), out.codes, &out.end_frame, t.cfg, true, nullptr,
                                 stop_at_once, nullptr, nullptr);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.frames, t.frames) << t.name << ": " << printed;
    // The field starts at -2, so -1 shows that it is written even when the call is refused.
    EXPECT_EQ(out.end_frame, -1) << t.name;
    if (t.message) {
      // The whole of stderr is compared, so a refusal must print this one line and nothing more.
      EXPECT_EQ(printed, t.message) << t.name;
      EXPECT_EQ(out.codes, (std::vector<int32_t>{1, 2, 3})) << t.name;
    }
  }
}

TEST_F(BackboneGenerate, TheCallbackAndTheEndOfAudioStopGeneration) {
  const Outcome stopped =
      generate(quiet_, 30, options(2), 1.0f, true, [](int32_t step, const int32_t*, int32_t) { return step < 10; });
  EXPECT_EQ(stopped.frames, 11);
  EXPECT_EQ(stopped.reported.size(), 11u);
  EXPECT_EQ(stopped.codes.size(), 110u);

  // The end code on codebook 0 of the first frame (the only one it may take)
  // ends the third silence frame's audio, and ten more frames follow.
  const Outcome ended = generate(ending_, 30, options(2));
  EXPECT_EQ(ended.frames, 11) << ended.printed;
  // The end is counted in frames of audio, not in generated rows, so it comes out as 3 although
  // the end code sits in generated frame 0.
  EXPECT_EQ(ended.end_frame, 3);
  EXPECT_EQ(ended.codes[0], kEnd);
  for (size_t i = 1; i < 10; ++i) EXPECT_NE(ended.codes[i], kEnd) << i;
}

TEST_F(BackboneGenerate, ADecodeFailureGivesBackTheCodesAsTheyWere) {
  Zezuz3Model& model = quiet_;
  const Zezuz3Prompt p = prompt(model);
  // Saved because the callback changes the shared model during the run; it is put back before the
  // expectations.
  const uint32_t context = model.context_length;
  // Frame 4's callback shrinks the context so that the step to frame 5 is refused.
  const FrameCallback fail_next = [&](int32_t step, const int32_t*, int32_t) {
    // The row of frame 4 has index n_rows + 4, and a context of n_rows + 4 rows ends just before
    // it, so the next decode step has no room.
    if (step == 4) model.context_length = static_cast<uint32_t>(p.n_rows + 4);
    return true;
  };
  std::vector<int32_t> codes = {9, 9};
  // Starts at 0 so that the -1 expected after the failure shows a write.
  int32_t end_frame = 0, calls = 0;
  ModelResult status = ModelResult::ok;
  ::testing::internal::CaptureStderr();
  const int32_t frames = zezuz3_generate(
      model, p, 20, options(1), codes, &end_frame, 1.0f, true, nullptr,
      [&](int32_t s, const int32_t* c, int32_t n) {
        ++calls;
        return fail_next(s, c, n);
      },
      nullptr, nullptr, &status);
  const std::string printed = ::testing::internal::GetCapturedStderr();
  model.context_length = context;
  EXPECT_EQ(frames, -1);
  EXPECT_EQ(status, ModelResult::failed);
  // Five frames were generated and reported before the failure, yet none of them reaches the
  // caller's vector.
  EXPECT_EQ(codes, (std::vector<int32_t>{9, 9}));
  EXPECT_EQ(end_frame, -1);
  // Steps 0 to 4 were reported; frame 5 was never drawn.
  EXPECT_EQ(calls, 5);
  EXPECT_EQ(printed, "zezuz3: invalid active decode slot\n");
}

TEST_F(BackboneGenerate, TheRowTableHoldsThePromptThenEachFrameWithTheTextPadding) {
  const Zezuz3Prompt p = prompt(quiet_);
  const Outcome out = generate(quiet_, 6, options(4));
  ASSERT_EQ(out.frames, 6);
  ASSERT_EQ(out.rows.size(), (static_cast<size_t>(p.n_rows) + 6) * 11);
  EXPECT_TRUE(std::equal(p.rows.begin(), p.rows.end(), out.rows.begin()));
  for (size_t f = 0; f < 6; ++f) {
    // Generated row f starts f * 11 values after the prompt: ten codes, then the text column.
    const auto row = out.rows.begin() + static_cast<std::ptrdiff_t>(p.rows.size() + f * 11);
    EXPECT_TRUE(std::equal(row, row + 10, out.codes.begin() + f * 10)) << f;
    EXPECT_EQ(row[10], kTextPad) << f;
  }
  // Codebooks above the silence rows open one per frame.
  EXPECT_EQ(out.codes[4], kPad);
  EXPECT_NE(out.codes[3], kPad);
  // Index 10 + 5 is codebook 5 of frame 1, still closed, while codebook 4 has just opened. In
  // frame 0 the last open one was codebook 3.
  EXPECT_EQ(out.codes[10 + 5], kPad);
  EXPECT_NE(out.codes[10 + 4], kPad);
}

TEST_F(BackboneGenerate, TheRecomputePathRefusesSteeringAndTheProbe) {
  // Filled with a source and a delta of matching size, so that the plan counts as real steering,
  // unlike empty_plan below.
  SteeringPlan plan;
  plan.sources = {3};
  plan.hidden_size = 32;
  plan.base_delta.assign(32, 0.5f);
  AlignmentProbe probe;
  probe.heads = {{3, 0}};
  probe.text_length = 2;
  std::vector<float> step_logits;
  AlignmentProbe logits_only;
  logits_only.step_logits = &step_logits;
  // A plan without sources asks for no steering, so passing one is accepted on the recompute path.
  const SteeringPlan empty_plan;
  struct Case {
    const SteeringPlan* plan;
    const AlignmentProbe* probe;
    const char* message;
  };
  for (const Case& t :
       {Case{&plan, nullptr, "zezuz3: hidden-space steering needs the KV decode path (drop --recompute)\n"},
        Case{nullptr, &probe,
             "zezuz3: the alignment probe and step logits need the KV decode path (drop --recompute)\n"},
        Case{nullptr, &logits_only,
             "zezuz3: the alignment probe and step logits need the KV decode path (drop --recompute)\n"},
        Case{&empty_plan, nullptr, nullptr}}) {
    const Outcome out = generate(quiet_, 2, options(1), 1.0f, false, {}, t.plan, t.probe);
    if (t.message) {
      EXPECT_EQ(out.frames, -1);
      EXPECT_EQ(out.printed, t.message);
    } else {
      EXPECT_EQ(out.frames, 2) << out.printed;
    }
  }
}

TEST_F(BackboneGenerate, APlanOfZeroesChangesNothingAndADeltaEntersItsBank) {
  SteeringPlan zero;
  zero.sources = {5};
  zero.hidden_size = 32;
  // The plan names a source, so it is not empty; only its delta is zero, and adding that must not
  // change a single code.
  zero.base_delta.assign(32, 0.0f);
  const Outcome plain = generate(quiet_, 4, options(7));
  const Outcome zeroed = generate(quiet_, 4, options(7), 1.0f, true, {}, &zero);
  ASSERT_EQ(plain.frames, 4);
  EXPECT_EQ(plain.codes, zeroed.codes);

  const Zezuz3Prompt p = prompt(quiet_);
  const testing::ReferenceConditioning conditioning{p.speaker_row, p.speaker_embedding, p.condition_row,
                                                    p.condition_values};
  // Works from the same weights as quiet_ but apart from the engine, so the steered logits have
  // something independent to be compared with.
  const testing::BackboneReference reference(*quiet_file_, BackboneShape{});
  for (int32_t bank : {0, 16}) {
    SteeringPlan plan;
    plan.sources = {bank};
    plan.hidden_size = 32;
    // The bank shifts the phase, so the two banks receive different deltas.
    for (int j = 0; j < 32; ++j) plan.base_delta.push_back(0.8f * std::sin(1.3f * static_cast<float>(j + bank)));
    std::vector<float> step_logits;
    AlignmentProbe logits_only;
    logits_only.step_logits = &step_logits;
    const Outcome steered = generate(quiet_, 2, options(7), 1.0f, true, {}, &plan, &logits_only);
    ASSERT_EQ(steered.frames, 2) << steered.printed;
    // The prefill's logits, then those of the first generated row, the first to be steered.
    ASSERT_EQ(step_logits.size(), 2 * kRowLogits);
    // The prompt and generated frame 0. The second set of step logits belongs to that last row, so
    // the row of frame 1 is left out.
    const int64_t T = p.n_rows + 1;
    const std::vector<int32_t> rows(steered.rows.begin(), steered.rows.begin() + T * 11);
    // The delta starts at row n_rows, the first generated one, so the prompt's rows stay unsteered
    // in the reference too.
    const testing::Rows expected = reference.logits(rows, T, conditioning, 15.0, {bank, p.n_rows, plan.base_delta});
    double worst = 0, scale = 0;
    for (size_t i = 0; i < kRowLogits; ++i) {
      // The largest error is later divided by the row's largest reference logit, so logits close
      // to zero do not inflate it.
      worst = std::max(worst, std::abs(step_logits[kRowLogits + i] - expected[(T - 1) * kRowLogits + i]));
      scale = std::max(scale, std::abs(expected[(T - 1) * kRowLogits + i]));
    }
    EXPECT_LE(worst / scale, 1e-4) << "bank " << bank;
    // Shows that the check above can fail: the delta must move the reference by more than 1e-3,
    // ten times the tolerance, so a run that ignored it would not pass.
    const testing::Rows unsteered = reference.logits(rows, T, conditioning, 15.0);
    double moved = 0;
    for (size_t i = 0; i < kRowLogits; ++i) {
      moved = std::max(moved, std::abs(unsteered[(T - 1) * kRowLogits + i] - expected[(T - 1) * kRowLogits + i]));
    }
    EXPECT_GT(moved / scale, 1e-3) << "bank " << bank << ": the delta moved nothing";
  }
}

}  // namespace
}  // namespace tavro::zezuz
