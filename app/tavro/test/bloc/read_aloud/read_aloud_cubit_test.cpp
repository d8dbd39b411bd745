/*
 * Plays whole reads through ReadAloudCubit against clocked fakes and checks the published states,
 * the reading mark in the document and the order of calls. Reader wires one cubit to those fakes
 * and records the states and failures it hands out. A test sets up the fakes, starts a read and
 * then moves time with clock.advance or runOut, because nothing timed happens while the clock
 * stands still. Text without stored audio costs five fake seconds of waiting and one of live
 * speech; stored audio lasts its own length divided by the rate.
 */
#include "../read_aloud_fakes.hpp"

#include <tavro/audio/read_aloud/page_ops.hpp>
#include <tavro/bloc/read_aloud/read_aloud_cubit.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavro::bloc {
namespace {

using namespace std::chrono_literals;
using testing::ClockedPlayback;
using testing::ClockedVoice;

const std::u16string kSeparator = u"* * *";

// A document of paragraphs; speakers as (paragraph, start, end, who).
std::shared_ptr<editor::EditorOps> documentOps(const std::vector<std::pair<std::string, std::u16string>>& paragraphs,
                                               const std::vector<editor::SpeakerSpan>& speakers = {}) {
  std::vector<format::Paragraph> list;
  // Each paragraph is a single run, so speaker and caret offsets count UTF-16 units of the text
  // exactly as a test wrote it.
  for (const auto& [id, text] : paragraphs) list.emplace_back(id, std::vector<format::Run>{format::Run{text}});
  return audio::pageOps(format::DocumentText(std::move(list)), kSeparator, speakers, {});
}

// "<node> <start>-<end>" of the reading mark, empty without one.
std::string readingMark(const editor::EditorOps& ops) {
  for (const auto& node : ops.document().nodes()) {
    for (const auto& span : node->text.spans()) {
      if (span.attribution->id() == "reading") {
        // span.end is inclusive, so one is added to print a half-open range: a mark on characters
        // 0 to 39 reads "0-40".
        return node->id + " " + std::to_string(span.start) + "-" + std::to_string(span.end + 1);
      }
    }
  }
  return {};
}

voices::VoiceAudio secondsOfAudio(int seconds) {
  // A constant low level at 24000 samples a second, so ten seconds are 240000 samples; the tests
  // depend on the length, not on the sound.
  return voices::VoiceAudio(std::vector<float>(static_cast<std::size_t>(24000 * seconds), 0.1f), 24000);
}

// The reader with its voices, playback and project on one fake clock.
class Reader {
 public:
  // The cubit is built in the body, once the fakes it links to exist. The links capture this, so a
  // Reader must stay where it was made.
  explicit Reader(double rate = 1.0) {
    cubit = std::make_unique<ReadAloudCubit>(ReadAloudLinks{
        .narrator = narrator,
        .narration = [this](std::optional<std::string>) { return loadNarration(); },
        .pronunciations = [this] { return loadPronunciations(); },
        .playback = playback,
        .voiceFor = [this](const std::string& id) -> services::TtsService& { return id == "ann" ? ann : tom; },
        .rate = rate,
        .clock = clock,
        .failed = [this](std::exception_ptr failure) { failures.push_back(failure); }});
    // The state the cubit starts with is not delivered, so states begins with the first change.
    listening = cubit->stream().listen([this](const ReadAloudState& state) { states.push_back(state); });
  }
  // Closing is run to its end here because the clock and the fakes are destroyed only after this
  // body.
  ~Reader() { platform::testing::runUntilDone(cubit->close()); }

  // Advances the clock until the task ends, a tenth of a second at a time.
  void runOut(platform::Task<void>& task) {
    // The bound is 200 fake seconds, so a read that never ends leaves its task unfinished instead
    // of hanging the test.
    for (int step = 0; step < 2000 && !task.isDone(); ++step) clock.advance(100ms);
    platform::testing::runUntilIdle();
  }
  bool everPlayed(const std::string& title) const {
    return std::any_of(states.begin(), states.end(), [&](const auto& s) { return s.playing && s.title == title; });
  }

  // Declared first because the fakes below take a reference to it; members are destroyed in
  // reverse order, so it also outlives them and the cubit.
  platform::testing::FakeClock clock;
  ClockedVoice narrator{clock};
  ClockedVoice ann{clock};
  ClockedVoice tom{clock};
  ClockedPlayback playback{clock};
  std::optional<audio::Narration> narration;
  audio::Pronunciations pronunciations;
  bool holdNextLoad = false;
  std::optional<platform::Completer<void>> heldLoad;
  std::vector<ReadAloudState> states;
  std::vector<std::exception_ptr> failures;
  std::unique_ptr<ReadAloudCubit> cubit;
  platform::Subscription listening;

