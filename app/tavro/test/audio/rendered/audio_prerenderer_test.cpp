/*
 * Runs the background renderer of spoken pages against a scripted voice engine and a fake clock,
 * checking which segments are spoken, in what order and when, and how the stored takes are then
 * found, shown, chosen and played. The fixture builds a small book with two voices and hands the
 * renderer a studio of callbacks that read the fixture's own members, so a test steers a running
 * renderer by changing those members. Work goes from a request or a tick to the engine, whose
 * answers end up in the project's store, and the playback tests also put takes there directly.
 * Because passes go on between awaits, tests wait for a visible sign, such as a recorded call or a
 * pending timer, before they move the clock.
 */
#include <tavro/bloc/audio/audio_prerenderer.hpp>
#include <tavro/bloc/audio/prerendered_audio.hpp>
#include <tavro/bloc/audio/prerenderer_for_screens.hpp>
#include <tavro/bloc/performances/performance_takes.hpp>

#include "../audio_test_support.hpp"
#include "../fixture_book.hpp"
#include "../speech_doubles.hpp"
#include "sound_tools.hpp"

#include <tavro/audio/read_aloud/page_ops.hpp>
#include <tavro/audio/voices/voice_clip.hpp>
#include <tavro/data/plan_repository.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_testing/required_tool.hpp>
#include <tavro_voices/speech_markup.hpp>

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

namespace tavro::bloc {
namespace {

using tavro::testing::awaitTask;
namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace testing = audio::testing;

// Answers at once with a tenth of a second of sound, or, while held, when
// the test replies; records every text it was given.
class RenderingEngine : public voices::VoiceEngine {
 public:
  // Shared between the engine's list and the suspended speak, so a test can still answer a call
  // long after it was made.
  struct Call {
    std::string text;
    voices::VoiceCancel cancel;
    platform::Completer<voices::VoiceAudio> reply;
  };
  // Looked at once in each speak, after the call is recorded. Setting it back to false does not
  // release a call that already waits; only its reply does.
  bool held = false;
  // In the order the engine was asked, which the tests rely on when they compare texts or take
  // calls[0] and calls[1].
  std::vector<std::shared_ptr<Call>> calls;

  // The call is recorded before the engine answers or waits, so a test that sees calls grow knows
  // the request is in progress and can still cancel it.
  platform::Task<voices::VoiceAudio> speak(std::string text, voices::VoiceReference, int, std::string,
                                           std::optional<voices::VoiceCancel> cancel) override {
    auto call = std::make_shared<Call>();
    call->text = std::move(text);
    // Only kept for the test to look at. Cancelling does not end a held call by itself; the test
    // must also fail the reply, as a real engine would.
    if (cancel) call->cancel = *cancel;
    calls.push_back(call);
    if (!held) co_return voices::VoiceAudio(std::vector<float>(2400, 0.1f), 24000);
    platform::Task<voices::VoiceAudio> answer = call->reply.task();
    co_return co_await answer;
  }
  // Not a coroutine, since it has no co_return, so the exception leaves the call itself and not an
  // awaited task.
  platform::Task<voices::VoiceAudio> design(std::string, int, std::string, std::string) override {
    throw voices::VoiceEngineException("This engine cannot design.");
  }
  platform::Task<void> releaseDesign() override { co_return; }
  platform::Task<void> close() override { co_return; }

