/*
 * Checks how one code is drawn from a codebook's logits and how a frame of ten codes is put
 * together and ends. The helpers build a small model, neutral options and hand-made logits, so
 * that each test switches on just the rule it is about. A sampler is first initialised with
 * options and a model, then given its history by recording frames, and then sampled; the
 * generator, history, frame count and working logits in it carry state from one call to the next.
 * The last tests drive whole frames through FrameRun, which ties model, sampler, sequence and
 * callback together.
 */
#include "zezuz3/sampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <set>

namespace tavro::zezuz {
namespace {

// Ten codebooks of eight codes, then the padding and end-of-audio ids.
constexpr int32_t kCodes = 8, kVocab = 10, kPad = 8, kEnd = 9, kTextPad = 50;

// The padding and end ids follow directly after the eight codes, so a codebook has ten logits. The
// text vocabulary size doubles as the text padding id that the delay test expects at the end of
// the token row.
Zezuz3Model sampling_model() {
  Zezuz3Model m;
  m.n_codebooks = 10;
  m.codebook_size = kCodes;
  m.audio_vocab = kVocab;
  m.audio_pad_id = kPad;
  m.eoa_id = kEnd;
  m.text_vocab = kTextPad;
  return m;
}

// Every filter is off here and a penalty of 1 changes nothing, so the window of 96 and the six
// penalised codebooks matter only once a test raises the penalty.
SamplerOptions plain(uint32_t seed = 1) {
  SamplerOptions o;
  o.temperature = 1.0f;
  o.topk = 0;
  o.top_p = 0.0f;
  o.min_p = 0.0f;
  o.repetition_penalty = 1.0f;
  o.repetition_window = 96;
  o.repetition_codebooks = 6;
  o.seed = seed;
  return o;
}

// Logits that make one code certain in every codebook.
std::vector<float> certain(int32_t code, const std::map<int32_t, int32_t>& per_codebook = {}) {
  // The chosen code leads by 60, which leaves each other code about e^-60, or 1e-26, of its
  // probability: sampling stays switched on, yet the outcome is fixed.
  std::vector<float> logits(10 * kVocab, -30.0f);
  for (int32_t k = 0; k < 10; ++k) {
    const auto it = per_codebook.find(k);
    logits[k * kVocab + (it == per_codebook.end() ? code : it->second)] = 30.0f;
  }
  return logits;
}

TEST(FrameSampling, TheGeneratorIsTheStandardTwisterAndADrawTakesTwoOutputsLowHalfFirst) {
  FrameSampler s;
  const Zezuz3Model m = sampling_model();
  frame_sampler_init(s, plain(5489), m);
  // The C++ standard gives 4123659995 as the 10000th output for seed 5489. Skipping 9999 reaches
  // it only if initialising the sampler consumed no output.
  s.rng.discard(9999);
  EXPECT_EQ(s.rng(), 4123659995u);

  // A thousand equally likely codes make the chosen one floor(u x 1000).
  Zezuz3Model wide = m;
  // With both special ids at 1000, just past the last logit, neither takes a place among the
  // thousand equal codes.
  wide.codebook_size = wide.audio_vocab = 1000;
  wide.audio_pad_id = wide.eoa_id = 1000;
  const std::vector<float> flat(1000, 0.0f);
  for (uint32_t seed : {1u, 7u, 42u, 1234567u, 4000000000u}) {
    frame_sampler_init(s, plain(seed), wide);
    std::mt19937 reference(seed);
    for (int draw = 0; draw < 20; ++draw) {
      // The two declarators are evaluated in order, so low is certain to get the earlier output;
      // two calls inside one sum would have no fixed order.
      const uint64_t low = reference(), high = reference();
      const double u = static_cast<double>(low + (high << 32)) / 18446744073709551616.0;
      EXPECT_EQ(frame_sampler_sample(s, flat.data(), 0), static_cast<int32_t>(u * 1000)) << seed << " " << draw;
    }
  }
  EXPECT_EQ(uniform_from_two(0, 0), 0.0);
  // All 64 bits set round up to 2^64 as a double, which would make the quotient 1. The expected
  // value is the largest double below 1, so a draw keeps u under 1 and cannot run past the last
  // candidate.
  EXPECT_EQ(uniform_from_two(0xffffffffu, 0xffffffffu), 1.0 - 0x1p-53);
  EXPECT_EQ(uniform_from_two(0, 0x80000000u), 0.5);
  // The first argument is the low half: 2^31 / 2^64 is 2^-33, while the same bit in the high half
  // gives 2^63 / 2^64, the 0.5 above.
  EXPECT_EQ(uniform_from_two(0x80000000u, 0), 0x1p-33);
}

// Which codes one codebook can give, over many seeds.
struct DrawCase {
  const char* name;
  SamplerOptions options;
  std::vector<float> logits;  // kVocab values
  int32_t codebook = 0;
  std::vector<int32_t> history;  // earlier codes of that codebook
  // This is written over the sampler's own count after the history is recorded. The default of 20
  // exceeds each codebook's index, so end of audio is open unless a case sets fewer.
  int32_t recorded = 20;         // frames recorded before
  std::set<int32_t> possible;
  // Two 32-bit outputs make one uniform number; greedy cases set 0 because they leave the
  // generator alone.
  int outputs_per_draw = 2;
};

// Ids not given sit at -50, about e^-50 or 2e-22 against a logit of 0, so they do not turn up in
// 300 draws even with all filters off.
std::vector<float> row(std::initializer_list<float> first) {
  std::vector<float> r(kVocab, -50.0f);
  std::copy(first.begin(), first.end(), r.begin());
  return r;
}

SamplerOptions with(const std::function<void(SamplerOptions&)>& change) {
  SamplerOptions o = plain();
  change(o);
  return o;
}

TEST(FrameSampling, FiltersPenaltiesAndSpecialIdsDecideWhatCanBeDrawn) {
  // ln of 0.5, 0.3 and 0.2: the top three ids' probabilities.
  const float a = std::log(0.5f), b = std::log(0.3f), c = std::log(0.2f);
  // Both special ids outweigh codes 0 and 1 by e^30. If padding were not masked it would take
  // about half the draws, and a masked end of audio leaves just the two codes.
  std::vector<float> end_likely = row({0, 0});
  end_likely[kEnd] = 30;
  end_likely[kPad] = 30;
  // With probabilities 0.5, 0.3 and 0.2, top-p of 0.6 keeps the second, as 0.5 lies before it, and
  // drops the third, which has 0.8 before it. Min-p of 0.5 cuts at 0.5 x 0.5 = 0.25, so 0.3 stays
  // and 0.2 goes.
  const std::vector<DrawCase> cases = {
      {"top-k keeps every id tied with the k-th",
       with([](auto& o) { o.topk = 2; }),
       row({5, 5, 5, 1}),
       0,
       {},
       20,
       {0, 1, 2}},
      {"top-k of 0, below 0 or the whole vocabulary is off",
       with([](auto& o) { o.topk = -3; }),
       row({1, 1, 1, 1}),
       0,
       {},
       20,
       {0, 1, 2, 3}},
      {"top-k of the vocabulary is off",
       with([](auto& o) { o.topk = kVocab; }),
       row({1, 1, 1, 1}),
       0,
       {},
       20,
       {0, 1, 2, 3}},
      {"the candidate crossing top-p stays", with([](auto& o) { o.top_p = 0.6f; }), row({a, b, c}), 0, {}, 20, {0, 1}},
      // Two even halves: the mass before the second is exactly the cut.
      {"the candidate after exactly top-p of mass stays",
       with([](auto& o) { o.top_p = 0.5f; }),
       row({0, 0}),
       0,
       {},
       20,
       {0, 1}},
      {"top-p of 1 is off", with([](auto& o) { o.top_p = 1.0f; }), row({a, b, c}), 0, {}, 20, {0, 1, 2}},
      {"min-p drops what lies below its share of the top",
       with([](auto& o) { o.min_p = 0.5f; }),
       row({a, b, c}),
       0,
       {},
       20,
       {0, 1}},
      {"temperature 0 still samples",
       with([](auto& o) { o.temperature = 0.0f; }),
       row({1.0f, 0.9f}),
       0,
       {},
       20,
       {0, 1}},
      {"a low temperature sharpens", with([](auto& o) { o.temperature = 0.01f; }), row({1.0f, 0.9f}), 0, {}, 20, {0}},
      {"greedy takes the first of the largest and draws nothing",
       with([](auto& o) { o.greedy = true; }),
       row({1, 3, 3}),
       0,
       {},
       20,
       {1},
       0},
      {"the penalty divides a repeated positive logit",
       with([](auto& o) {
         // 2.0 / 2.4 is about 0.83, which falls below the 1.5 of code 1.
         o.greedy = true;
         o.repetition_penalty = 2.4f;
       }),
       row({2.0f, 1.5f}),
       0,
       {0, 0, 0},
       20,
       {1},
       0},
      {"a penalty of 1 leaves the logits",
       with([](auto& o) {
         o.greedy = true;
         o.repetition_penalty = 1.0f;
       }),
       row({2.0f, 1.5f}),
       0,
       {0},
       20,
       {0},
       0},
      {"codebooks from repetition_codebooks on are not penalised",
       with([](auto& o) {
         // Codebook 6 is the first one past the six penalised, so its repeated code keeps 2.0 and
         // still beats 1.5.
         o.greedy = true;
         o.repetition_penalty = 2.4f;
       }),
       row({2.0f, 1.5f}),
       6,
       {0},
       20,
       {0},
       0},
      {"a window of 0 keeps no history",
       with([](auto& o) {
         o.greedy = true;
         o.repetition_penalty = 2.4f;
         o.repetition_window = 0;
       }),
       row({2.0f, 1.5f}),
       0,
       {0},
       20,
       {0},
       0},
      {"a zero logit stays zero and a negative one is multiplied",
       with([](auto& o) {
         // Code 1 drops to -0.1 x 2.4 = -0.24 and code 0 stays at 0, still the largest.
         o.greedy = true;
         o.repetition_penalty = 2.4f;
       }),
       row({0.0f, -0.1f, -0.2f}),
       0,
       {0, 1},
       20,
       {0},
       0},
      {"a negative repeated logit falls below an unrepeated one",
       with([](auto& o) {
         // -0.1 x 2.4 = -0.24 is now less than -0.2. Dividing instead would raise it to about
         // -0.04 and reward the repeat.
         o.greedy = true;
         o.repetition_penalty = 2.4f;
       }),
       row({-0.1f, -0.2f}),
       0,
       {0},
       20,
       {1},
       0},
      {"a not-a-number logit is never drawn", plain(), row({NAN, 1, 1}), 0, {}, 20, {1, 2}},
      {"padding is never drawn; end of audio once k frames are recorded", plain(), end_likely, 3, {}, 3, {kEnd}},
      {"end of audio waits for codebook k's frames", plain(), end_likely, 3, {}, 2, {0, 1}},
  };
  const Zezuz3Model m = sampling_model();
  for (const DrawCase& t : cases) {
    std::set<int32_t> drawn;
    // The rarest code a case expects has probability 0.2, so 300 seeds miss it with a chance of
    // 0.8^300. The seeds are fixed, so the outcome does not vary between runs.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      FrameSampler s;
      SamplerOptions o = t.options;
      o.seed = seed;
      frame_sampler_init(s, o, m);
      for (int32_t code : t.history) {
        // The same code goes into all ten codebooks, so the history holds whichever codebook the
        // case samples.
        std::vector<int32_t> frame(10, code);
        frame_sampler_record(s, frame);
      }
      s.frames_recorded = t.recorded;
      std::mt19937 reference(seed);
      const std::vector<float> before = t.logits;
      drawn.insert(frame_sampler_sample(s, t.logits.data(), t.codebook));
      // Sampling must work on its own copy of the logits. The bytes are compared because a
      // not-a-number value is unequal to itself.
      EXPECT_EQ(std::memcmp(t.logits.data(), before.data(), before.size() * sizeof(float)), 0) << t.name;
      reference.discard(t.outputs_per_draw);
      // The next output matches only if the draw took exactly the stated number, which keeps a
      // seed's later draws in step.
      EXPECT_EQ(s.rng(), reference()) << t.name << ": generator outputs per draw";
    }
    EXPECT_EQ(drawn, t.possible) << t.name;
  }
}

// The logits after the penalty: each code in the window is divided (or,
// below zero, multiplied) by it once, however often it repeats there.
TEST(FrameSampling, ThePenaltyTakesEachCodeInTheWindowOnce) {
  struct Case {
    const char* name;
    int32_t window;
    std::vector<int32_t> history;  // codebook 0's earlier codes, oldest first
    std::vector<float> logits;     // of codes 0 to 3
    std::vector<float> penalised;
  };
  // Penalising per occurrence would take 2.0 down to about 0.14 after three repeats instead of
  // 0.83. In the last case a window of 2 holds just the two 1s, so code 1 becomes 1.2 / 2.4 = 0.5
  // and code 3 keeps 0.6.
  const std::vector<Case> cases = {
      {"a code three times in the window", 96, {0, 0, 0}, {2.0f, 1.5f, 1.0f, 0.5f}, {2.0f / 2.4f, 1.5f, 1.0f, 0.5f}},
      {"a negative code three times", 96, {1, 1, 1}, {2.0f, -0.5f, 1.0f, 0.5f}, {2.0f, -1.2f, 1.0f, 0.5f}},
      {"codes repeated apart", 96, {2, 0, 2, 0, 2}, {2.0f, 1.5f, 1.2f, 0.5f}, {2.0f / 2.4f, 1.5f, 0.5f, 0.5f}},
      {"repeats that left the window", 2, {3, 3, 3, 1, 1}, {2.0f, 1.2f, 1.0f, 0.6f}, {2.0f, 0.5f, 1.0f, 0.6f}},
  };
  const Zezuz3Model m = sampling_model();
  for (const Case& t : cases) {
    FrameSampler s;
    frame_sampler_init(s, with([&](auto& o) {
                         o.greedy = true;
                         o.repetition_penalty = 2.4f;
                         o.repetition_window = t.window;
                       }),
                       m);
    for (int32_t code : t.history) frame_sampler_record(s, std::vector<int32_t>(10, code));
    std::vector<float> logits = row({});
    std::copy(t.logits.begin(), t.logits.end(), logits.begin());
    // The returned code is ignored; the call is made because it leaves the penalised logits in
    // s.working.
    frame_sampler_sample(s, logits.data(), 0);
    for (size_t id = 0; id < t.penalised.size(); ++id) {
      EXPECT_FLOAT_EQ(s.working[id], t.penalised[id]) << t.name << ", code " << id;
    }
  }
}

TEST(FrameSampling, DrawsFollowTheFilteredDistribution) {
  // Thirty-two codes and the end code, which codebook 0 may draw at once,
  // with seeded logits; the filters in double precision.
  Zezuz3Model m = sampling_model();
  m.codebook_size = 32;
  m.audio_vocab = 34;
  m.audio_pad_id = 32;
  m.eoa_id = 33;
  std::mt19937 random(3);
  std::normal_distribution<float> normal(0.0f, 0.7f);
  std::vector<float> logits(34);
  for (float& l : logits) l = normal(random);
  SamplerOptions o = plain(99);
  o.temperature = 0.8f;
  o.topk = 20;
  o.top_p = 0.9f;
  o.min_p = 0.04f;

  std::vector<int32_t> ids(32);
  std::iota(ids.begin(), ids.end(), 0);
  // Id 32 is padding and is left out of the candidates; 33 is the end code, open to codebook 0
  // with no frames recorded.
  ids.push_back(33);
  std::sort(ids.begin(), ids.end(), [&](int32_t x, int32_t y) { return logits[x] > logits[y]; });
  ids.resize(20);
  std::vector<double> p(34, 0.0);
  double sum = 0;
  // Subtracting the largest logit makes the top term exactly 1 and changes no ratio.
  for (int32_t id : ids) sum += p[id] = std::exp((logits[id] - logits[ids[0]]) / 0.8);
  for (int32_t id : ids) p[id] /= sum;
  double before = 0;
  for (int32_t id : ids) {
    const double own = p[id];
    // The mass before a candidate decides, so the one that crosses 0.9 stays. The top candidate
    // has nothing before it and is never dropped.
    if (before > 0.9 || own < 0.04 * p[ids[0]]) p[id] = 0;
    // The candidate's original share is added even if it was just zeroed, so the running mass is
    // that of the unfiltered list.
    before += own;
  }
  const double kept = std::accumulate(p.begin(), p.end(), 0.0);

  FrameSampler s;
  frame_sampler_init(s, o, m);
  std::vector<int> counts(34, 0);
  constexpr int kDraws = 100000;
  // One sampler makes all the draws and no frame is recorded between them, so they differ only by
  // the generator's progress.
  for (int i = 0; i < kDraws; ++i) ++counts[frame_sampler_sample(s, logits.data(), 0)];
  double chi = 0;
  int cells = 0;
  for (int32_t id = 0; id < 34; ++id) {
    if (p[id] == 0) {
      EXPECT_EQ(counts[id], 0) << id;
      continue;
    }
    // The survivors sum to kept, less than 1 once something is cut, so each share is scaled back
    // up.
    const double expected = kDraws * p[id] / kept;
    chi += (counts[id] - expected) * (counts[id] - expected) / expected;
    ++cells;
  }
  ASSERT_GE(cells, 8);
  // The 0.999 quantile of chi-square with up to 19 degrees of freedom is below 43.9.
  EXPECT_LT(chi, 43.9) << cells << " cells";
}

// Runs frames of certain codes through zezuz3_sample_frame.
struct FrameRun {
  Zezuz3Model model = sampling_model();
  FrameSampler sampler;
  SequenceState sequence;
  std::vector<int32_t> codes;
  std::vector<std::vector<int32_t>> reported;
  // The lambda holds this object's address, so a FrameRun must not be copied or moved. It also
  // checks that steps arrive one by one from first_step.
  FrameCallback callback = [this](int32_t step, const int32_t* c, int32_t n) {
    EXPECT_EQ(step, static_cast<int32_t>(reported.size()) + first_step);
    reported.emplace_back(c, c + n);
    // The first false comes at step answer_until itself: with 12, steps 10 and 11 are accepted and
    // 12 is refused.
    return answer_until < 0 || step < answer_until;
  };
  int32_t first_step = 0;
  int32_t answer_until = -1;

