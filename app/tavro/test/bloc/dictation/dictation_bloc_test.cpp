#include "../dictation_fakes.hpp"

#include "../../editor/editor_test_support.hpp"

#include <tavro/bloc/dictation/dictation_bloc.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavro::bloc::testing {
namespace {

using dictation::DictationException;
using dictation::EngineState;
using platform::testing::runUntilDone;
using platform::testing::runUntilIdle;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class DictationBlocTest : public ::testing::Test {
 protected:
  DictationBlocTest() {
    registry.preferred = {"moonshine-small"};
    openDocument(u"The cat sat.");
  }
  ~DictationBlocTest() override {
    if (bloc) runUntilDone(bloc->close());
  }

  void openDocument(const std::u16string& text) {
    target.editor = std::make_shared<editor::EditorOps>(
        editor::EditorOps::createEditor(editor::kit::Document::ofNodes({editor::testing::paragraph("p1", text)}),
                                        clock),
        u"\u2042");
    caretAt(static_cast<int>(text.size()));
  }
  void caretAt(int offset) { target.editor->placeCaret(editor::kit::DocumentPosition{"p1", offset}); }
  std::u16string text() const { return target.editor->flatten().text; }
  int caret() const { return target.editor->flatten().caretOffset; }
  // The partial text the paragraph shows, blank included.
  std::u16string partialShown() const {
    const editor::kit::Node* node = target.editor->document().textNode("p1");
    const auto range = editor::EditorOps::partialRange(node->text);
    return range ? node->text.text().substr(range->first, range->second - range->first) : u"";
  }

  DictationBloc& make() {
    bloc = std::make_unique<DictationBloc>(
        DictationLinks{.registry = registry,
                       .target = target,
                       .grammarConfig = [this] { return config; },
                       .aiEnabled = [] { return false; },
                       .aiTakesVoice = [] { return false; },
                       .appendToAi = [](const std::string&) { return false; },
                       .aiCommand = [this](const voice::Command&) { return aiConfirmation; },
                       .fallthrough = fallthrough,
                       .gateClosed = [this] { return gateClosed; },
                       .names = [this]() -> platform::Task<std::vector<std::string>> {
                         if (!holdNames) co_return names;
                         // Held until the test answers: the start waits here.
                         namesHeld.emplace_back();
                         platform::Task<std::vector<std::string>> answer = namesHeld.back().task();
                         co_return co_await answer;
                       },
                       .feedback = [this](const CommandChip& chip) { fed.push_back(chip.text); },
                       .openVoiceModels = [this] { ++voiceModelsOpened; },
                       .clock = clock});
    return *bloc;
  }
  DictationBloc& listening() {
    make().start();
    runUntilIdle();
    EXPECT_EQ(bloc->state().status, DictationStatus::listening);
    return *bloc;
  }
  void say(const std::string& utterance) {
    bloc->injectUtterance(utterance);
    runUntilIdle();
  }
  std::string chipText() const { return bloc->state().chip ? bloc->state().chip->text : "(none)"; }

  platform::testing::FakeClock clock;
  std::shared_ptr<ScriptedEngine> system = std::make_shared<ScriptedEngine>("system", "System recogniser");
  std::shared_ptr<ScriptedEngine> primary =
      std::make_shared<ScriptedEngine>("moonshine-small", "Balanced \u00b7 Moonshine Small \u00b7 on device", true);
  dictation::DictationEngineRegistry registry{{system, primary}};
  RecordingVoiceTarget target;
  ai::ChipFallthroughHandler fallthrough;
  voice::GrammarConfig config;
  bool gateClosed = false;
  std::optional<std::string> aiConfirmation;
  std::vector<std::string> names{"Mara"};
  bool holdNames = false;
  std::vector<platform::Completer<std::vector<std::string>>> namesHeld;
  std::vector<std::string> fed;
  int voiceModelsOpened = 0;
  std::unique_ptr<DictationBloc> bloc;
};

// How a start ends, by what the chosen engine and the system engine do.
struct StartCase {
  const char* name;
  std::optional<DictationException> primaryFails;
  EngineState primaryFailState;
  bool systemUsable;
  DictationStatus status;
  std::optional<std::string> notice;
  std::string label;
  bool opensModels;
};

class DictationBlocStartTest : public DictationBlocTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(DictationBlocStartTest, StartsTheChosenEngineOrFallsBackOrSaysWhy) {
  const StartCase& c = GetParam();
  primary->prepareFailure = c.primaryFails;
  primary->failState = c.primaryFailState;
  if (!c.systemUsable) system->setState(EngineState::unavailable);
  make().start();
  runUntilIdle();
  EXPECT_EQ(bloc->state().status, c.status);
  EXPECT_EQ(bloc->state().notice, c.notice);
  EXPECT_EQ(bloc->state().engineLabel, c.label);
  EXPECT_EQ(voiceModelsOpened, c.opensModels ? 1 : 0);
  EXPECT_EQ(bloc->state().voiceMode, c.status != DictationStatus::permissionDenied);
}

const std::string kPrimaryLabel = "Balanced \u00b7 Moonshine Small \u00b7 on device";
INSTANTIATE_TEST_SUITE_P(
    Starts, DictationBlocStartTest,
    ::testing::Values(
        StartCase{"Listens", std::nullopt, EngineState::error, true, DictationStatus::listening, std::nullopt,
                  kPrimaryLabel, false},
        StartCase{"ModelMissingFallsBackToTheSystem", DictationException("Download it", false, true),
                  EngineState::unavailable, true, DictationStatus::listening, "Switched to the system recogniser",
                  "System recogniser", false},
        StartCase{"ModelMissingWithoutFallbackAsksForADownload", DictationException("Download it", false, true),
                  EngineState::unavailable, false, DictationStatus::idle,
                  "Download a dictation engine in Settings \u25b8 Speech \u25b8 Voice engines", kPrimaryLabel, true},
        StartCase{"MicrophoneRefused", DictationException("Microphone blocked", true), EngineState::permissionDenied,
                  true, DictationStatus::permissionDenied, std::nullopt, kPrimaryLabel, false},
        StartCase{"UnavailableWithoutFallback", DictationException("No recogniser"), EngineState::unavailable, false,
                  DictationStatus::unavailable, std::nullopt, kPrimaryLabel, false},
        StartCase{"FailedWithoutFallback", DictationException("Broken"), EngineState::error, false,
                  DictationStatus::error, std::nullopt, kPrimaryLabel, false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(DictationBlocTest, AStartPassesTheNamesAndThePrecedingTextAndListens) {
  names = {"Mara", "Quint"};
  listening();
  EXPECT_THAT(primary->vocabulary, ElementsAre("Mara", "Quint"));
  EXPECT_EQ(primary->preceding, "The cat sat.");
  EXPECT_TRUE(bloc->state().engineOnDevice);
  // The caret moving tells the engine the new preceding text.
  caretAt(7);
  EXPECT_EQ(primary->preceding, "The cat");
}

TEST_F(DictationBlocTest, AnInstalledModelClearsTheDownloadNotice) {
  primary->prepareFailure = DictationException("Download it", false, true);
  system->setState(EngineState::unavailable);
  make().start();
  runUntilIdle();
  ASSERT_TRUE(bloc->state().notice);
  primary->prepareFailure.reset();
  registry.preferred = {"system"};
  bloc->add(DictationEnginesChanged());
  runUntilIdle();
  EXPECT_EQ(bloc->state().notice, std::nullopt);
  EXPECT_EQ(bloc->state().engineLabel, "System recogniser");
}

TEST_F(DictationBlocTest, AnEngineFailingWhileListeningHandsOverToTheSystemOrStops) {
  listening();
  primary->setState(EngineState::error);
  runUntilIdle();
  EXPECT_EQ(bloc->state().status, DictationStatus::listening);
  EXPECT_EQ(bloc->state().engineLabel, "System recogniser");
  EXPECT_EQ(bloc->state().notice, "Switched to the system recogniser");
  // The system recogniser has nothing to fall back to.
  system->hear("half a", false);
  runUntilIdle();
  system->setState(EngineState::error);
  runUntilIdle();
  EXPECT_EQ(bloc->state().status, DictationStatus::error);
  EXPECT_EQ(bloc->state().partial, "");
  EXPECT_FALSE(target.editor->hasPartial());
}

TEST_F(DictationBlocTest, StopPausesAndToggleStartsAgain) {
  listening();
  primary->hear("half a", false);
  runUntilIdle();
  bloc->toggle();
  runUntilIdle();
  EXPECT_EQ(bloc->state().status, DictationStatus::paused);
  EXPECT_EQ(bloc->state().partial, "");
  EXPECT_FALSE(target.editor->hasPartial());
  EXPECT_THAT(primary->calls, Contains("stop"));
  bloc->toggle();
  runUntilIdle();
  EXPECT_EQ(bloc->state().status, DictationStatus::listening);
}

TEST_F(DictationBlocTest, PartialsShowBehindTheCaretAndFinalsGoIn) {
  listening();
  primary->hear("  hello wor ", false);
  runUntilIdle();
  EXPECT_EQ(bloc->state().partial, "hello wor");
  EXPECT_EQ(partialShown(), u" hello wor");  // a blank after the full stop
  EXPECT_EQ(text(), u"The cat sat.");        // the partial is no part of the text
  primary->hear("hello world comma", true);
  runUntilIdle();
  EXPECT_EQ(text(), u"The cat sat. Hello world,");
  EXPECT_FALSE(target.editor->hasPartial());
  EXPECT_EQ(bloc->state().partial, "");
  EXPECT_THAT(target.calls, Contains("onTextInserted  Hello world,"));
}

// After a blank or at a paragraph's start the partial needs no blank of its own.
TEST_F(DictationBlocTest, APartialTakesABlankOnlyAfterAWord) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"The cat", u" sat"}, {u"The cat ", u"sat"}, {u"", u"sat"}, {u"The cat,", u" sat"}};
  listening();
  for (const auto& [before, shown] : cases) {
    SCOPED_TRACE(platform::toUtf8(before));
    openDocument(before);
    primary->hear("sat", false);
    runUntilIdle();
    EXPECT_EQ(partialShown(), shown);
    EXPECT_EQ(text(), before);
  }
}

TEST_F(DictationBlocTest, WhileTheApplicationSpeaksNothingArrives) {
  listening();
  primary->hear("hello", false);
  runUntilIdle();
  gateClosed = true;
  primary->hear("hello there", false);
  primary->hear("hello there", true);
  runUntilIdle();
  EXPECT_EQ(bloc->state().partial, "");
  EXPECT_FALSE(target.editor->hasPartial());
  EXPECT_EQ(text(), u"The cat sat.");
}

TEST_F(DictationBlocTest, MidParagraphTextLandsAtTheCaret) {
  openDocument(u"The cat sat.");
  caretAt(7);
  make();
  say("and dog");
  EXPECT_EQ(text(), u"The cat and dog sat.");
  EXPECT_EQ(caret(), 15);
}

TEST_F(DictationBlocTest, ScratchThatRemovesTheDictationWithAnUndoForSevenSeconds) {
  make();
  say("hello world");
  ASSERT_EQ(text(), u"The cat sat. Hello world");
  say("edit scratch that");
  EXPECT_EQ(text(), u"The cat sat.");
  const CommandChip chip = *bloc->state().chip;
  EXPECT_EQ(chip.kind, ChipKind::destructive);
  EXPECT_EQ(chip.text, "Scratched");
  EXPECT_TRUE(chip.offerTypeIt);
  EXPECT_EQ(chip.utterance, "edit scratch that");
  clock.advance(std::chrono::milliseconds(6900));
  ASSERT_TRUE(bloc->state().chip);
  bloc->chipUndo();
  runUntilIdle();
  EXPECT_EQ(text(), u"The cat sat. Hello world");
  EXPECT_EQ(bloc->state().chip, std::nullopt);
}

TEST_F(DictationBlocTest, ChipsGoAwayByThemselvesAfterTheirKindsTime) {
  make();
  say("edit undo");
  ASSERT_EQ(chipText(), "\u2713 undo");
  clock.advance(std::chrono::milliseconds(1799));
  EXPECT_TRUE(bloc->state().chip);
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_FALSE(bloc->state().chip);

  say("edit frobnicate the text");
  ASSERT_EQ(bloc->state().chip->kind, ChipKind::notCommand);
  clock.advance(std::chrono::milliseconds(6999));
  EXPECT_TRUE(bloc->state().chip);
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_FALSE(bloc->state().chip);
}

TEST_F(DictationBlocTest, AReplacedChipsDismissalLeavesTheNewChip) {
  make();
  say("edit undo");
  const int first = bloc->state().chip->id;
  clock.advance(std::chrono::milliseconds(1000));
  say("edit frobnicate");
  const int second = bloc->state().chip->id;
  EXPECT_GT(second, first);
  bloc->add(DictationChipDismissed(first));
  runUntilIdle();
  clock.advance(std::chrono::milliseconds(1000));  // past the first chip's own time
  EXPECT_EQ(bloc->state().chip->id, second);
  bloc->add(DictationChipDismissed(second));
  runUntilIdle();
  EXPECT_FALSE(bloc->state().chip);
}

TEST_F(DictationBlocTest, AFailedSearchOffersToTypeTheUtterance) {
  make();
  say("Edit select unicorn");
  const CommandChip chip = *bloc->state().chip;
  EXPECT_EQ(chip.kind, ChipKind::info);
  EXPECT_EQ(chip.text, "Couldn't find 'unicorn'");
  EXPECT_TRUE(chip.offerTypeIt);
  bloc->chipTypeIt();
  runUntilIdle();
  EXPECT_EQ(text(), u"The cat sat. Edit select unicorn");
  EXPECT_FALSE(bloc->state().chip);
  EXPECT_THAT(target.calls, Not(Contains("undo")));
}

TEST_F(DictationBlocTest, TypeItAfterACommandUndoesItFirst) {
  make();
  say("edit replace cat with dog");
  ASSERT_EQ(text(), u"The dog sat.");
  ASSERT_EQ(chipText(), "Replaced 'cat' with 'dog'");
  bloc->chipTypeIt();
  runUntilIdle();
  EXPECT_EQ(text(), u"The cat sat. edit replace cat with dog");
}

TEST_F(DictationBlocTest, ANearMissIsTypedAndDoItRunsTheCommandInstead) {
  make();
  say("Scratch dat");
  EXPECT_EQ(text(), u"The cat sat. Scratch dat");
  const CommandChip chip = *bloc->state().chip;
  EXPECT_EQ(chip.kind, ChipKind::nearMiss);
  EXPECT_EQ(chip.text, "Did you mean \"scratch that\"?");
  bloc->chipDoIt();
  runUntilIdle();
  // The undo takes the near miss out; scratching then has nothing of its own
  // left to scratch and takes the text before the caret's sentence.
  EXPECT_THAT(target.calls, Contains("undo"));
  EXPECT_EQ(text().find(u"Scratch dat"), std::u16string::npos);
}

TEST_F(DictationBlocTest, NotesAndSynopsisTakeTheTextUntilGoBack) {
  make();
  say("edit go to notes");
  EXPECT_EQ(bloc->state().target, DictationTarget::notes);
  EXPECT_EQ(chipText(), "Dictating into the notes \u00b7 say \"edit go back\"");
  say("buy milk");
  say("edit go to synopsis");
  say("she runs");
  say("edit go back");
  say("the end");
  EXPECT_THAT(target.calls, Contains("appendToNotes Buy milk"));
  EXPECT_THAT(target.calls, Contains("appendToSynopsis She runs"));
  EXPECT_EQ(bloc->state().target, DictationTarget::text);
  EXPECT_EQ(text(), u"The cat sat. The end");
}

TEST_F(DictationBlocTest, ANameSaidThreeTimesIsOfferedOnceAndAcceptingMakesTheCharacter) {
  make();
  say("then Marguerite came in");
  say("and Marguerite spoke");
  EXPECT_FALSE(bloc->state().chip);
  say("so Marguerite left");
  ASSERT_TRUE(bloc->state().chip);
  EXPECT_EQ(bloc->state().chip->kind, ChipKind::offer);
  EXPECT_EQ(chipText(), "Add Marguerite to Characters?");
  EXPECT_EQ(bloc->state().chip->offeredName, "Marguerite");
  bloc->chipAccept();
  runUntilIdle();
  EXPECT_THAT(target.calls, Contains("addCharacter Marguerite"));
  say("and Marguerite again");
  EXPECT_FALSE(bloc->state().chip);
}

TEST_F(DictationBlocTest, NamesAlreadyKnownAreNotOffered) {
  names = {"Marguerite"};
  make();
  for (int i = 0; i < 4; ++i) say("then Marguerite spoke");
  EXPECT_FALSE(bloc->state().chip);
}

// Commands on the project and the voice target, each with what it asks of
// the target and the chip it shows.
struct TargetCase {
  const char* name;
  const char* utterance;
  bool script;
  std::optional<std::string> call;
  std::optional<std::string> chip;
  ChipKind kind;
};

class DictationTargetTest : public DictationBlocTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(DictationTargetTest, RunsTheCommandOnTheTarget) {
  const TargetCase& c = GetParam();
  target.script = c.script;
  target.characters = {{"Mara", "codex-7"}};
  openDocument(u"She called Quint");
  make();
  say(c.utterance);
  if (c.call) {
    EXPECT_THAT(target.calls, Contains(*c.call));
  }
  if (c.chip) {
    ASSERT_TRUE(bloc->state().chip);
    EXPECT_EQ(chipText(), *c.chip);
    EXPECT_EQ(bloc->state().chip->kind, c.kind);
    EXPECT_THAT(fed, Contains(*c.chip));
  } else {
    EXPECT_FALSE(bloc->state().chip);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DictationTargetTest,
    ::testing::Values(
        TargetCase{"WhatCanISay", "edit what can i say", false, "openCheatSheet", std::nullopt, ChipKind::info},
        TargetCase{"AddThatToNames", "edit add that to names", false, "addToNames Quint",
                   "\u2713 added 'Quint' to names", ChipKind::executed},
        TargetCase{"AddToNames", "edit add Ferro to names", false, "addToNames Ferro", "\u2713 added 'Ferro' to names",
                   ChipKind::executed},
        TargetCase{"ReadThatBack", "edit read that back", false, "speak She called Quint", "\u2713 read that back",
                   ChipKind::executed},
        TargetCase{"Title", "edit title the long night", false, "setTitle the long night", "Title: the long night",
                   ChipKind::executed},
        TargetCase{"Undo", "edit undo", false, "undo", "\u2713 undo", ChipKind::executed},
        TargetCase{"Redo", "edit redo", false, "redo", "\u2713 redo", ChipKind::executed},
        TargetCase{"NewScene", "edit new scene", false, "newScene", "\u2713 new scene", ChipKind::executed},
        TargetCase{"SpeakerFound", "edit speaker Mara", false, "tagSpeaker Mara", "\u2713 speaker Mara",
                   ChipKind::executed},
        TargetCase{"SpeakerUnknown", "edit speaker Olga", false, "tagSpeaker Olga", "No character called 'Olga'",
                   ChipKind::info},
        TargetCase{"CharacterInANovel", "edit character john", false, std::nullopt,
                   "Script elements work in screenplays and stage plays", ChipKind::info},
        TargetCase{"CharacterInAScript", "edit character john", true, std::nullopt, "\u2713 character",
                   ChipKind::executed},
        TargetCase{"Transition", "edit transition", true, std::nullopt, "\u2713 transition", ChipKind::executed}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST_F(DictationBlocTest, PauseStopsDictation) {
  listening();
  say("edit pause");
  EXPECT_EQ(bloc->state().status, DictationStatus::paused);
  EXPECT_EQ(chipText(), "\u2713 paused \u00b7 tap the mic to resume");
}

TEST_F(DictationBlocTest, AiCommandsNeedAnOpenSuggestion) {
  config = voice::GrammarConfig::fromJson(nlohmann::json{{"aiEnabled", true}});
  make();
  say("edit accept");
  EXPECT_EQ(chipText(), "No AI suggestion is open");
  aiConfirmation = "\u2713 accepted";
  say("edit accept");
  EXPECT_EQ(chipText(), "\u2713 accepted");
}

TEST_F(DictationBlocTest, WithoutAnEditorTextAndEditsDoNothingButProjectCommandsRun) {
  target.editor.reset();
  make();
  say("hello there");
  say("edit delete word");
  EXPECT_FALSE(bloc->state().chip);
  say("edit new scene");
  EXPECT_EQ(chipText(), "\u2713 new scene");
  EXPECT_THAT(target.calls, Not(Contains(::testing::StartsWith("onTextInserted"))));
}

TEST_F(DictationBlocTest, NotificationActionsStopOrStartAParagraph) {
  listening();
  bloc->add(DictationNotificationAction("newParagraph"));
  runUntilIdle();
  EXPECT_EQ(text(), u"The cat sat.\n");
  bloc->add(DictationNotificationAction("snooze"));
  runUntilIdle();
  EXPECT_EQ(bloc->state().status, DictationStatus::listening);
  bloc->add(DictationNotificationAction("stop"));
  runUntilIdle();
  EXPECT_EQ(bloc->state().status, DictationStatus::paused);
}

// Dictation turned off, the mic tapped again or the notification's Stop
// while the engine is still getting ready: once it is ready it does not
// listen, and a later start listens as ever.
TEST_F(DictationBlocTest, AStopAskedForWhileStartingHoldsOnceTheEngineIsReady) {
  using Stop = void (*)(DictationBloc&);
  const std::pair<const char*, Stop> stops[] = {
      {"stop", [](DictationBloc& holder) { holder.stop(); }},
      {"toggle", [](DictationBloc& holder) { holder.toggle(); }},
      {"notification", [](DictationBloc& holder) { holder.add(DictationNotificationAction("stop")); }},
  };
  holdNames = true;
  for (const auto& [name, stop] : stops) {
    SCOPED_TRACE(name);
    if (bloc) runUntilDone(bloc->close());
    namesHeld.clear();
    make().start();
    runUntilIdle();
    ASSERT_EQ(bloc->state().status, DictationStatus::starting);
    ASSERT_EQ(namesHeld.size(), 1u);
    stop(*bloc);
    runUntilIdle();
    namesHeld.front().complete(names);
    runUntilIdle();
    EXPECT_NE(primary->state(), EngineState::listening);
    EXPECT_EQ(bloc->state().status, DictationStatus::paused);
  }
  holdNames = false;
  bloc->start();
  runUntilIdle();
  EXPECT_EQ(bloc->state().status, DictationStatus::listening);
  EXPECT_EQ(primary->state(), EngineState::listening);
}

// A stop while the engine itself starts (loading its model, opening the
// microphone): once its start is done the engine is stopped again, once,
// and nothing listens.
TEST_F(DictationBlocTest, AStopAskedForWhileTheEngineStartsStopsItOnceItHasStarted) {
  primary->holdStart = true;
  make().start();
  runUntilIdle();
  ASSERT_TRUE(primary->startHeld) << "the engine's start is under way";
  ASSERT_EQ(bloc->state().status, DictationStatus::starting);
  bloc->stop();
  runUntilIdle();
  EXPECT_EQ(bloc->state().status, DictationStatus::paused);
  primary->startHeld->complete();
  runUntilIdle();
  EXPECT_EQ(primary->state(), EngineState::ready) << "the microphone the start opened is closed";
  const auto started = std::find(primary->calls.begin(), primary->calls.end(), "started");
  ASSERT_NE(started, primary->calls.end());
  EXPECT_EQ(std::vector<std::string>(started + 1, primary->calls.end()), std::vector<std::string>{"stop"});
  EXPECT_EQ(bloc->state().status, DictationStatus::paused);
}

TEST_F(DictationBlocTest, AnswersAfterCloseAreDropped) {
  // The names arrive only after the holder closed: no offer, no error.
  std::vector<platform::Completer<std::vector<std::string>>> later;
  bloc = std::make_unique<DictationBloc>(
      DictationLinks{.registry = registry,
                     .target = target,
                     .grammarConfig = [this] { return config; },
                     .aiEnabled = [] { return false; },
                     .aiTakesVoice = [] { return false; },
                     .appendToAi = [](const std::string&) { return false; },
                     .aiCommand = [](const voice::Command&) { return std::nullopt; },
                     .fallthrough = fallthrough,
                     .gateClosed = [] { return false; },
                     .names =
                         [&later]() {
                           later.emplace_back();
                           return later.back().task();
                         },
                     .feedback = [this](const CommandChip& chip) { fed.push_back(chip.text); },
                     .openVoiceModels = [] {},
                     .clock = clock});
  for (int i = 0; i < 3; ++i) bloc->injectUtterance("so Marguerite left");
  runUntilIdle();
  platform::Task<> closing = bloc->close();
  runUntilIdle();
  ASSERT_EQ(later.size(), 3u);
  for (auto& answer : later) answer.complete({});
  runUntilIdle();
  ASSERT_TRUE(closing.isDone());
  EXPECT_TRUE(fed.empty());
  EXPECT_FALSE(bloc->state().chip);
  bloc.reset();
}

}  // namespace
}  // namespace tavro::bloc::testing