  // Calls keep the text with its speech markup, which is taken out here so that tests can compare
  // plain words.
  std::vector<std::string> texts() const {
    std::vector<std::string> all;
    for (const auto& call : calls) all.push_back(voices::SpeechMarkup::plain(call->text));
    return all;
  }
};

// Speaks through espeak-ng, taken to 24 kHz with sox, so stored takes hold real speech.
class EspeakEngine : public RenderingEngine {
 public:
  // Ignores held and the cancel handle: the tools run to their end inside the call. A call is
  // recorded only after it succeeded, unlike in the base class.
  platform::Task<voices::VoiceAudio> speak(std::string text, voices::VoiceReference, int, std::string,
                                           std::optional<voices::VoiceCancel>) override {
    const fs::path in = folder.path() / "text.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before espeak-ng reads it.
    std::ofstream(in) << voices::SpeechMarkup::plain(text);
    const std::string raw = (folder.path() / "raw.wav").string();
    const std::string out = (folder.path() / "out.wav").string();
    // Joined with && so that sox runs only after espeak-ng succeeded; a failure of either one
    // gives a status other than 0.
    const auto made = voices::testing::run("espeak-ng -w " + voices::testing::quoted(raw) + " -f " +
                                           voices::testing::quoted(in.string()) + " && sox " +
                                           voices::testing::quoted(raw) + " -r 24000 " + voices::testing::quoted(out));
    if (made.status != 0) throw voices::VoiceEngineException("espeak-ng failed: " + made.output);
    std::ifstream wav(out, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(wav)), {});
    auto decoded = audio::decodeAnyWav(bytes);
    // The reply is never awaited here; it exists because the fixture's destructor fails the reply
    // of each recorded call.
    calls.push_back(std::make_shared<Call>(Call{std::move(text), {}, {}}));
    co_return voices::VoiceAudio(std::move(decoded.samples), decoded.rate);
  }
  // The same three file names are used for each call, so every speak overwrites the sound of the
  // one before.
  platform::testing::TempFolder folder;
};

// A reference clip for a saved voice. The fixture asks for 200 and 300 hertz, so its two voices do
// not share the same samples.
voices::VoiceAudio clip(double hertz) {
  return voices::VoiceAudio(voices::testing::sine(24000, hertz, 4800, 0.3), 24000);
}

// Builds a book whose narrator and Mara share one voice while Tom has another. Segments are cut
// where the voice changes, so Mara's words run together with the narration around them and Tom's
// stand alone.
class PrerendererTest : public ::testing::Test {
 protected:
  PrerendererTest() {
    narratorVoice = awaitTask(libraries.project()->save("Narrator", "", "Hello.", 0, clip(200), std::nullopt)).id;
    tomVoice = awaitTask(libraries.project()->save("Tom", "", "Hello.", 0, clip(300), std::nullopt)).id;
    awaitTask(plan.updateCodexEntry(book.mara, [&](const format::CodexEntry& entry) {
      format::CodexEntry changed = entry;
      changed.voice = narratorVoice;
      return changed;
    }));
    awaitTask(plan.updateCodexEntry(book.tom, [&](const format::CodexEntry& entry) {
      format::CodexEntry changed = entry;
      changed.voice = tomVoice;
      return changed;
    }));
    // Makes the first voice the project's narrator too; the playback tests expect narration to
    // carry this id.
    awaitTask(book.library.session->updateMeta(
        [&](const format::ProjectMeta& meta) {
          format::ProjectMeta changed = meta;
          changed.narratorVoice = narratorVoice;
          return changed;
        },
        "voices"));
    // Page files get their times from the file system's real clock. Setting them to the fake
    // clock's present makes every page freshly changed, so none counts as rested until a test ages
    // it.
    ageAllPages(0s);
  }
  // Replies are failed first because a pass suspended in a held speak cannot go on until its reply
  // arrives.
  ~PrerendererTest() override {
    // Held calls end as an engine stops when cancelled, so no pass outlives the test.
    for (const auto& call : engine->calls) call->reply.fail(std::make_exception_ptr(voices::VoiceEngineCancelled()));
    awaitTask(prerenderer->close());
    // Must hold before the members are destroyed: the renderer works with the session, the clock
    // and callbacks that capture this fixture.
    EXPECT_TRUE(eventually([&] { return !prerenderer->passRunning(); }));
  }

  // The callbacks capture this and read the members each time they are asked, so the result must
  // not outlive the fixture.
  PrerenderStudio studio() {
    PrerenderStudio parts;
    parts.libDir = [] { return std::optional<std::string>(""); };
    parts.canSpeak = [] { return true; };
    parts.systemVoiceChosen = [] { return false; };
    parts.codecsPresent = [] { return true; };
    // Returns whatever engine is set at that moment, not the one present when the renderer was
    // built.
    parts.engine = [this]() -> std::shared_ptr<voices::VoiceEngine> { return engine; };
    parts.isLoaded = [](const std::optional<std::string>&) { return true; };
    parts.audioOut = [this] { return &out; };
    return parts;
  }

