// Dictation end to end through the editor: a real project and editor, the
// engine registry with the on-device engine over the recogniser stand-in
// and its worker, the voice target over the repositories, and the dictation
// state holder. The recogniser plays scripted lines, each released once its
// share of speech has been heard; one run hears spoken WAVs through the real
// capture library on a private sound server's null sink.
#include "../../bloc/editor_bloc_fixture.hpp"
#include "fake_moonshine_control.hpp"
#include "pulse_server.h"

#include <tavro/bloc/dictation/app_voice_target.hpp>
#include <tavro/bloc/dictation/dictation_bloc.hpp>
#include <tavro/services/desktop_dictation_host.hpp>
#include <tavro/services/gated_tts_service.hpp>
#include <tavro/services/model_required_engine.hpp>
#include <tavro_dictation/mic_capture.hpp>
#include <tavro_dictation/moonshine_dictation_engine.hpp>
#include <tavro_dictation/on_device_voice_engine.hpp>
#include <tavro_dictation_testing/memory_preferences.hpp>
#include <tavro_testing/required_tool.hpp>

#include <gmock/gmock.h>

#include <cstdlib>
#include <deque>

namespace tavro::bloc::testing {
namespace {

using dictation::MoonshineModel;
using moonshine::testing::FakeMoonshine;

// Speech as the microphone hears it: what the test says, then silence;
// silence also while the application speaks.
class SpokenMic final : public dictation::PcmSource {
 public:
  // The queue and the gate are held by reference, so the fixture must outlive every microphone
  // made from it. The test goes on adding speech to the same queue while the engine reads from it.
  SpokenMic(std::deque<std::vector<float>>& said, const dictation::SpeechGate& gate) : said_(said), gate_(gate) {}
  void start(int) override {}
  // Never waits: with nothing queued it returns 1600 zero samples, otherwise exactly one queued
  // block. A block is taken off the queue before the gate sees it, so speech said while the gate
  // is closed is used up and not heard later.
  std::vector<float> read() override {
    if (said_.empty()) return std::vector<float>(1600, 0.0f);
    std::vector<float> samples = std::move(said_.front());
    said_.pop_front();
    return gate_.filter(std::move(samples));
  }
  void stop() override {}

 private:
  std::deque<std::vector<float>>& said_;
  const dictation::SpeechGate& gate_;
};

// Lets the models repository be built without a network. The override is no coroutine, so an
// unexpected download throws out of the call itself and not through a task.
class NoDownloads final : public dictation::ModelDownloader {
 public:
  platform::Task<void> download(std::string, std::string, platform::CancellationToken,
                                std::function<void(std::int64_t)>) override {
    throw std::runtime_error("This test downloads nothing.");
  }
};

// The application's voice: speaking until the test lets it end.
class HeldVoice final : public services::TtsService {
 public:
  // Records the text, keeps a completer in ends and then waits on it, so the speech stays in
  // progress until endAll completes that entry. The length of the speech is thus in the test's
  // hands and not a matter of time.
  platform::Task<void> speak(std::string text, std::optional<double>) override {
    spoken.push_back(text);
    platform::Completer<> done;
    ends.push_back(done);
    platform::Task<> waiting = done.task();
    co_await waiting;
  }
  // Leaves a held speech waiting; within this class only endAll finishes one.
  platform::Task<void> stop() override { co_return; }
  platform::Stream<services::TtsProgress> progress() const override { return progress_.stream(); }
  void endAll() {
    // The list is emptied before the first completion. A speech that begins because another one
    // ended therefore goes into the new list and stays held, and an empty list afterwards means
    // that nothing is being spoken.
    for (auto& end : std::exchange(ends, {})) end.complete();
  }

  std::vector<std::string> spoken;
  std::vector<platform::Completer<>> ends;

