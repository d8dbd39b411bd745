/*
 * Checks when a change to a book makes its speech be rendered again. The first tests compare the
 * identity strings that stand for who narrates and which voices the characters have. The fixture
 * then runs the whole of SpeechRendering over a small book: a setting or a voice changes, a pass
 * asks the studio for its engine, and the engine notes each text it is given. The test reads that
 * growing list by position, so every step must settle at an exact count before the next one
 * starts.
 */
#include <tavro/bloc/audio/speech_rendering.hpp>

#include "../fixture_book.hpp"

#include "../audio_test_support.hpp"
#include "sound_tools.hpp"

#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/data/plan_repository.hpp>
#include <tavro/services/app_settings.hpp>
#include <tavro/services/preferences_store.hpp>

#include <fcntl.h>
#include <sys/stat.h>

#include <tavro_voices/speech_markup.hpp>

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

using tavro::testing::awaitTask;

TEST(SpeechRenderingIdentity, ChangesWithWhoNarratesAndNothingElse) {
  audio::testing::FixtureBook book;
  auto& session = *book.library.session;
  const std::string before = narrationIdentity(session.current());
  // Each change is written to the session and stays there, so later comparisons build on earlier
  // ones.
  const auto changed = [&](const std::function<format::BinderNode(const format::BinderNode&)>& change,
                           const std::string& id) {
    awaitTask(session.mutateStructure([&](const format::Structure& s) { return s.updateNode(id, change); },
                                      format::SnapshotReason::session));
    return narrationIdentity(session.current());
  };
  EXPECT_EQ(changed(
                [](const format::BinderNode& node) {
                  format::BinderNode copy = node;
                  copy.synopsis = "Another synopsis.";
                  return copy;
                },
                book.scenes[0]),
            before);
  const std::string narrated = changed(
      [&](const format::BinderNode& node) {
        format::BinderNode copy = node;
        copy.narratedBy = book.tom;
        return copy;
      },
      book.scenes[0]);
  EXPECT_NE(narrated, before);
  // Tom still narrates the scene at this point, so the result is compared with the identity taken
  // after that change and not with the first one.
  awaitTask(session.updateMeta(
      [](const format::ProjectMeta& meta) {
        format::ProjectMeta copy = meta;
        copy.narratorEngine = "ming";
        return copy;
      },
      "engine"));
  EXPECT_NE(narrationIdentity(session.current()), narrated);
  // With no open project there is no narrator, and the identity is empty.
  EXPECT_EQ(narrationIdentity(std::nullopt), "");
}

TEST(SpeechRenderingIdentity, CharacterVoicesCountOnlyCharacters) {
  format::CodexEntry mara;
  mara.id = "mara0001";
  format::CodexEntry inn;
  inn.id = "inn00001";
  inn.kind = "place";
  // The first entry keeps its default kind, which counts as a character. The inn is a place, so
  // giving it a voice must not alter the string and cause needless work.
  const std::string plain = characterVoicesIdentity({mara, inn});
  inn.voice = "abcdefghij";
  EXPECT_EQ(characterVoicesIdentity({mara, inn}), plain);
  mara.voiceEngine = "ming";
  EXPECT_NE(characterVoicesIdentity({mara, inn}), plain);
}

// Counts what it is asked to speak and answers at once.
class CountingEngine : public voices::VoiceEngine {
 public:
  std::vector<std::string> texts;
  platform::Task<voices::VoiceAudio> speak(std::string text, voices::VoiceReference, int, std::string,
                                           std::optional<voices::VoiceCancel>) override {
    // The text is noted before the answer is given, so the size of the list is the number of calls
    // made. The answer is 480 samples at 24000 a second, or 20 ms.
    texts.push_back(std::move(text));
    co_return voices::VoiceAudio(std::vector<float>(480, 0.1f), 24000);
  }
  platform::Task<voices::VoiceAudio> design(std::string, int, std::string, std::string) override {
    // This is no coroutine, so the exception leaves the call itself and does not wait in the task.
    throw voices::VoiceEngineException("No designs here.");
  }
  platform::Task<void> releaseDesign() override { co_return; }
  platform::Task<void> close() override { co_return; }
};

class SpeechRenderingTest : public ::testing::Test {
 protected:
  // The body runs after all members are built, so rendering already exists while the voices, the
  // book and the setting are prepared.
  SpeechRenderingTest() {
    narratorVoice = awaitTask(libraries.project()->save("Narrator", "", "Hi.", 0, clip(200), std::nullopt)).id;
    tomVoice = awaitTask(libraries.project()->save("Tom", "", "Hi.", 0, clip(300), std::nullopt)).id;
    setVoice(book.mara, narratorVoice);
    awaitTask(book.library.session->updateMeta(
        [&](const format::ProjectMeta& meta) {
          format::ProjectMeta changed = meta;
          changed.narratorVoice = narratorVoice;
          return changed;
        },
        "voices"));
    // Every page has rested, so a pass renders it.
    for (const auto& flat : book.library.structure().flatten()) {
      // Nodes without a file have no page whose time could be set back.
      if (!flat.node->file) continue;
      // Ten minutes back, for both access and modification time. A page written just now would
      // count as still being edited and be left out of the pass.
      const timespec old{::time(nullptr) - 600, 0};
      const timespec times[2] = {old, old};
      const auto file = std::filesystem::path(book.library.projectPath()) / *flat.node->file;
      ::utimensat(AT_FDCWD, file.c_str(), times, 0);
    }
    // Switched off here so that each test decides when the rendering begins.
    awaitTask(settings.setPrerenderAudio(false));
  }
  // Closing is awaited while the book, the settings and the engine still exist, since rendering
  // works on them by reference.
  ~SpeechRenderingTest() override { awaitTask(rendering->close()); }