  // Every page file last changed that long ago by the test's clock.
  void ageAllPages(std::chrono::seconds age) {
    for (const auto& flat : book.library.structure().flatten()) {
      if (flat.node->file) agePage(flat.node->id, age);
    }
  }
  // Sets the modification time of the page's file, from which the renderer tells how long the text
  // has rested. The assertion, being in a helper, ends only this function and not the calling
  // test.
  void agePage(const std::string& id, std::chrono::seconds age) {
    const auto at = clock.wallNow() - age;
    const auto since = at.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    // utimensat wants whole seconds and the nanoseconds left over: 12.5 s becomes 12 and
    // 500000000.
    const timespec stamp{
        static_cast<time_t>(seconds.count()),
        static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count())};
    // The first entry is the access time and the second the modification time.
    const timespec times[2] = {stamp, stamp};
    const fs::path file = fs::path(book.library.projectPath()) / book.fileOf(id);
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  }

  void runTick() { testing::await(prerenderer->tick()); }
  bool eventually(const std::function<bool()>& condition) { return tavro::testing::eventually(condition); }

  // Declared first because the members below take references to it. Members are destroyed in
  // reverse order, so the renderer, declared last, goes before everything it uses.
  platform::testing::FakeClock clock;
  audio::testing::FixtureBook book{clock};
  platform::testing::TempFolder support;
  audio::VoiceLibraries libraries{support.path(), *book.library.session, clock};
  data::PlanRepository plan{*book.library.session};
  std::string narratorVoice, tomVoice;
  std::shared_ptr<RenderingEngine> engine = std::make_shared<RenderingEngine>();
  audio::testing::RecordingOut out;
  // Read through the settings callback, so switching it in the middle of a test affects the
  // renderer already built.
  bool prerenderOn = true;
  // 1.25 is the playing speed, which a playback test looks for in the recorded output.
  std::unique_ptr<AudioPrerenderer> prerenderer = std::make_unique<AudioPrerenderer>(
      libraries, *book.library.session,
      [this] {
        return PrerenderSettings{prerenderOn, 1.25};
      },
      studio(), clock, [] { return std::optional<std::string>(); });
};