 private:
  platform::Task<std::optional<audio::Narration>> loadNarration() { co_return narration; }
  platform::Task<audio::Pronunciations> loadPronunciations() {
    // The flag is cleared as it is read, so one load is parked and a second read started meanwhile
    // goes through. heldLoad shares its completion with held, which lets the test release this
    // coroutine from outside.
    if (std::exchange(holdNextLoad, false)) {
      platform::Completer<void> held;
      heldLoad = held;
      platform::Task<void> waiting = held.task();
      co_await waiting;
    }
    co_return pronunciations;
  }
};

// Two narrated sentences of 40 and 60 characters, then one of Ann's.
const std::u16string kFirst = u"The lantern swung low in the cold winds.";
const std::u16string kSecond = u"Martha counted each step to the gate, then she waited there.";
const std::u16string kAnns = u"Hello there.";

std::shared_ptr<editor::EditorOps> lanternOps() {
  const std::u16string text = kFirst + u" " + kSecond + u" " + kAnns;
  // Ann's sentence starts at 114 - 12 = 102: 40 characters, a space, 60 characters and another
  // space. The span's end, 114, is exclusive.
  const int anns = static_cast<int>(text.size() - kAnns.size());
  return documentOps({{"para", text}}, {editor::SpeakerSpan{"para", anns, static_cast<int>(text.size()), "ann"}});
}

// The first two sentences play as one recording and the second is placed by its share of the text:
// 41/101 of 10 s is 4059 ms, and 2030 ms at rate 2. The rate divides the pause too, so 350 ms
// becomes 117 ms at rate 3.
TEST(ReadAloudCubitTest, TheHighlightFollowsStoredAudioAndThePauseShrinksWithTheRate) {
  struct Row {
    double rate;
    int secondSentenceAt;  // ms after the audio starts
    int audioEnds;
    int pause;
  };
  // 10 s of audio over a joined text of 101 characters; the second piece
  // leads by 41 of them; 0.35 s between sentences of a paragraph.
  for (const Row row : {Row{2.0, 2030, 5000, 175}, Row{1.0, 4059, 10000, 350}, Row{3.0, 1353, 3333, 117}}) {
    SCOPED_TRACE(row.rate);
    Reader reader(row.rate);
    // The fake finds audio by exact text, so this key must be the two sentences joined by one
    // space, just as the cubit asks for them.
    const std::string firstTwo = platform::toUtf8(kFirst + u" " + kSecond);
    reader.playback.stored.emplace(firstTwo, secondsOfAudio(10));
    const auto ops = lanternOps();
    platform::Task<void> reading = reader.cubit->read(ops, "doc", "The Lantern", false);
    platform::testing::runUntilIdle();
    EXPECT_TRUE(reader.cubit->state().playing);
    EXPECT_EQ(reader.cubit->state().total, 3);
    EXPECT_EQ(reader.cubit->state().title, "The Lantern");

    reader.clock.advance(0ms);
    EXPECT_EQ(readingMark(*ops), "para 0-40");
    // Stops one millisecond short, so the 1 ms step that follows pins the change to its exact
    // time.
    reader.clock.advance(std::chrono::milliseconds(row.secondSentenceAt - 1));
    EXPECT_EQ(readingMark(*ops), "para 0-40");
    EXPECT_EQ(reader.cubit->state().index, 0);
    reader.clock.advance(1ms);
    EXPECT_EQ(readingMark(*ops), "para 41-101");
    EXPECT_EQ(reader.cubit->state().index, 1);

    // Ann's sentence is looked for only once the pause after the audio is over.
    reader.clock.advance(std::chrono::milliseconds(row.audioEnds + row.pause - row.secondSentenceAt - 1));
    EXPECT_EQ(reader.playback.count("find Hello there."), 0u);
    reader.clock.advance(1ms);
    EXPECT_EQ(reader.playback.count("find Hello there."), 1u);
    EXPECT_TRUE(reader.cubit->state().waiting);

    // Nothing stored for Ann: after the wait for audio being made she speaks live.
    reader.clock.advance(5s);
    EXPECT_FALSE(reader.cubit->state().waiting);
    EXPECT_EQ(reader.cubit->state().speaking, "ann");
    EXPECT_EQ(readingMark(*ops), "para 102-114");
    reader.runOut(reading);
    ASSERT_TRUE(reading.isDone());
    EXPECT_EQ(reader.ann.spoken, std::vector<std::string>{"Hello there."});
    EXPECT_EQ(reader.ann.rates, std::vector<std::optional<double>>{row.rate});
    EXPECT_EQ(reader.playback.speeds, std::vector<double>{row.rate});
    EXPECT_FALSE(reader.cubit->state().playing);
    // The index ends one past the last sentence, so it equals the total.
    EXPECT_EQ(reader.cubit->state().index, 3);
    EXPECT_EQ(readingMark(*ops), "");
    EXPECT_EQ(reader.playback.calls.back(), "readingStopped");
  }
}

// The first lookup shows where a read began. A caret picks its own paragraph; on the separator the
// read moves on to the next text, and in the trailing blank paragraph, with nothing left to read,
// it falls back to the start.
TEST(ReadAloudCubitTest, ReadingStartsAtTheCaretsParagraphUnlessNothingFollowsIt) {
  struct Row {
    const char* name;
    std::optional<editor_kit::DocumentPosition> caret;  // none: no selection, the end
    bool fromCaret;
    std::string firstRead;
  };
  const Row rows[] = {
      {"caret at the end", std::nullopt, true, "First here."},
      {"caret inside the second paragraph", editor_kit::DocumentPosition{"p2", 3}, true, "Second here."},
      {"caret in a blank paragraph with only blanks after", editor_kit::DocumentPosition{"p4", 1}, true, "First here."},
      {"from the start asked for", editor_kit::DocumentPosition{"p2", 3}, false, "First here."},
      {"caret on the scene separator", editor_kit::DocumentPosition{"p3", 0}, true, "After."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Reader reader;
    reader.playback.everySecondLong = true;
    // Paragraphs count in the listed order, not by id, so p4 comes last and has nothing readable
    // after it.
    const auto ops = documentOps(
        {{"p1", u"First here."}, {"p2", u"Second here."}, {"p3", u"* * *"}, {"p5", u"After."}, {"p4", u"  "}});
    if (row.caret) ops->placeCaret(*row.caret);
    platform::Task<void> reading = reader.cubit->read(ops, std::nullopt, std::nullopt, row.fromCaret);
    reader.runOut(reading);
    ASSERT_FALSE(reader.playback.calls.empty());
    // The dash is what the fake writes for no voice id, as this Reader has no narration set.
    EXPECT_EQ(reader.playback.calls.front(), "find " + row.firstRead + " / -");
  }
}

TEST(ReadAloudCubitTest, ADocumentWithoutTextStartsAndEndsAtOnceAndClearsTheHighlight) {
  Reader reader;
  const auto ops = documentOps({{"p1", u"   "}, {"p2", u""}});
  // Puts a mark in place first; without one, the empty mark checked at the end would prove
  // nothing.
  ops->editor().execute(std::make_shared<editor::SetReadingRequest>("p1", 0, 2));
  platform::Task<void> reading = reader.cubit->read(ops, "doc", "Empty", true);
  // The clock is not advanced, so the read has to finish without waiting on a timer.
  platform::testing::runUntilDone(reading);
  ASSERT_EQ(reader.states.size(), 2u);
  EXPECT_TRUE(reader.states[0].playing);
  EXPECT_EQ(reader.states[0].total, 0);
  EXPECT_FALSE(reader.states[1].playing);
  EXPECT_EQ(reader.states[1].index, 0);
  EXPECT_EQ(readingMark(*ops), "");
}

TEST(ReadAloudCubitTest, APageSequenceStaysPlayingOverAnEmptyPageAndStopEndsIt) {
  auto pageOf = [](std::string docId, std::shared_ptr<editor::EditorOps> ops) -> PageLoader {
    return [docId, ops]() -> platform::Task<std::optional<ReadAloudPage>> { co_return ReadAloudPage{ops, docId}; };
  };
  std::vector<std::string> loaded;
  // Notes the name when the loader is called, not when it is built, so loaded shows which pages
  // the cubit asked for and in what order. The list is held by reference and declared ahead of
  // both Readers, so it outlives them.
  auto counted = [&loaded](std::string name, PageLoader loader) -> PageLoader {
    return [&loaded, name, loader] {
      loaded.push_back(name);
      return loader();
    };
  };
  const PageLoader none = []() -> platform::Task<std::optional<ReadAloudPage>> { co_return std::nullopt; };
  {
    Reader reader;
    reader.playback.everySecondLong = true;
    platform::Task<void> reading =
        reader.cubit->readPages({counted("one", pageOf("d1", documentOps({{"a", u"One. Two."}}))), counted("two", none),
                                 counted("three", pageOf("d3", documentOps({{"c", u"Three."}})))},
                                "Part One");
    reader.runOut(reading);
    ASSERT_TRUE(reading.isDone());
    EXPECT_EQ(loaded, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(reader.playback.count("readingAt d1"), 1u);
    EXPECT_EQ(reader.playback.count("readingAt d3"), 1u);
    // The bar plays from the first page's start to the last page's end.
    ASSERT_FALSE(reader.states.empty());
    // Every state but the last must be playing, so a page that loads as nothing may not show up as
    // a gap.
    for (std::size_t i = 0; i + 1 < reader.states.size(); ++i) EXPECT_TRUE(reader.states[i].playing) << i;
    EXPECT_FALSE(reader.states.back().playing);
    // Counted within the last page: its one sentence gives 1, where a count over all pages would
    // give 3.
    EXPECT_EQ(reader.states.back().index, 1);
    EXPECT_EQ(reader.states.back().title, "Part One");
  }
  loaded.clear();
  {
    Reader reader;
    reader.playback.everySecondLong = true;
    const auto first = documentOps({{"a", u"One. Two."}});
    platform::Task<void> reading = reader.cubit->readPages(
        {counted("one", pageOf("d1", first)), counted("two", pageOf("d2", documentOps({{"b", u"Later."}})))},
        "Part One");
    // Advancing by nothing still runs the work that is due, so the first sentence is marked before
    // the stop.
    reader.clock.advance(0ms);
    EXPECT_EQ(readingMark(*first), "a 0-4");
    platform::testing::runUntilDone(reader.cubit->halt(first));
    EXPECT_FALSE(reader.cubit->state().playing);
    EXPECT_EQ(readingMark(*first), "");
    // Time goes on after the stop to show that the second loader stays uncalled.
    reader.runOut(reading);
    ASSERT_TRUE(reading.isDone());
    EXPECT_EQ(loaded, std::vector<std::string>{"one"});
  }
}

TEST(ReadAloudCubitTest, StopWhileWaitingForAudioClearsWaitingAndSpeakingAtOnce) {
  Reader reader;
  const std::u16string text = kAnns + u" The night was cold.";
  const auto ops = documentOps({{"p", text}}, {editor::SpeakerSpan{"p", 0, static_cast<int>(kAnns.size()), "ann"}});
  platform::Task<void> reading = reader.cubit->read(ops, "doc", "Night", true);
  reader.clock.advance(5s);  // nothing made for Ann's line: she speaks live
  reader.clock.advance(1s);  // then the narrator's line is waited for
  ASSERT_TRUE(reader.cubit->state().waiting);
  ASSERT_EQ(reader.cubit->state().speaking, "ann");

  // The checks below come before this task is run to its end: halt has to reset the state and the
  // mark during the call itself, not after the voices have stopped.
  platform::Task<void> stopping = reader.cubit->halt(ops);
  EXPECT_FALSE(reader.cubit->state().playing);
  EXPECT_FALSE(reader.cubit->state().waiting);
  EXPECT_EQ(reader.cubit->state().speaking, std::nullopt);
  EXPECT_EQ(readingMark(*ops), "");
  platform::testing::runUntilDone(stopping);
  EXPECT_EQ(reader.narrator.stops, 1);
  EXPECT_EQ(reader.ann.stops, 1);  // the voice that spoke last

  // The wait for the narrator's audio still runs out here; its answer must neither start the voice
  // nor bring the mark back.
  reader.runOut(reading);
  EXPECT_TRUE(reader.narrator.spoken.empty());
  EXPECT_FALSE(reader.cubit->state().playing);
  EXPECT_EQ(readingMark(*ops), "");
}

// The first read is parked inside its pronunciation load, interrupted by a halt or a second read,
// and then released. It must end without an exception, without ever showing its title as playing
// and without looking up its text.
TEST(ReadAloudCubitTest, AReadInterruptedWhileLoadingEndsWithoutASound) {
  for (const bool byStop : {true, false}) {
    SCOPED_TRACE(byStop ? "stop" : "a newer read");
    Reader reader;
    reader.playback.everySecondLong = true;
    reader.holdNextLoad = true;
    const auto old = documentOps({{"o", u"Old words."}});
    platform::Task<void> first = reader.cubit->read(old, "old", "Old", true);
    platform::testing::runUntilIdle();
    ASSERT_TRUE(reader.heldLoad.has_value());

    // Declared outside the branch so the second task lives until it has been run out below.
    std::optional<platform::Task<void>> second;
    if (byStop) {
      // No document is passed, so the stop has to work without one.
      platform::testing::runUntilDone(reader.cubit->halt(nullptr));
    } else {
      // This read's load is not held, because the first load already used up holdNextLoad.
      second.emplace(reader.cubit->read(documentOps({{"n", u"New words."}}), "new", "New", true));
    }
    reader.heldLoad->complete();
    reader.runOut(first);
    if (second) reader.runOut(*second);

    ASSERT_TRUE(first.isDone());
    EXPECT_NO_THROW(first.result());
    EXPECT_FALSE(reader.everPlayed("Old"));
    EXPECT_EQ(reader.playback.count("find Old words."), 0u);
    EXPECT_EQ(reader.playback.count("find New words."), byStop ? 0u : 1u);
    EXPECT_FALSE(reader.cubit->state().playing);
  }
}

TEST(ReadAloudCubitTest, AFailingVoiceOrPlaybackEndsTheReadAndPassesTheErrorOn) {
  for (const bool stored : {true, false}) {
    SCOPED_TRACE(stored ? "stored audio fails to play" : "the live voice fails");
    Reader reader;
    if (stored) {
      reader.playback.everySecondLong = true;
      reader.playback.failWith = "The sound device went away.";
    } else {
      reader.narrator.failWith = "The voice could not start.";
    }
    const auto ops = documentOps({{"p", u"A quiet line."}});
    platform::Task<void> reading = reader.cubit->read(ops, "doc", "Quiet", true);
    reader.runOut(reading);
    ASSERT_TRUE(reading.isDone());
    // The error stays in the task until result is called, so running the loop above does not
    // throw.
    EXPECT_THROW(reading.result(), std::runtime_error);
    EXPECT_FALSE(reader.cubit->state().playing);
    EXPECT_FALSE(reader.cubit->state().waiting);
    EXPECT_EQ(readingMark(*ops), "");
    // Live speech that fails must still be closed with liveEnded; the stored case never goes live.
    EXPECT_EQ(reader.playback.count("liveEnded"), stored ? 0u : 1u);
  }
}

// A paragraph of one word as long as a paragraph may be (a name, or a web
// address) is read with the others, where the reading stopped at once
// whichever paragraph it began at.
TEST(ReadAloudCubitTest, AWordAsLongAsAParagraphIsReadWithTheRest) {
  const std::size_t longest = platform::kMaxParagraphLength - 20;
  for (const std::u16string& word : {std::u16string(longest, u'a'), u"www." + std::u16string(longest, u'w')}) {
    Reader reader;
    const std::u16string said = u"Said " + word + u" then.";
    const auto ops = documentOps({{"p1", u"First here."}, {"p2", said}, {"p3", u"After."}});
    platform::Task<void> reading = reader.cubit->read(ops, std::nullopt, std::nullopt, false);
    reader.runOut(reading);
    ASSERT_TRUE(reading.isDone());
    EXPECT_NO_THROW(reading.result());
    // The long paragraph must reach the voice whole, as a single sentence, which makes three
    // pieces in all.
    EXPECT_EQ(reader.narrator.spoken, (std::vector<std::string>{"First here.", platform::toUtf8(said), "After."}));
    EXPECT_EQ(reader.cubit->state().index, 3);
  }
}

TEST(ReadAloudCubitTest, TheInterfaceHandsAFailedReadToItsFailureHandler) {
  Reader reader;
  reader.narrator.failWith = "The voice could not start.";
  reader.cubit->playDocument(documentOps({{"p", u"A quiet line."}}), "doc", "Quiet");
  // playDocument is given no task to wait on here, so the loop watches failures instead. Its 10
  // fake seconds cover the five-second wait that comes before the live voice is tried.
  for (int step = 0; step < 100 && reader.failures.empty(); ++step) reader.clock.advance(100ms);
  ASSERT_EQ(reader.failures.size(), 1u);
  EXPECT_THROW(std::rethrow_exception(reader.failures.front()), std::runtime_error);
}

TEST(ReadAloudCubitTest, TheRateIsHeldBetweenOneAndThree) {
  struct Row {
    double asked;
    double held;
  };
  // The limits hold for the starting rate as well as for setRate. The expected values are exact in
  // binary, so plain equality works.
  Reader reader(0.2);
  EXPECT_EQ(reader.cubit->state().rate, 1.0);
  for (const Row row : {Row{0.5, 1.0}, Row{4.0, 3.0}, Row{2.25, 2.25}, Row{1.0, 1.0}, Row{3.0, 3.0}}) {
    reader.cubit->setRate(row.asked);
    EXPECT_EQ(reader.cubit->state().rate, row.held) << row.asked;
  }
}

// A voice that makes one take at a time makes them in the order asked, so
// the piece to be heard first is asked for before the next is prepared.
TEST(ReadAloudCubitTest, EachPieceIsAskedForBeforeTheNextIsPrepared) {
  Reader reader;
  const auto ops = documentOps({{"p", u"First one here. Second one there. Third one now."}});
  platform::Task<void> reading = reader.cubit->read(ops, "doc", "Order", true);
  reader.runOut(reading);
  // Both kinds of call share one list, which is what reveals their order. The first piece has no
  // prepare entry, since no earlier piece was there to prepare it.
  EXPECT_EQ(reader.narrator.asked,
            (std::vector<std::string>{"speak First one here.", "prepare Second one there.", "speak Second one there.",
                                      "prepare Third one now.", "speak Third one now."}));
}

TEST(ReadAloudCubitTest, SpeakersReadInTheirOwnVoicesAndTheNextPieceIsPrepared) {
  Reader reader;
  audio::Narration narration;
  narration.narrator = "tom";
  narration.narratorVoice = "voicetom";
  narration.voices = {{"ann", "voiceann"}};
  // Set before read is called, because the cubit loads the narration and the pronunciations as
  // part of the read.
  reader.narration = narration;
  reader.pronunciations = audio::Pronunciations(std::vector<data::Pronunciation>{{"Julio", "Hoolio"}});
  const std::u16string text = u"“Run, Julio!” she cried.";
  // The 13 characters are the opening quote, the 11 of the words and the closing quote. The quotes
  // belong to the span but are not spoken.
  const auto ops = documentOps({{"p", text}}, {editor::SpeakerSpan{"p", 0, 13, "ann"}});
  platform::Task<void> reading = reader.cubit->read(ops, "doc", "Run", true);
  platform::testing::runUntilIdle();
  // Stored audio is looked up in each speaker's voice.
  EXPECT_EQ(reader.playback.count("find Run, Hoolio! / voiceann"), 1u);
  // Ends the wait for stored audio, so Ann speaks live; tom's line is prepared while she is still
  // speaking.
  reader.clock.advance(5s);
  EXPECT_EQ(reader.cubit->state().speaking, "ann");
  EXPECT_EQ(reader.ann.spoken, std::vector<std::string>{"Run, Hoolio!"});
  EXPECT_EQ(reader.tom.prepared, std::vector<std::string>{"she cried."});
  reader.clock.advance(1s);
  EXPECT_EQ(reader.playback.count("find she cried. / voicetom"), 1u);
  reader.runOut(reading);
  EXPECT_EQ(reader.tom.spoken, std::vector<std::string>{"she cried."});
  // tom's turn is over once the read has ended, so it is looked for among the recorded states.
  EXPECT_TRUE(std::any_of(reader.states.begin(), reader.states.end(),
                          [](const ReadAloudState& s) { return s.speaking == "tom"; }));
}

// Blank text returns before anything is stopped or spoken. Other text stops the voice once and is
// then spoken with no rate at all, although this reader runs at 2.0, and no state is published.
TEST(ReadAloudCubitTest, SayAuditionsAtNormalSpeedAndBlankSaysNothing) {
  Reader reader(2.0);
  platform::testing::runUntilDone(reader.cubit->audition("  \n "));
  EXPECT_EQ(reader.narrator.stops, 0);
  EXPECT_TRUE(reader.narrator.spoken.empty());
  platform::Task<void> saying = reader.cubit->audition("Hoolio");
  reader.runOut(saying);
  EXPECT_EQ(reader.narrator.stops, 1);
  EXPECT_EQ(reader.narrator.spoken, std::vector<std::string>{"Hoolio"});
  EXPECT_EQ(reader.narrator.rates, std::vector<std::optional<double>>{std::nullopt});
  EXPECT_TRUE(reader.states.empty());
}

}  // namespace
}  // namespace tavro::bloc