  static voices::VoiceAudio clip(double hertz) {
    return voices::VoiceAudio(voices::testing::sine(24000, hertz, 4800, 0.3), 24000);
  }
  void setVoice(const std::string& entry, std::optional<std::string> voice) {
    awaitTask(plan.updateCodexEntry(entry, [&](const format::CodexEntry& old) {
      format::CodexEntry changed = old;
      changed.voice = voice;
      return changed;
    }));
  }
  PrerenderStudio studio() {
    PrerenderStudio parts;
    parts.libDir = [] { return std::optional<std::string>(""); };
    parts.canSpeak = [] { return true; };
    parts.systemVoiceChosen = [] { return false; };
    parts.codecsPresent = [] { return true; };
    // Looks the engine up through the fixture at each call, so it must not be called once the
    // fixture is gone.
    parts.engine = [this]() -> std::shared_ptr<voices::VoiceEngine> { return engine; };
    parts.isLoaded = [](const std::optional<std::string>&) { return true; };
    parts.audioOut = [] { return nullptr; };
    return parts;
  }
  // Waits for the exact count with no pass running, because a running pass could still add calls.
  // The list only grows, so one call too many can never settle and the check fails.
  bool settled(std::size_t calls) {
    return tavro::testing::eventually(
        [&] { return engine->texts.size() == calls && !rendering->prerenderer().passRunning(); });
  }

  // The order of these members matters. Each is built from those above it, and rendering comes
  // last because it uses nearly all of them, which also means it is destroyed first.
  audio::testing::FixtureBook book;
  platform::testing::TempFolder support;
  audio::VoiceLibraries libraries{support.path(), *book.library.session, platform::systemClock()};
  data::PlanRepository plan{*book.library.session};
  platform::testing::TempFolder preferences;
  std::unique_ptr<services::PreferencesStore> store =
      awaitTask(services::PreferencesStore::open(preferences.path().string()));
  services::SettingsRepository settingsRepository{*store, false};
  SettingsCubit settings{settingsRepository};
  std::shared_ptr<CountingEngine> engine = std::make_shared<CountingEngine>();
  std::string narratorVoice, tomVoice;
  std::unique_ptr<SpeechRendering> rendering =
      std::make_unique<SpeechRendering>(libraries, *book.library.session, plan, settings, studio());
};

TEST_F(SpeechRenderingTest, RenderingStartsWhenSwitchedOnAndRescansWhenVoicesOrNarratorsChange) {
  // Setting up voices and narrators must not have rendered anything while the setting was off.
  ASSERT_TRUE(settled(0));
  awaitTask(settings.setPrerenderAudio(true));
  // Every segment of the book, without waiting for the timer, then the
  // titles an audiobook of it would speak.
  ASSERT_TRUE(settled(13));
  std::vector<std::string> titles;
  // The first eight texts are the segments and the next five the titles, 13 in all. Markup is
  // stripped so that only the words are compared.
  for (std::size_t i = 8; i < 13; ++i) titles.push_back(voices::SpeechMarkup::plain(engine->texts[i]));
  EXPECT_EQ(titles, (std::vector<std::string>{"The Lantern.", "Dedication", "Chapter 1", "Chapter 2", "Chapter 3"}));

  // Tom gets a voice of his own: his line, the scene he narrates and the
  // heading of the chapter he narrates are cut and rendered anew.
  setVoice(book.tom, tomVoice);
  // Five new texts on top of the 13. Whatever keeps its words and its voice is not spoken again.
  ASSERT_TRUE(settled(18));
  std::vector<std::string> made;
  for (std::size_t i = 13; i < engine->texts.size(); ++i) made.push_back(voices::SpeechMarkup::plain(engine->texts[i]));
  // Sorted because the order in which the pieces are rendered is not what this step checks.
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"Chapter 3", "He opened the door and smiled.", "It rained.", "Tom said",
                                            "We stay."}));

  // Another narrator for the first chapter's second scene: its narration is cut again.
  awaitTask(book.library.session->mutateStructure(
      [&](const format::Structure& structure) {
        return structure.updateNode(book.scenes[1], [&](const format::BinderNode& node) {
          format::BinderNode changed = node;
          changed.narratedBy = book.tom;
          return changed;
        });
      },
      format::SnapshotReason::session));
  // Tom now both narrates this scene and speaks in it, so one voice reads it all. The pieces "Tom
  // said", "We stay." and "It rained." become a single text again, which makes 18 + 1 calls.
  ASSERT_TRUE(settled(19));
  EXPECT_EQ(voices::SpeechMarkup::plain(engine->texts.back()), "Tom said, \u201CWe stay.\u201D It rained.");
  // Making Tom a narrator leaves his assignment as a character alone: it is still his saved voice.
  EXPECT_EQ(audio::testing::await(rendering->speakerVoices().of(audio::CharacterVoice{book.tom})),
            (audio::VoiceAssignment{std::nullopt, tomVoice}));
}

}  // namespace
}  // namespace tavro::bloc