TEST_F(PrerendererTest, APageIsRenderedOnlyOnceItsTextHasRestedForThreeMinutes) {
  TAVRO_REQUIRE_TOOL(voices::testing::run("espeak-ng --version && sox --version").status == 0,
                     "espeak-ng and sox, to speak the segments");
  engine = std::make_shared<EspeakEngine>();
  // Replaces the fixture's renderer before any tick, with the same parts but a speed of 1.0.
  prerenderer = std::make_unique<AudioPrerenderer>(
      libraries, *book.library.session,
      [this] {
        return PrerenderSettings{prerenderOn, 1.0};
      },
      studio(), clock, [] { return std::optional<std::string>(); });
  // One second short of three minutes: the page is counted as 0 of 1 segments made, but nothing is
  // spoken.
  ageAllPages(179s);
  runTick();
  EXPECT_TRUE(engine->calls.empty());
  EXPECT_EQ(prerenderer->state().scenes.at(book.scenes[3]), (SceneAudio{0, 1}));

  // Exactly 180 seconds is enough, so the limit is inclusive. Only this page is aged; the others
  // stay at 179 and must remain silent.
  agePage(book.scenes[3], 180s);
  runTick();
  EXPECT_EQ(engine->texts(), std::vector<std::string>{"He opened the door and smiled."});
  EXPECT_EQ(prerenderer->state().scenes.at(book.scenes[3]), (SceneAudio{1, 1}));
  EXPECT_EQ(prerenderer->state().revision, 1);
  EXPECT_EQ(prerenderer->state().scene, std::nullopt);

  // The stored take is the speech, back from Ogg Opus.
  const auto store = prerenderer->store();
  // Cuts the page again, just as the renderer has to, because a take is found only under the key
  // made from the segment's text and its voice.
  const auto segments = awaitTask(
      audio::documentSegments(*book.library.session, *book.library.structure().find(book.scenes[3]),
                              awaitTask(audio::narrationOf(*book.library.session, libraries, book.scenes[3])), {}));
  ASSERT_EQ(segments.size(), 1u);
  const auto voice = awaitTask(prerenderer->resolve(segments[0].voice));
  ASSERT_TRUE(voice);
  const auto stored = awaitTask(store->audio(audio::keyOf(segments[0].text, voice->voiceKey)));
  ASSERT_TRUE(stored);
  EXPECT_GT(stored->duration(), 500'000);
}

TEST_F(PrerendererTest, ReadingFromAMiddleParagraphRendersThatPageFromThereThenTheNextTwo) {
  // Every page is still fresh here, so these are rendered because they are being read and not
  // because they have rested.
  prerenderer->readingAt(book.scenes[0], "ar02");
  runTick();
  // The page starts at its second paragraph and then comes back for the first. With its 2
  // segments, the 3 of the next page and the 2 of the one after, seven calls are made.
  EXPECT_EQ(engine->texts(), (std::vector<std::string>{"The lamps went out one by one.",
                                                       "\u201CRun!\u201D she cried. Ay-lith was waiting.", "Tom said",
                                                       "We stay.", "It rained.", "Far, far away", "the river rose."}));
  // The page after those three has not rested and waits.
  EXPECT_EQ(prerenderer->state().scenes.at(book.scenes[3]), (SceneAudio{0, 1}));
  EXPECT_EQ(prerenderer->state().scenes.at(book.scenes[1]), (SceneAudio{3, 3}));
}

TEST_F(PrerendererTest, LiveReadingCancelsTheJobAndThePassWaits) {
  // Keeps the first segment in the engine, so that live reading begins while a job is really under
  // way.
  engine->held = true;
  prerenderer->startNow();
  ASSERT_TRUE(eventually([&] { return engine->calls.size() == 1; }));
  EXPECT_TRUE(prerenderer->state().sceneId.has_value());
  prerenderer->liveStarting();
  EXPECT_TRUE(engine->calls[0]->cancel.isCancelled());
  EXPECT_TRUE(prerenderer->state().live);
  // The cancel handle is already set, but the pass moves on only when the engine's call ends,
  // which this stands for.
  engine->calls[0]->reply.fail(std::make_exception_ptr(voices::VoiceEngineCancelled()));
  // Without the clock moving: the wait shows before its first second is up.
  ASSERT_TRUE(eventually([&] { return prerenderer->state().waiting; }));
  EXPECT_EQ(engine->calls.size(), 1u);

  // The quiet time counts from here: at 29 seconds the pass still waits, and by 31 it has asked
  // the engine again.
  prerenderer->liveEnded();
  clock.advance(29s);
  EXPECT_TRUE(prerenderer->state().waiting);
  EXPECT_EQ(engine->calls.size(), 1u);
  clock.advance(2s);
  ASSERT_TRUE(eventually([&] { return engine->calls.size() == 2; }));
  EXPECT_EQ(engine->calls[1]->text, engine->calls[0]->text);  // the cancelled segment again
  EXPECT_FALSE(prerenderer->state().live);
}

TEST_F(PrerendererTest, UnknownWantedScenesDoNotStallThePassAndClearAllEmptiesTheStore) {
  // Every page has rested, so an unknown wanted id would hold each of them back.
  ageAllPages(200s);
  // The count returned includes the unknown id, which is found to be missing only once the pass
  // gets to it.
  EXPECT_EQ(prerenderer->renderNow({"nosuchid", book.scenes[3]}), 2);
  EXPECT_TRUE(prerenderer->isMaking(book.scenes[3]));
  runTick();
  // Pages nobody asked for are rendered as well, since they have rested, but the wanted page comes
  // first.
  ASSERT_EQ(engine->calls.size(), 10u);  // every segment of every page
  EXPECT_EQ(engine->texts().front(), "He opened the door and smiled.");
  EXPECT_FALSE(prerenderer->isMaking("nosuchid"));
  EXPECT_FALSE(prerenderer->isMaking(book.scenes[3]));
  EXPECT_TRUE(prerenderer->state().queued.empty());
  EXPECT_EQ(prerenderer->state().scenes.at(book.cutScene), (SceneAudio{1, 1}));

  const fs::path audioFolder = fs::path(book.library.projectPath()) / "audio";
  auto opusFiles = [&] {
    std::size_t count = 0;
    // The comparison gives 0 or 1, so adding it counts the matching files.
    for (const auto& entry : fs::directory_iterator(audioFolder)) count += entry.path().extension() == ".opus";
    return count;
  };
  // One file for each engine call, so no two segments of this book share a key.
  EXPECT_EQ(opusFiles(), 10u);
  // Pausing before clearing keeps the pass from filling the store again; the call count, still 10
  // at the end, shows that nothing was made anew.
  prerenderer->pause();
  testing::await(prerenderer->clearAll());
  EXPECT_EQ(opusFiles(), 0u);
  ASSERT_TRUE(eventually([&] { return !prerenderer->passRunning(); }));
  EXPECT_TRUE(prerenderer->state().scenes.empty());
  EXPECT_EQ(engine->calls.size(), 10u);
}

TEST_F(PrerendererTest, NothingRendersWhileSwitchedOffOrUnavailable) {
  prerenderOn = false;
  prerenderer->startNow();
  runTick();
  EXPECT_TRUE(engine->calls.empty());
  // An export renders although the user's switch stays off.
  prerenderer->forExport(true);
  runTick();
  EXPECT_FALSE(engine->calls.empty());
  EXPECT_EQ(prerenderer->unavailable(), std::nullopt);
}

// Works on the book's second page, whose paragraph ni01 has narration at offsets 0 to 10 and Tom's
// words at 10 to 19.
class PlaybackTest : public PrerendererTest {
 protected:
  PlaybackTest() {
    // The speaker mark is given by hand, with its end exclusive. Without it Tom's words would not
    // be known as his and would not get his voice.
    ops = audio::pageOps(awaitTask(book.library.session->folder().readText(book.fileOf(book.scenes[1]))), u"\u2042",
                         {editor::SpeakerSpan{"ni01", 10, 19, book.tom}}, {});
  }
  // Uses EXPECT because ASSERT needs a function that returns void; after a miss the test goes on
  // with an empty segment.
  SegmentAt at(int offset) {
    const auto found = awaitTask(prerenderer->segmentAt(*ops, "ni01", offset, book.scenes[1]));
    EXPECT_TRUE(found);
    return found.value_or(SegmentAt{});
  }
  std::unique_ptr<editor::EditorOps> ops;
};

TEST_F(PlaybackTest, ASharedBoundaryBelongsToTheEarlierSegment) {
  // Offset 10 is both the end of the narration and the start of Tom's words. It gives the
  // narration, and 11 is the first offset that gives Tom.
  const SegmentAt narration = at(10);
  EXPECT_EQ(narration.text, u"Tom said");
  EXPECT_EQ(narration.voice, narratorVoice);
  EXPECT_EQ((std::pair{narration.start, narration.end}), (std::pair<std::size_t, std::size_t>{0, 10}));
  const SegmentAt line = at(11);
  EXPECT_EQ(line.text, u"We stay.");
  EXPECT_EQ(line.voice, tomVoice);
  EXPECT_EQ(line.takes, 0);
  // An offset beyond the paragraph's text finds no segment.
  EXPECT_EQ(awaitTask(prerenderer->segmentAt(*ops, "ni01", 99, book.scenes[1])), std::nullopt);

  // Stores a take without the engine, under the same key that the renderer looks up for this
  // segment.
  awaitTask(prerenderer->store()->add(line.storeKey, testing::audioOf(2400), 3));
  const auto spans = awaitTask(prerenderer->renderedSpans(*ops, book.scenes[1]));
  EXPECT_EQ(spans, (std::vector<RenderedSpan>{{"ni01", 10, 19, 1}}));

  // While switched off the renderer offers no segment, even though a take for this one is stored.
  prerenderOn = false;
  EXPECT_EQ(awaitTask(prerenderer->segmentAt(*ops, "ni01", 11, book.scenes[1])), std::nullopt);
}

// The screens ask while they draw: they get the picture last taken of the
// very text they show, and a new one after every change of the text or of
// the stored audio, told through refreshed.
TEST_F(PlaybackTest, TheScreensGetTheLastPictureOfTheirTextAndANewOneAfterEachChange) {
  PrerendererForScreens screens(*prerenderer);
  std::vector<std::string> refreshed;
  auto listening = screens.refreshed().listen([&](const std::string& id) { refreshed.push_back(id); });
  const std::string scene = book.scenes[1];
  const SegmentAt line = at(11);
  awaitTask(prerenderer->store()->add(line.storeKey, testing::audioOf(2400), 3));
  const std::vector<RenderedSpan> tinted{{"ni01", 10, 19, 1}};

  // The call cannot wait, so it answers with nothing and has the picture taken in the background;
  // refreshed tells when to ask again.
  EXPECT_TRUE(screens.renderedSpans(*ops, scene).empty()) << "no picture yet";
  ASSERT_TRUE(eventually([&] { return refreshed.size() == 1; }));
  EXPECT_EQ(refreshed.front(), scene);
  EXPECT_EQ(screens.renderedSpans(*ops, scene), tinted);

  // New stored audio: the old picture stays until the new one is taken.
  const SegmentAt narration = at(10);
  awaitTask(prerenderer->store()->add(narration.storeKey, testing::audioOf(2400), 3));
  // Take 0 is the only one there. Going through the renderer matters, because use raises its
  // revision, which a plain add to the store need not do.
  awaitTask(prerenderer->use(narration, 0));
  EXPECT_EQ(screens.renderedSpans(*ops, scene), tinted);
  ASSERT_TRUE(eventually([&] { return refreshed.size() == 2; }));
  // Both segments have one take each, so the last field, 0 for narration and 1 for Tom, is not a
  // count of takes.
  EXPECT_EQ(screens.renderedSpans(*ops, scene), (std::vector<RenderedSpan>{{"ni01", 0, 10, 0}, {"ni01", 10, 19, 1}}));

  // An edit moves the text: no stretch of the old picture is shown on it.
  const auto view = ops->flatten();
  // Puts five characters before the page's text. The first narration now reads differently and has
  // no stored take, while Tom's unchanged words move from 10 to 15 and keep theirs.
  ops->applyFlat(view, u"Then " + view.text, 0);
  EXPECT_TRUE(screens.renderedSpans(*ops, scene).empty());
  ASSERT_TRUE(eventually([&] { return refreshed.size() == 3; }));
  for (const RenderedSpan& span : screens.renderedSpans(*ops, scene)) EXPECT_GE(span.start, 5u);
  EXPECT_FALSE(screens.renderedSpans(*ops, scene).empty());
}

TEST_F(PlaybackTest, WhenMadeAnswersWithinASecondOfATakeAndGivesUpAtThreeMinutes) {
  const SegmentAt line = at(11);
  // The number of timers before the wait. Seeing more than this proves that the wait has set its
  // own, so that moving the clock will reach it.
  const std::size_t timers = clock.pendingTimers();
  auto waiting = prerenderer->whenMade(*ops, "ni01", 11, book.scenes[1]);
  ASSERT_TRUE(eventually([&] { return clock.pendingTimers() > timers; }));
  awaitTask(prerenderer->store()->add(line.storeKey, testing::audioOf(2400), 3));
  // A new take does not wake the waiter; it looks again only when its timer fires.
  EXPECT_FALSE(waiting.isDone());
  clock.advance(1s);
  const auto made = testing::await(std::move(waiting));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->takes, 1);

  // Offset 2 lies in the narration, for which no take is ever made.
  auto never = prerenderer->whenMade(*ops, "ni01", 2, book.scenes[1]);
  // Goes second by second because the waiter sets a new timer after each look; each step waits for
  // that timer before advancing. 181 steps go just past the three minutes.
  for (int second = 0; second < 181 && !never.isDone(); ++second) {
    ASSERT_TRUE(eventually([&] { return never.isDone() || clock.pendingTimers() > timers; }));
    clock.advance(1s);
  }
  EXPECT_EQ(testing::await(std::move(never)), std::nullopt);
}