  explicit FrameRun(int32_t delay, int32_t step = 0) {
    frame_sampler_init(sampler, plain(), model);
    sequence.delay = delay;
    sequence.step = first_step = step;
    // Starting at a later step needs the sampler's count moved too, or end of audio would still be
    // closed to the higher codebooks.
    sampler.frames_recorded = step;
  }
  bool frame(const std::vector<float>& logits, int32_t max_frames = 1000) {
    return zezuz3_sample_frame(model, sequence, sampler, logits.data(), codes, max_frames, callback);
  }
};

TEST(FrameSampling, TheDelayPatternPadsTheFirstFramesEverywhereTheyAreSeen) {
  FrameRun run(2);
  run.frame(certain(5));
  run.frame(certain(6));
  // Codebook k gets a real code once k <= step + delay: with a delay of 2 that is codebooks 0 to 2
  // at step 0 and 0 to 3 at step 1.
  const std::vector<int32_t> first = {5, 5, 5, kPad, kPad, kPad, kPad, kPad, kPad, kPad};
  const std::vector<int32_t> second = {6, 6, 6, 6, kPad, kPad, kPad, kPad, kPad, kPad};
  ASSERT_EQ(run.reported.size(), 2u);
  EXPECT_EQ(run.reported[0], first);
  EXPECT_EQ(run.reported[1], second);
  EXPECT_EQ(std::vector<int32_t>(run.codes.begin(), run.codes.begin() + 10), first);
  // The history records the padding put in the frame, not the 5 that the logits favoured.
  EXPECT_EQ(std::vector<int32_t>(run.sampler.history[3].begin(), run.sampler.history[3].end()),
            (std::vector<int32_t>{kPad, 6}));
  std::vector<int32_t> next_row = second;
  next_row.push_back(kTextPad);
  EXPECT_EQ(run.sequence.token_row, next_row);
  EXPECT_EQ(run.sequence.step, 2);
  EXPECT_FALSE(run.sequence.done);
}

TEST(FrameSampling, EndOfAudioStartsACountdownOfOneFramePerCodebook) {
  struct Case {
    const char* name;
    int32_t max_frames;
    int32_t answer_until;  // the callback answers false after this step; -1 never
    int32_t frames;        // frames from step 10 until done
  };
  // The end frame plus ten counted frames make 11. The budget counts steps from 0, so 15 allows
  // steps 10 to 14, five frames. The callback refuses step 12, the third frame.
  for (const Case& t : {Case{"the countdown", 1000, -1, 11}, Case{"the budget first", 15, -1, 5},
                        Case{"the callback first", 1000, 12, 3}}) {
    FrameRun run(3, 10);
    run.answer_until = t.answer_until;
    run.frame(certain(1, {{3, kEnd}}), t.max_frames);
    EXPECT_EQ(run.sequence.end_frame, 10) << t.name;
    // The end frame sets the countdown without using any of it up.
    EXPECT_EQ(run.sequence.countdown, 10) << t.name;
    // The frame above counts as the first; the limit of 50 below keeps a run that never finishes
    // from looping forever.
    int32_t frames = 1;
    // Later end codes, on a higher codebook too, change nothing.
    while (!run.sequence.done && frames < 50) {
      run.frame(certain(1, {{7, kEnd}}), t.max_frames);
      ++frames;
    }
    EXPECT_EQ(frames, t.frames) << t.name;
    EXPECT_EQ(run.sequence.end_frame, 10) << t.name;
    // The frame that ends the run is stored and reported as well, even when the callback refuses
    // it.
    EXPECT_EQ(run.codes.size(), static_cast<size_t>(frames) * 10) << t.name;
    EXPECT_EQ(run.reported.size(), static_cast<size_t>(frames)) << t.name;
  }
}

}  // namespace
}  // namespace tavro::zezuz
