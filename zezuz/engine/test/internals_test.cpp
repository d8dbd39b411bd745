/*
 * Checks internal helpers of the speech engine directly, without loading a model: the sizes of
 * decoder chunks, CPU ranges and thread pools, how threads are shared out over free cores, the
 * text normaliser's handling of markers, and the types chosen for decoder tensors. Most tests walk
 * a table of inputs and expected results, so a new rule usually means a new row. The tests share
 * no state except the static fields of the recording normaliser. Two tests depend on their
 * surroundings: one samples the CPUs of the running machine, the other calls the normaliser linked
 * into the program.
 */
#include "cpu_budget.h"
#include "decoder_quantiser.h"
#include "normaliser_bridge.h"
#include "speech_job.h"
#include "thread_pools.h"

#include <ggml-cpu.h>
#include <ggml.h>
#include <gtest/gtest.h>

#include <sched.h>

#include <cstdlib>
#include <cstring>

namespace tavro::zezuz {
namespace {

// The silence frames go one by one, then the heard chunks grow from the step.
TEST(ChunkSchedule, DecodesThePrefixFrameByFrameThenGrowsTheChunks) {
  struct Case {
    int32_t prefix, step, largest;
    std::vector<int32_t> sizes;
  };
  // After the prefix a chunk doubles until it reaches the largest size: with step 5 the sizes are
  // 5, 10, then 15 instead of 20. The sizes in a row add up to exactly 60 + prefix, as in 3 + 5 +
  // 10 + 15 + 15 + 15 = 63.
  const Case cases[] = {
      {3, 1, 15, {1, 1, 1, 1, 2, 4, 8, 15, 15, 15}},
      {3, 5, 15, {1, 1, 1, 5, 10, 15, 15, 15}},
      {0, 1, 15, {1, 2, 4, 8, 15, 15, 15}},
      {2, 15, 15, {1, 1, 15, 15, 15, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "prefix " << c.prefix << ", step " << c.step);
    std::vector<int32_t> sizes;
    // The loop ends only if next_chunk_end returns more than it was given.
    for (int32_t decoded = 0; decoded < 60 + c.prefix;) {
      const int32_t end = next_chunk_end(decoded, c.prefix, c.step, c.largest);
      sizes.push_back(end - decoded);
      decoded = end;
    }
    // Changes nothing when the schedule is right. A schedule with too few chunks is padded with
    // zeros, which match no expected size.
    sizes.resize(c.sizes.size());
    EXPECT_EQ(sizes, c.sizes);
  }
}

TEST(ThreadPools, ReadsTheCpuRangesOfEachModel) {
  EXPECT_FALSE(pools_wanted(nullptr));
  EXPECT_FALSE(pools_wanted("0"));
  EXPECT_FALSE(pools_wanted("yes"));
  EXPECT_TRUE(pools_wanted("1"));
  // This is 2 to the power 32, so its low half is zero and it reads like "0".
  EXPECT_FALSE(pools_wanted("4294967296"));  // only the low 32 bits count

  const auto bb = cpu_range("bb=0-5,dec=6-7", "bb=");
  const auto dec = cpu_range("bb=0-5,dec=6-7", "dec=");
  // Stops here if either range is missing, because the lines below dereference both.
  ASSERT_TRUE(bb && dec);
  EXPECT_EQ(bb->last, 5);
  EXPECT_EQ(dec->first, 6);
  // A range that runs backwards, one without a dash and a missing key all give no range.
  EXPECT_FALSE(cpu_range("bb=4-2", "bb="));
  EXPECT_FALSE(cpu_range("dec=1", "dec="));
  EXPECT_FALSE(cpu_range("", "bb="));
}

TEST(ThreadPools, MarksOnlyCpusThePoolCanUse) {
  struct Case {
    std::optional<CpuRange> range;
    int marked_first, marked_count;
    bool strict;
  };
  // Both ends of a range are included, so 6-7 marks two CPUs. The mask has GGML_MAX_N_THREADS
  // entries; the third row counts on 512 of them, which leaves only 510 and 511 of its range. A
  // range wholly past the mask marks nothing but still asks for strict placement.
  const Case cases[] = {{std::nullopt, 0, 0, false},
                        {CpuRange{6, 7}, 6, 2, true},
                        {CpuRange{510, 900}, 510, 2, true},
                        {CpuRange{600, 700}, 0, 0, true}};
  for (const Case& c : cases) {
    // Starts uninitialised, so fill_pool_params has to write the whole mask, false entries
    // included, for the count below to mean anything.
    ggml_threadpool_params params;
    fill_pool_params(params, 4, c.range);
    EXPECT_EQ(params.poll, 0u);
    EXPECT_EQ(params.n_threads, 4);
    EXPECT_EQ(params.strict_cpu, c.strict);
    const int marked = static_cast<int>(std::count(params.cpumask, params.cpumask + GGML_MAX_N_THREADS, true));
    EXPECT_EQ(marked, c.marked_count);
    if (c.marked_count) {
      EXPECT_TRUE(params.cpumask[c.marked_first]);
    }
  }
}

// Two CPU lines of /proc/stat: user nice system idle iowait irq softirq steal guest guest_nice.
constexpr std::string_view kProcStat =
    "cpu  900 0 90 5000 10 0 0 0 0 0\n"
    "cpu0 100 5 20 1000 7 1 2 3 0 0\n"
    "cpu1 400 0 30 2000 3 0 0 0 0 0\n"
    "cpu12 50 0 0 10 0 0 0 0 0 0\n";

TEST(CpuBudget, SumsTheBusyTicksOfTheListedCpusOnly) {
  // The added newline gives the first line a line break before it, like the lines that follow.
  const std::string stat = "\n" + std::string(kProcStat);
  EXPECT_EQ(busy_ticks(stat, {0}), 100 + 5 + 20 + 1 + 2 + 3);  // idle and iowait left out
  EXPECT_EQ(busy_ticks(stat, {1}), 430);
  EXPECT_EQ(busy_ticks(stat, {0, 1}), 131 + 430);
  EXPECT_EQ(busy_ticks(stat, {1, 12}), 480);  // "cpu1" is not read as the start of "cpu12"
  // A CPU that is not listed gives -1, which keeps it apart from an idle CPU with 0 ticks.
  EXPECT_EQ(busy_ticks(stat, {2}), -1);
  EXPECT_EQ(busy_ticks("\ncpu0 1 2\n", {0}), -1);  // too few fields
}

TEST(CpuBudget, CountsTheCoresOtherProgramsLeftFree) {
  struct Case {
    const char* name;
    int allowed;
    double others_busy, own, wall;
    bool counters;
    int32_t free;
  };
  // The expected value is the allowed cores less the cores others kept busy, rounded, and at least
  // 1. In the fourth row 3.1 busy seconds less 2.5 of our own leave 0.6, and 4 - 0.6 = 3.4 gives
  // 3. Without usable samples all allowed cores count as free.
  const Case cases[] = {
      {"idle cores", 2, 0.0, 0.0, 1.0, true, 2},
      {"eight busy programs on two cores", 2, 2.0, 0.0, 1.0, true, 1},
      {"one of four cores busy", 4, 1.0, 0.0, 1.0, true, 3},
      {"the process's own work is not counted", 4, 0.6, 2.5, 1.0, true, 3},
      {"half a core busy rounds to the nearest", 4, 1.4, 0.0, 1.0, true, 3},
      {"samples too close together", 4, 4.0, 0.0, 0.1, true, 4},
      {"no counters", 4, 4.0, 0.0, 1.0, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The totals start above zero so that only the differences between the two samples can give
    // the right answer.
    CpuSample before;
    before.allowed = c.allowed;
    before.busy_seconds = 100;
    before.own_seconds = 10;
    before.wall_seconds = 50;
    before.has_busy_times = c.counters;
    CpuSample after = before;
    // The machine's busy time includes this process's own work, so own is added to both totals.
    after.busy_seconds += c.others_busy + c.own;
    after.own_seconds += c.own;
    after.wall_seconds += c.wall;
    EXPECT_EQ(free_cores(before, after), c.free);
  }
}

TEST(CpuBudget, NeverAsksMoreThreadsThanFreeCoresButOneEach) {
  struct Case {
    int32_t backbone, decoder, free, want_backbone, want_decoder, want_lent;
  };
  // When the wishes exceed the free cores, they shrink in proportion: 4+8 on 6 becomes 2 and 4,
  // and 3+7 on 4 becomes 1 and the remaining 3. Wishes of zero are raised to one. With a single
  // free core both models still get a thread, but nothing is left to lend.
  const Case cases[] = {{3, 7, 15, 3, 7, 7}, {3, 7, 10, 3, 7, 7}, {3, 7, 2, 1, 1, 1},
                        {4, 8, 6, 2, 4, 4},  {3, 7, 4, 1, 3, 3},  {2, 2, 1, 1, 1, 0},
                        {1, 1, 2, 1, 1, 1},  {0, 0, 4, 1, 1, 1},  {1, 1, 1, 1, 1, 0}};
  for (const Case& c : cases) {
    const ThreadSplit split = split_threads(c.backbone, c.decoder, c.free);
    const std::string asked =
        std::to_string(c.backbone) + "+" + std::to_string(c.decoder) + " on " + std::to_string(c.free);
    EXPECT_EQ(split.backbone, c.want_backbone) << asked;
    EXPECT_EQ(split.decoder, c.want_decoder) << asked;
    EXPECT_EQ(split.lent, c.want_lent) << asked << ": prefill borrows only free cores";
  }
}

TEST(CpuBudget, ASingleFramesStepRunsOnOneThreadOnlyWithoutAPool) {
  struct Case {
    int32_t frames, fitted;
    bool pooled;
    int32_t want;
  };
  // The single thread is a ceiling, not a fixed value: a fitted count of 0 stays 0.
  const Case cases[] = {{1, 4, false, 1},  {1, 4, true, 4},  {2, 4, false, 4},
                        {15, 4, false, 4}, {1, 1, false, 1}, {1, 0, false, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(decoder_step_threads(c.frames, c.fitted, c.pooled), c.want)
        << c.frames << " frames, " << c.fitted << " fitted" << (c.pooled ? ", pooled" : "");
  }
}

TEST(CpuBudget, SamplesTheCpusThisProcessMayUse) {
  cpu_set_t set;
  CPU_ZERO(&set);
  ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
  const CpuSample first = sample_cpus();
  EXPECT_EQ(first.allowed, CPU_COUNT(&set));
  EXPECT_TRUE(first.has_busy_times);
  // Volatile keeps the compiler from removing the loop, whose only purpose is to use CPU time
  // between the samples.
  volatile double spin = 0;
  for (int i = 0; i < 20'000'000; ++i) spin = spin + 1.0;
  const CpuSample second = sample_cpus();
  EXPECT_GT(second.own_seconds, first.own_seconds);
  // Equality is allowed because the system counts busy time in whole ticks, and the loop may not
  // fill one.
  EXPECT_GE(second.busy_seconds, first.busy_seconds);
  EXPECT_GT(second.wall_seconds, first.wall_seconds);
}

// A normaliser that records its calls and upper-cases ASCII letters.
struct RecordingNormaliser {
  // Static because the API holds plain function pointers and the fallback receives no handle. The
  // values outlive a test, so a test must reset what it relies on.
  static inline std::string language;
  static inline std::string seen;
  static inline bool fallback_used = false;

  // Allocates with malloc, including the terminator, to match the std::free in the last entry of
  // api.
  static char* copy(const std::string& s) {
    char* out = static_cast<char*>(std::malloc(s.size() + 1));
    std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
  }
  static char* normalize(void*, const char* text, size_t length, const char* lang, size_t lang_length) {
    language.assign(lang, lang_length);
    seen.assign(text, length);
    std::string out = seen;
    // The cast matters: toupper is undefined for negative values, which marker bytes would be
    // where char is signed.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return copy(out);
  }
  static char* fallback(const char* text, size_t length) {
    fallback_used = true;
    seen.assign(text, length);
    return copy(seen);
  }
  static constexpr NormaliserApi api{nullptr, nullptr, normalize, fallback, [](char* s) { std::free(s); }};
};

TEST(NormaliserBridge, ProtectsMarkersFromTheNormaliser) {
  const LanguageTable& table = language_table();
  const std::string text = "one\xEE\x80\x84\xEE\x80\x85two\xEE\x80\x8B";
  const std::string out = normalize_text_for_language(RecordingNormaliser::api, nullptr, table, text, "en_us");
  EXPECT_EQ(RecordingNormaliser::language, "en");
  // The markers ending in 84 and 85 arrive wrapped between those ending in 80 and 81, while the
  // one ending in 8B passes bare. The wrapping is gone again from the result.
  EXPECT_EQ(RecordingNormaliser::seen,
            "one\xEE\x80\x80\xEE\x80\x84\xEE\x80\x81\xEE\x80\x80\xEE\x80\x85\xEE\x80\x81two\xEE\x80\x8B");
  EXPECT_EQ(out, "ONE\xEE\x80\x84\xEE\x80\x85TWO\xEE\x80\x8B");

  // "yue" goes to the fallback, which is why the "a" comes back in lower case.
  RecordingNormaliser::fallback_used = false;
  EXPECT_EQ(normalize_text_for_language(RecordingNormaliser::api, nullptr, table, "a\xEE\x80\x84", "yue"),
            "a\xEE\x80\x84");
  EXPECT_TRUE(RecordingNormaliser::fallback_used);
  EXPECT_EQ(RecordingNormaliser::seen, "a\xEE\x80\x84") << "the fallback sees markers unguarded";
}

TEST(NormaliserBridge, CopiesCutMarkersAndChangedGroupsAsTheyAre) {
  // In turn: a marker cut after two of its three bytes, a closing guard on its own, a group with a
  // space inside, and a group that is never closed. Guards are removed only from an intact group.
  EXPECT_EQ(guard_markers("ab\xEE\x80"), "ab\xEE\x80");
  EXPECT_EQ(guard_markers("\xEE\x80\x81"), "\xEE\x80\x81");
  EXPECT_EQ(unguard_markers("\xEE\x80\x80 \xEE\x80\x84\xEE\x80\x81"), "\xEE\x80\x80 \xEE\x80\x84\xEE\x80\x81");
  EXPECT_EQ(unguard_markers("\xEE\x80\x80\xEE\x80\x84"), "\xEE\x80\x80\xEE\x80\x84");
}

// The linked normaliser speaks every English class of a paragraph and leaves
// the start and pause markers where they stood.
TEST(NormaliserBridge, SpeaksAnEnglishParagraphWithItsMarkersInPlace) {
  // Kept apart from the text because a hex escape takes in all hex digits that follow: "\x82"
  // written directly before "Dr." would swallow the D.
  const std::string start = "\xEE\x80\x82", pause = "\xEE\x80\x85", last = "\xEE\x80\x8A";
  const std::string text =
      start + "Dr. Smith of St. Louis paid $5.25 for 2.5 kg on May 7, 2024 at 3:30 pm." + pause +
      " He came 21st of 1,234, ran 5-10 km and ate 1/2 a pie." + pause +
      " Call (212) 555-1234 or mail john.smith@ruvido.com; the B-52 flew over 123 Main St, where 2 + 3 = 5." + last;
  void* handle = linked_normaliser().handle_new(nullptr, 0);
  const std::string out = normalize_text_for_language(linked_normaliser(), handle, language_table(), text, "en_us");
  // The handle can go before the comparison, since out is a string of its own.
  linked_normaliser().handle_free(handle);
  EXPECT_EQ(out, start +
                     "Doctor Smith of Saint Louis paid five dollars twenty five cents for two point five kilograms on "
                     "may seventh, twenty twenty four at three thirty PM." +
                     pause +
                     " He came twenty first of one thousand two hundred and thirty four, ran five to ten kilometers "
                     "and ate one half a pie." +
                     pause +
                     " Call two one two, five five five, one two three four or mail john dot smith at RUVIDO dot com; "
                     "the B-fifty two flew over one twenty three Main Street, where two plus three equals five." +
                     last);
}

TEST(DecoderQuantisation, ChoosesTypesByNameAndShape) {
  struct Case {
    const char* name;
    uint32_t dims;
    int64_t row;
    ggml_type type;
  };
  // Q8_0 packs a row in blocks of 32 values: 512 is 16 whole blocks, but 500 is not a multiple of
  // 32 and falls back to F16. One-dimensional tensors stay F32, as do the mixer, dw, layernorm,
  // bias and encoder names even where the shape would fit.
  const Case cases[] = {
      {"stage.0.weight", 2, 512, GGML_TYPE_Q8_0},  {"stage.0.weight", 2, 500, GGML_TYPE_F16},
      {"stage.0.weight", 1, 512, GGML_TYPE_F32},   {"head.mixer.weight", 2, 512, GGML_TYPE_F32},
      {"head.x.dw.weight", 2, 512, GGML_TYPE_F32}, {"sem_head.layernorm.weight", 2, 512, GGML_TYPE_F32},
      {"stage.0.bias", 2, 512, GGML_TYPE_F32},     {"vq.table", 2, 500, GGML_TYPE_F16},
      {"vq.table", 1, 512, GGML_TYPE_F32},         {"encoder.weight", 2, 512, GGML_TYPE_F32}};
  for (const Case& c : cases) EXPECT_EQ(quantised_decoder_type(c.name, c.dims, c.row), c.type) << c.name;
}

}  // namespace
}  // namespace tavro::zezuz