TEST_F(PlaybackTest, PerformAddsATakeThatPlaysOnlyOnceUsed) {
  const SegmentAt line = at(11);
  awaitTask(prerenderer->store()->add(line.storeKey, testing::audioOf(2400), 3));
  const auto performed = awaitTask(prerenderer->perform(line, voices::VoiceCancel()));
  ASSERT_TRUE(performed);
  // The new take's index: one was stored before, as index 0, so this is 1.
  EXPECT_EQ(performed->first, 1);
  // The pair is the number of takes and the index of the chosen one. Performing raises the first
  // and leaves the second alone.
  EXPECT_EQ(awaitTask(prerenderer->store()->takesOf(line.storeKey)), (std::pair{2, 0}));
  const auto [takes, chosen] = awaitTask(prerenderer->performances(line));
  EXPECT_EQ(takes.size(), 2u);
  EXPECT_EQ(chosen, 0);

  const int revision = prerenderer->state().revision;
  awaitTask(prerenderer->use(line, 1));
  EXPECT_EQ(awaitTask(prerenderer->store()->takesOf(line.storeKey)), (std::pair{2, 1}));
  // Choosing a take changes what is heard, so the revision goes up by exactly one.
  EXPECT_EQ(prerenderer->state().revision, revision + 1);
  awaitTask(prerenderer->play(line));
  ASSERT_EQ(out.played.size(), 1u);
  EXPECT_EQ(out.played[0].speed, 1.25);
}