 private:
  platform::StreamController<services::TtsProgress> progress_;
};

// Samples in one utterance. It equals the "1600:" in front of the scripted lines, so one utterance
// is enough speech to release one line.
constexpr std::size_t kUtterance = 1600;

// The AI's commands count, though no AI suggestion is ever open.
voice::GrammarConfig withAiCommands() {
  // Only the grammar has the AI on; linksTo reports it as off. Commands such as "Edit accept" are
  // therefore recognised as commands and answered with "No AI suggestion is open" instead of being
  // typed as text.
  voice::GrammarConfigParams params;
  params.aiEnabled = true;
  return voice::GrammarConfig(std::move(params));
}

class DictationThroughEditorTest : public EditorBlocTest {
 protected:
  void SetUp() override {
    EditorBlocTest::SetUp();
    fake.reset();
    std::filesystem::create_directories(models.dirFor(model));
    // Sixteen bytes is the size that the model below lists for encoder.ort, so the folder matches
    // the model's own file list. The temporary stream closes at the end of the statement, which
    // leaves the file complete before anything looks at it.
    std::ofstream(models.dirFor(model) + "/encoder.ort") << std::string(16, 'x');
    // The engine for a missing model stands first in the registry's list, so the on-device engine
    // has to be named as preferred to be chosen.
    registry.preferred = {onDevice->id()};
    openScene(scene);
  }
  void TearDown() override {
    // Goes from the outside in: the dictation lets go of the engine first, then the engine
    // unloads, and only then does the base fixture take down the project that the voice target
    // writes to.
    await(dictation.close());
    await(onDevice->unload());
    EditorBlocTest::TearDown();
  }

  // The recogniser takes the microphone's next block on a clock of its own,
  // which each look at the condition moves on by one pump period: a line is
  // heard as soon as it is said, not up to a tenth of a second later.
  bool eventually(const std::function<bool()>& condition) {
    // The full name is needed, as a plain call to eventually would find this member again and
    // recurse without end. The clock moves before each look, so even the first look follows one
    // pump period.
    return ::tavro::bloc::testing::eventually([&] {
      pumpClock.advance(dictation::MoonshineDictationEngine::kPumpPeriod);
      return condition();
    });
  }
  dictation::MicFactory spokenMic() {
    // Each call of the factory makes a new microphone over the same queue, so speech still queued
    // when the engine starts again goes to the new one.
    return [this] { return std::make_unique<SpokenMic>(said, gate); };
  }
  // The document's text and caret, "|" marking the caret.
  void setText(const std::u16string& marked) {
    // The first "|" is the caret and is cut out: "The cat sat| on the mat." gives offset 11 and
    // the text "The cat sat on the mat.". Without a marker the assertion leaves the document as it
    // was.
    const std::size_t at = marked.find(u'|');
    ASSERT_NE(at, std::u16string::npos) << "the caret is marked";
    const std::u16string text = marked.substr(0, at) + marked.substr(at + 1);
    ops().applyFlat(ops().flatten(), text, static_cast<int>(at));
  }
  void caretAtEnd() { setText(ops().flatten().text + u"|"); }
  // The document's text with the caret as "|", a selection as "[…]".
  std::u16string markedText() {
    const editor::FlatView view = ops().flatten();
    std::u16string text = view.text;
    // A selection whose ends are equal counts as a plain caret. The closing bracket goes in first,
    // because an insertion at the larger offset leaves the smaller one valid: 4 and 7 give "The
    // [cat] sat.", while the other order would give "The [ca]t sat.". Taking the larger and
    // smaller offset also covers a selection made backwards.
    if (view.selStart && view.selEnd && *view.selStart != *view.selEnd) {
      text.insert(static_cast<std::size_t>(std::max(*view.selStart, *view.selEnd)), u"]");
      text.insert(static_cast<std::size_t>(std::min(*view.selStart, *view.selEnd)), u"[");
    } else {
      text.insert(static_cast<std::size_t>(view.caretOffset), u"|");
    }
    return text;
  }
  // A failed ASSERT in a helper leaves only the helper: the failure is recorded, but the body of
  // the test goes on.
  void start() {
    dictation.start();
    ASSERT_TRUE(eventually([&] { return dictation.state().status == DictationStatus::listening; }));
  }
  void utter() { said.push_back(moonshine::testing::speech(kUtterance)); }
  // Zero stands for no chip, so comparing ids also notices a chip that goes away, not only one
  // that replaces another.
  int chipId() const { return dictation.state().chip ? dictation.state().chip->id : 0; }
  std::string chipText() const { return dictation.state().chip ? dictation.state().chip->text : ""; }
  // Says the next scripted line and waits until it changed the text or
  // brought a new chip.
  void sayNext() {
    // Text and chip are noted before the words are said, so that no change can slip in between and
    // leave the wait with nothing to see.
    const std::u16string before = markedText();
    const int chip = chipId();
    utter();
    ASSERT_TRUE(eventually([&] { return markedText() != before || chipId() != chip; }));
    // The wait ends at the first change; running the loop until idle lets work that follows from
    // the same line finish before the caller compares text and chip.
    platform::testing::runUntilIdle();
  }