// The performances dialog's holder over the renderer: the takes it makes
// are stored, and the one chosen there is the one the project plays.
TEST_F(PlaybackTest, TheTakeChosenAmongPerformancesIsKeptInTheStore) {
  const SegmentAt line = at(11);
  awaitTask(prerenderer->store()->add(line.storeKey, testing::audioOf(2400), 3));
  const PerformancesFactory performances = performancesFactory(*prerenderer);
  const auto first = performances(line);
  awaitTask(first->start());
  // Starting fills up to three takes: the one already stored and two newly spoken.
  EXPECT_EQ(first->performancesState().audios.size(), 3u);
  EXPECT_EQ(awaitTask(prerenderer->store()->takesOf(line.storeKey)), (std::pair{3, 0}));
  awaitTask(first->use(2));
  awaitTask(first->close());
  EXPECT_EQ(awaitTask(prerenderer->store()->takesOf(line.storeKey)), (std::pair{3, 2}));

  const auto again = performances(line);
  awaitTask(again->start());
  EXPECT_EQ(again->performancesState().chosen, 2u);
  const auto texts = engine->texts();
  // Two, not three, because the first take went straight into the store. A second start that made
  // more would raise this count.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "We stay."), 2) << "three takes are there already";
  awaitTask(again->close());
}