  FakeMoonshine& fake = FakeMoonshine::instance();
  // The order of the members from here on matters. Later ones take references to earlier ones,
  // such as the models repository to the folder, preferences and downloads, or the engine to the
  // models, host, queue and gate. They are built in this order and destroyed in reverse.
  platform::testing::TempFolder modelsFolder;
  dictation::testing::MemoryPreferences preferences;
  NoDownloads downloads;
  MoonshineModel model{"small",
                       "small-streaming-en",
                       moonshine::MoonshineArch::smallStreaming,
                       {{"encoder.ort", 16}},
                       "Moonshine Small"};
  dictation::VoiceModelsRepository models{
      modelsFolder.path().string(), preferences, downloads, "https://models.example.org", {model}};
  // The gate runs on the fixture's clock and the recogniser's pump on pumpClock. The steps that
  // eventually takes therefore move only the pump, and the time for chips and the gate passes when
  // a test calls advance.
  dictation::SpeechGate gate{clock};
  services::DesktopDictationHost host;
  std::deque<std::vector<float>> said;
  platform::testing::FakeClock pumpClock;
  std::shared_ptr<dictation::OnDeviceVoiceEngine> onDevice = std::make_shared<dictation::OnDeviceVoiceEngine>(
      model, models, host, spokenMic(), dictation::moonshineEngineFactory(pumpClock));
  dictation::DictationEngineRegistry registry{{std::make_shared<services::ModelRequiredEngine>(), onDevice}};
  data::PlanRepository plan{session};
  data::NamesRepository names{database, session, plan};
  HeldVoice voice;
  // The target speaks through this wrapper and not through the held voice directly. That is what
  // closes the gate, and so silences the microphone, during a speech.
  services::GatedTtsService gatedVoice{voice, gate};
  // Opening the cheat sheet is counted because the command is awaited by this number and not by a
  // change of text or chip.
  int cheatSheets = 0;
  AppVoiceTarget target{AppVoiceTargetLinks{.editor = bloc,
                                            .project = session,
                                            .binder = binder.repository,
                                            .plan = plan,
                                            .names = names,
                                            .tts = [this]() -> services::TtsService& { return gatedVoice; },
                                            .readAloudRate = [] { return 1.0; },
                                            .openCheatSheet = [this] { ++cheatSheets; }}};
  ai::ChipFallthroughHandler fallthrough;
  voice::GrammarConfig config = withAiCommands();
  // Dictation over the given engines, with the AI off.
  DictationLinks linksTo(dictation::DictationEngineRegistry& engines) {
    // The registry is a parameter so that a test can run its own engines over the same target,
    // names and gate. The links keep references and capture the fixture, so the registry passed in
    // must outlive the dictation built from them.
    return DictationLinks{.registry = engines,
                          .target = target,
                          .grammarConfig = [this] { return config; },
                          .aiEnabled = [] { return false; },
                          .aiTakesVoice = [] { return false; },
                          .appendToAi = [](const std::string&) { return false; },
                          .aiCommand = [](const voice::Command&) { return std::nullopt; },
                          .fallthrough = fallthrough,
                          .gateClosed = [this] { return gate.closed(); },
                          .names = [this] { return names.all(); },
                          .feedback = [](const CommandChip&) {},
                          .openVoiceModels = [] {},
                          .clock = clock};
  }
  // Declared last, and so destroyed first, because it refers to the registry, target and gate
  // above.
  DictationBloc dictation{linksTo(registry)};
};

TEST_F(DictationThroughEditorTest, AWritingSessionByVoiceEndsInTheDocumentFile) {
  setText(u"The cat sat| on the mat.");
  // Each utterance that is heard uses up the next line, so the calls below must keep the order of
  // this list. "Unheard words" is still waiting after the utterance made while the gate is closed,
  // since silence releases nothing.
  fake.script({"1600:hello world comma", "1600:Edit scratch that.", "1600:New paragraph.",
               "1600:Edit replace cat with dog.", "1600:Edit go to notes.", "1600:Buy milk", "1600:Edit go back.",
               "1600:Then Marguerite came in.", "1600:And Marguerite spoke.", "1600:So Marguerite left.",
               "1600:Unheard words", "1600:The end"});
  start();

  sayNext();
  // The spoken word "comma" became the sign and was joined to the word before it, and a space was
  // put between "sat" and "hello".
  EXPECT_EQ(markedText(), u"The cat sat hello world,| on the mat.");

  sayNext();
  EXPECT_EQ(markedText(), u"The cat sat| on the mat.");
  ASSERT_TRUE(dictation.state().chip);
  EXPECT_EQ(dictation.state().chip->kind, ChipKind::destructive);
  EXPECT_EQ(chipText(), "Scratched");
  EXPECT_TRUE(dictation.state().chip->offerTypeIt);
  // The chip must still be up after 6.9 seconds on the fixture's clock, because the undo that
  // follows is taken from it.
  advance(std::chrono::milliseconds(6900));
  ASSERT_EQ(chipText(), "Scratched");
  dictation.chipUndo();
  ASSERT_TRUE(eventually([&] { return markedText() == u"The cat sat hello world,| on the mat."; }));
  EXPECT_FALSE(dictation.state().chip);

  // This line lacks the word "Edit" and still acts as a command. The break falls at the caret, so
  // the rest of the old sentence keeps its leading space in the new paragraph.
  sayNext();
  EXPECT_EQ(markedText(), u"The cat sat hello world,\n| on the mat.");

  // The replaced word stands in the paragraph before the caret, and the caret stays where it was.
  sayNext();
  EXPECT_EQ(markedText(), u"The dog sat hello world,\n| on the mat.");
  EXPECT_EQ(chipText(), "Replaced 'cat' with 'dog'");

  sayNext();
  EXPECT_EQ(dictation.state().target, DictationTarget::notes);
  // These words go to the notes, so the wait looks at the stored notes and not, as sayNext does,
  // at the scene's text. The check for empty notes comes first because back() needs at least one
  // paragraph.
  utter();
  ASSERT_TRUE(eventually([&] {
    const format::DocumentText notes = await(binder.repository.readNotes(scene));
    return !notes.empty() && notes.paragraphs().back().plainText() == u"Buy milk";
  }));
  sayNext();
  EXPECT_EQ(dictation.state().target, DictationTarget::text);

  // A name the author keeps dictating is offered once.
  caretAtEnd();
  for (int i = 0; i < 3; ++i) sayNext();
  // The three sentences have the name in common. The offer may come after the text has changed, so
  // it is awaited on its own.
  ASSERT_TRUE(eventually([&] { return chipText() == "Add Marguerite to Characters?"; }));
  dictation.chipAccept();
  ASSERT_TRUE(eventually([&] { return await(plan.findByName("Marguerite")).has_value(); }));

  // While the application speaks, the microphone hears silence.
  const std::u16string before = markedText();
  // The speech ends only when voice.endAll is called further down, so awaiting it here would never
  // return.
  platform::detach(target.speak("Chapter one"));
  platform::testing::runUntilIdle();
  ASSERT_TRUE(gate.closed());
  utter();
  ASSERT_TRUE(eventually([&] { return said.empty(); }));
  // An empty queue shows only that the block was taken, not what came of it. Each empty block that
  // disappears proves one more read, so three further reads pass before the text is compared.
  for (int turn = 0; turn < 3; ++turn) {
    const std::size_t pending = said.size();
    said.push_back({});
    ASSERT_TRUE(eventually([&] { return said.size() == pending; }));
  }
  EXPECT_EQ(markedText(), before);
  EXPECT_EQ(dictation.state().partial, "");
  // Ending the speech is not enough: the hold-off has to pass on the fixture's clock as well
  // before the gate is expected to be open and the next line is said.
  voice.endAll();
  advance(dictation::SpeechGate::kHoldOff);
  ASSERT_FALSE(gate.closed());
  sayNext();  // the line not heard while the application spoke
  EXPECT_THAT(platform::toUtf8(markedText()), ::testing::HasSubstr("Unheard words"));
  sayNext();
  EXPECT_THAT(platform::toUtf8(markedText()), ::testing::HasSubstr("The end"));

  // Edits still waiting to be saved have to be written out first, as the scene is then loaded from
  // the documents and not taken from the editor.
  await(bloc.flushNow());
  const data::LoadedDocument saved = await(documents.load(scene));
  std::u16string file;
  for (const auto& paragraph : saved.text.paragraphs()) file += paragraph.plainText() + u"\n";
  EXPECT_NE(file.find(u"The dog sat hello world,"), std::u16string::npos);
  EXPECT_NE(file.find(u"The end"), std::u16string::npos);
}

// Every spoken command once through the whole stack: the text before (the
// caret at "|"; empty: as the row before left it; set as one undo step),
// what is said, and the text and chip after it (an empty "after" is not
// looked at: the command acts outside the text).
struct CommandRow {
  const char* before;
  const char* said;
  const char* after;
  // When this is empty the loop waits for the text to change instead of for a new chip, so the row
  // must change the text or, like the cheat sheet, have a wait of its own.
  const char* chip;
};

TEST_F(DictationThroughEditorTest, EveryCommandRunsThroughTheStack) {
  // The character is in the plan before dictation starts, for the row that names her as the
  // speaker.
  await(plan.createCodexEntry("character", "Mara"));
  const std::vector<CommandRow> rows = {
      {"The cat sat.|", "Edit new paragraph", "The cat sat.\n|", "\u2713 new paragraph"},
      {"The cat sat.|", "Edit new line", "The cat sat.\u2028|", "\u2713 new line"},
      {"The cat sat.|", "Edit scene break", "The cat sat.\n\u2042\n|", "\u2713 scene break"},
      {"The cat sat|", "Edit delete word", "The cat|", "Deleted word"},
      {"One. Two three.|", "Edit delete sentence", "One.|", "Deleted sentence"},
      {"Keep.\nGone now.|", "Edit delete paragraph", "Keep.|", "Deleted paragraph"},
      {"The cat sat.|", "Hello there", "The cat sat. Hello there.|", ""},
      {"", "Edit delete that", "The cat sat.|", "Scratched"},
      {"The cat sat.|", "Hello again", "The cat sat. Hello again.|", ""},
      {"", "Edit scratch that", "The cat sat.|", "Scratched"},
      {"The big cat sat.|", "Edit delete big", "The cat sat.|", "Deleted 'big'"},
      {"The cat sat.|", "Edit replace cat with dog", "The dog sat.|", "Replaced 'cat' with 'dog'"},
      {"The cat sat.|", "Edit insert black before cat", "The black cat sat.|", "Inserted 'black'"},
      {"The cat sat.|", "Edit insert black after cat", "The cat black sat.|", "Inserted 'black'"},
      {"One. Two three.|", "Edit select last sentence", "One. [Two three.]", "Selected sentence"},
      {"The cat sat.|", "Edit select cat", "The [cat] sat.", "Selected 'cat'"},
      {"the cat sat|", "Edit cap that", "the cat Sat|", "\u2713 cap that"},
      {"The cat sat.|", "Edit capitalise cat", "The Cat sat.|", "Capitalised 'cat'"},
      {"the cat sat|", "Edit all caps that", "the cat SAT|", "\u2713 all caps that"},
      {"The cat sat.|", "Edit undo", "the cat SAT|", "\u2713 undo"},
      {"", "Edit redo", "The cat sat.|", "\u2713 redo"},
      {"The |cat sat.", "Edit go to end", "The cat sat.|", "\u2713 go to end"},
      {"The cat sat.|", "Edit go to start", "|The cat sat.", "\u2713 go to start"},
      {"The cat sat.|", "Edit go to synopsis", "", "Dictating into the synopsis \u00b7 say \"edit go back\""},
      {"The cat sat.|", "Edit go to notes", "", "Dictating into the notes \u00b7 say \"edit go back\""},
      {"The cat sat.|", "Edit go back", "", "\u2713 back to the text"},
      {"The cat sat.|", "Edit title The long night", "", "Title: The long night"},
      {"The cat sat.|", "Edit read that back", "", "\u2713 read that back"},
      {"Then Quint|", "Edit add that to names", "", "\u2713 added 'Quint' to names"},
      {"The cat sat.|", "Edit add Ferro to names", "", "\u2713 added 'Ferro' to names"},
      {"The cat sat.|", "Edit what can I say", "", ""},
      {"The cat sat.|", "Edit speaker Mara", "", "\u2713 speaker Mara"},
      {"The cat sat.|", "Edit scene heading interior kitchen night", "",
       "Script elements work in screenplays and stage plays"},
      {"The cat sat.|", "Edit character john", "", "Script elements work in screenplays and stage plays"},
      {"The cat sat.|", "Edit action", "", "Script elements work in screenplays and stage plays"},
      {"The cat sat.|", "Edit dialogue", "", "Script elements work in screenplays and stage plays"},
      {"The cat sat.|", "Edit parenthetical", "", "Script elements work in screenplays and stage plays"},
      {"The cat sat.|", "Edit transition", "", "Script elements work in screenplays and stage plays"},
      {"The cat sat.|", "Edit accept", "", "No AI suggestion is open"},
      {"The cat sat.|", "Edit try again", "", "No AI suggestion is open"},
      {"The cat sat.|", "Edit reject", "", "No AI suggestion is open"},
      {"The cat sat.|", "Edit send", "", "No AI suggestion is open"},
      {"The cat sat.|", "Edit cancel", "", "No AI suggestion is open"},
      {"The cat sat.|", "Edit pause", "", "\u2713 paused \u00b7 tap the mic to resume"},
      {"The cat sat.|", "Edit new scene", "", "\u2713 new scene"},
  };
  // The recogniser's stream holds so many lines: after a chunk of the
  // table, and after a pause, the rest is heard in a new stream.
  constexpr std::size_t kChunk = 30;
  // The first row that has not yet been given to the recogniser. The 45 rows need three streams:
  // they start at index 0, at index 30 when the chunk is used up, and at index 44 after "Edit
  // pause".
  std::size_t scriptedUpTo = 0;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const CommandRow& row = rows[index];
    SCOPED_TRACE(row.said);
    // A full chunk ends while dictation still listens, so it is stopped here and the block below
    // can load the next lines. After "Edit pause" the status is already paused and this is
    // skipped.
    if (index == scriptedUpTo && dictation.state().status == DictationStatus::listening) {
      dictation.stop();
      ASSERT_TRUE(eventually([&] { return dictation.state().status == DictationStatus::paused; }));
    }
    if (dictation.state().status != DictationStatus::listening) {
      // The engine is unloaded before the new script is set, so lines left over from the old
      // stream do not mix with those of the new one.
      await(onDevice->unload());
      // The recogniser writes each command as a sentence of its own.
      std::vector<std::string> script;
      scriptedUpTo = std::min(rows.size(), index + kChunk);
      for (std::size_t next = index; next < scriptedUpTo; ++next) {
        script.push_back(std::to_string(kUtterance) + ":" + rows[next].said + ".");
      }
      fake.script(script);
      start();
    }
    // An empty "before" keeps both the text and the undo history. For "Edit undo" the text is
    // first set to "The cat sat." over "the cat SAT"; the undo takes back that one step and shows
    // "the cat SAT" again, and the next row redoes it.
    if (*row.before) setText(platform::toUtf16(row.before));
    // Noted after setText, so that setting up the row is not taken for the effect of the command.
    const std::u16string before = markedText();
    const int chip = chipId();
    utter();
    if (std::string_view(row.said) == "Edit what can I say") {
      ASSERT_TRUE(eventually([&] { return cheatSheets == 1; }));
      continue;
    }
    // A row with a chip waits for a new id and not for new wording, since neighbouring rows can
    // show the same words, as the five "No AI suggestion is open" rows do.
    if (*row.chip) {
      ASSERT_TRUE(eventually([&] { return chipId() != chip; }))
          << "chip " << chipText() << ", text " << platform::toUtf8(markedText()) << ", status "
          << static_cast<int>(dictation.state().status);
      EXPECT_EQ(chipText(), row.chip);
    } else {
      ASSERT_TRUE(eventually([&] { return markedText() != before; }));
    }
    platform::testing::runUntilIdle();
    if (*row.after) {
      EXPECT_EQ(platform::toUtf8(markedText()), row.after);
    }
    // The chip can appear before dictation has paused. Waiting for the status makes sure that the
    // next row takes the branch that starts a new stream instead of speaking to one that is
    // ending.
    if (std::string_view(row.said) == "Edit pause") {
      ASSERT_TRUE(eventually([&] { return dictation.state().status == DictationStatus::paused; }));
    }
    // Reading back ends before the next command is heard.
    if (!voice.ends.empty()) {
      // Both steps are needed: a held speech keeps the gate closed, and the hold-off has to pass
      // after it. Otherwise the next row's utterance would be used up as silence.
      voice.endAll();
      advance(dictation::SpeechGate::kHoldOff);
    }
  }
  // The commands that act outside the text are checked at the end: one reading in the whole run,
  // the new title on the first scene, and another document open in the editor after "Edit new
  // scene".
  EXPECT_THAT(voice.spoken, ::testing::ElementsAre("The cat sat."));
  EXPECT_EQ(session.current()->structure.find(scene)->title, "The long night");
  ASSERT_TRUE(eventually([&] { return bloc.state().docId != scene && bloc.state().status == EditorStatus::ready; }));
}

class HeardDictationTest : public DictationThroughEditorTest {
 protected:
  void SetUp() override {
    TAVRO_REQUIRE_TOOL(hasTool("espeak-ng") && hasTool("paplay"), "espeak-ng and paplay make and play the speech");
    // An empty string means that the server runs; otherwise it is the reason, which is passed on
    // in the message.
    const std::string problem = server.start();
    TAVRO_REQUIRE_TOOL(problem.empty(), "a private sound server: " + problem);
    DictationThroughEditorTest::SetUp();
  }
  static bool hasTool(const std::string& name) {
    // The shell's "command -v" ends with status 0 when it finds the name; its output is thrown
    // away.
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
  }
  // Speaks text into the null sink; returns once it has played.
  void sayAloud(const std::string& text) {
    const std::string wav = (modelsFolder.path() / "said.wav").string();
    // std::system waits for the command to end, so the WAV is complete before paplay opens it.
    // Each call writes over the same file.
    ASSERT_EQ(std::system(("espeak-ng -w " + wav + " '" + text + "'").c_str()), 0);
    ASSERT_EQ(std::system(("paplay " + wav).c_str()), 0);
  }