// Follows one held job through three questions: about a text not in work, about the job with too
// long a wait, and about the job finishing in time.
TEST_F(PlaybackTest, RenderingWaitsForTheJobButNoLongerThanFiveSeconds) {
  PrerenderedPlayback playback([this] { return prerenderer.get(); });
  engine->held = true;
  prerenderer->renderNow({book.scenes[1]}, "ni01");
  ASSERT_TRUE(eventually([&] { return engine->calls.size() == 1; }));
  const std::string first = engine->calls[0]->text;
  EXPECT_EQ(voices::SpeechMarkup::plain(first), "Tom said");

  // Answers without the clock moving, since there is no job for this text to wait for.
  EXPECT_EQ(awaitTask(playback.rendering("Not being made.", std::nullopt)), std::nullopt);
  // Time moves only once the wait has begun.
  const std::size_t timers = clock.pendingTimers();
  auto late = playback.rendering(first, narratorVoice);
  ASSERT_TRUE(eventually([&] { return clock.pendingTimers() > timers; }));
  clock.advance(5s);
  EXPECT_EQ(testing::await(std::move(late)), std::nullopt);

  auto inTime = playback.rendering(first, narratorVoice);
  ASSERT_TRUE(eventually([&] { return clock.pendingTimers() > timers; }));
  clock.advance(4s);
  // One second before the wait would give up.
  engine->calls[0]->reply.complete(voices::VoiceAudio(std::vector<float>(4800, 0.2f), 24000));
  const auto made = testing::await(std::move(inTime));
  ASSERT_TRUE(made);
  // Ogg Opus is lossy and may change the length a little, so a fifth of the 4800 samples is
  // allowed either way.
  EXPECT_NEAR(static_cast<double>(made->samples().size()), 4800.0, 960.0);
  EXPECT_TRUE(awaitTask(playback.find(first, narratorVoice)));

  PrerenderedForAudiobook forBook(*prerenderer);
  // The repeated text is stored by now and not counted. Tom's words are still held in the engine,
  // which leaves one missing.
  EXPECT_EQ(awaitTask(forBook.missing({{first, narratorVoice}, {first, narratorVoice}, {"We stay.", tomVoice}})), 1);
}

}  // namespace
}  // namespace tavro::bloc