  audio::PulseServer server;
};

TEST_F(HeardDictationTest, SpokenWordsThroughTheMicrophoneLandAtTheCaret) {
  dictation::MicCapture capture(TAVRO_CAPTURE_LIBRARY);
  // A second engine is needed because the fixture's one hears the queued speech. This one runs on
  // the system clock, as its sound arrives in real time, so the pump clock that eventually moves
  // on has no effect on it.
  auto heard = std::make_shared<dictation::OnDeviceVoiceEngine>(
      model, models, host,
      [&] {
        return std::make_unique<dictation::ConfiguredMic>([&]() -> dictation::MicCapture& { return capture; },
                                                          [] {
                                                            return dictation::MicPreferences{std::nullopt, 1.0};
                                                          },
                                                          gate);
      },
      dictation::moonshineEngineFactory(platform::systemClock()));
  dictation::DictationEngineRegistry live{{std::make_shared<services::ModelRequiredEngine>(), heard}};
  live.preferred = {heard->id()};
  DictationBloc listening{linksTo(live)};
  setText(u"The cat sat| on the mat.");
  fake.script({"1600:hello world comma"});
  listening.start();
  ASSERT_TRUE(eventually([&] { return listening.state().status == DictationStatus::listening; }));
  sayAloud("hello");  // the stand-in's line needs only 1,600 samples of speech
  ASSERT_TRUE(eventually([&] { return markedText() == u"The cat sat hello world,| on the mat."; }));
  // TearDown knows only the fixture's own dictation and engine, so these are closed here,
  // dictation first. Both must be finished before the capture and the registry, which they use by
  // reference, go out of scope.
  await(listening.close());
  await(heard->unload());
  await(bloc.flushNow());
  const data::LoadedDocument saved = await(documents.load(scene));
  EXPECT_EQ(saved.text.paragraphs().front().plainText(), u"The cat sat hello world, on the mat.");
}

}  // namespace
}  // namespace tavro::bloc::testing
