// Opening the voice screen for a character while 200 voices are kept in
// "My voices": from the screen's making to its first drawn frame with the
// shelf listed (needs a display).
#include "../../test/generated_project.hpp"

#include <tavro/audio/voices/speaker_voices.hpp>
#include <tavro/audio/voices/voice_libraries.hpp>
#include <tavro/data/plan_repository.hpp>
#include <tavro/ui/speech/voice_screen.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <benchmark/benchmark.h>

#include <gtkmm/main.h>
#include <gtkmm/window.h>

using namespace tavro;

namespace {

// Stands in for the sound device: each coroutine finishes at once, without playing a sample or
// reporting progress, so the screen can await an AudioOut while no playback enters the timing.
// PlainStudio owns the one instance the benchmark uses.
class SilentOut final : public audio::AudioOut {
 public:
  platform::Task<void> play(std::vector<std::uint8_t>) override { co_return; }
  platform::Task<void> playAudio(voices::VoiceAudio, audio::Micros, audio::PlayProgress, double) override { co_return; }
  platform::Task<void> playParts(platform::Stream<voices::VoiceAudio>, double) override { co_return; }
  platform::Task<void> stop() override { co_return; }
};

// A computer with no engine of its own: the system voice reads.
class PlainStudio final : public bloc::VoiceScreenStudio {
 public:
  platform::Task<bool> hasElevenLabsKey() override { co_return false; }
  bool zezuzReady() override { return false; }
  platform::Task<std::optional<std::vector<float>>> speakerEmbedding(voices::VoiceReference) override {
    co_return std::nullopt;
  }
  // Lends the member itself, so the studio has to outlive every screen that is handed its address.
  audio::AudioOut& audioOut() override { return out; }
  std::shared_ptr<voices::VoiceEngine> builtinEngine() override { return nullptr; }
  std::shared_ptr<voices::VoiceEngine> engineGraph() override { return nullptr; }
  bool engineGraphHere() override { return false; }
  bool readsWithZezuz() override { return false; }
  std::optional<double> liveSpeedFactor() override { return std::nullopt; }
  std::optional<double> zezuzSpeedFactor() override { return std::nullopt; }
  // The flag is ignored: either value gives the same single entry, a built-in engine whose one
  // role is reading. That agrees with the null engines returned above.
  std::vector<audio::EngineInfo> catalogue(bool) override {
    audio::EngineInfo system;
    system.id = "system";
    system.label = "System voice";
    system.roles = {audio::EngineRole::reads};
    system.state = audio::EngineState::builtIn;
    return {system};
  }
  std::optional<audio::VoicePack> speakPack() override { return std::nullopt; }
  std::optional<audio::VoicePack> designPack() override { return std::nullopt; }
  std::optional<std::string> deviceReadEngine() override { return std::nullopt; }
  std::optional<std::string> deviceLineEngine() override { return std::nullopt; }
  // Picks the first kind offered, so the caller must pass at least one: front() on an empty vector
  // is undefined.
  voices::VoiceEngineKindId defaultDesignEngine(const std::vector<voices::VoiceEngineKindId>& kinds) override {
    return kinds.front();
  }

  SilentOut out;
};

// Builds 72,000 samples, three seconds at 24,000 a second. Twenty samples at 0.01 and twenty at
// -0.01 make a period of 40, so this is a faint 600 Hz square wave.
voices::VoiceAudio shortSpeech() {
  std::vector<float> samples(24'000 * 3);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 40 < 20) ? 0.01F : -0.01F;
  return voices::VoiceAudio(std::move(samples), 24'000);
}

// What the screen's links point to is declared before the window. Locals are destroyed in reverse
// order, so the session, speakers, libraries, studio and takes are still alive when the window
// goes, even on an early exit.
void BM_OpenCharacterVoiceWithTwoHundredShelfVoices(benchmark::State& state) {
  platform::testing::TempFolder support;
  testing::GeneratedLibrary projects;
  projects.create("Voices", format::ProjectType::novel);
  data::PlanRepository plan{*projects.session};
  const std::string anna = testing::awaitTask(plan.createCodexEntry("character", "Anna"));
  audio::VoiceLibraries libraries{support.path(), *projects.session, platform::systemClock()};
  // Each save is awaited before the next starts, so the whole shelf is stored before the first
  // screen is made.
  for (int i = 0; i < 200; ++i) {
    testing::awaitTask(libraries.shelf().save("Voice " + std::to_string(i), "A calm voice, number " + std::to_string(i),
                                              "Hello there.", i, shortSpeech(), std::nullopt));
  }
  audio::VoiceAssignment appVoice;
  // Both lambdas share appVoice by reference: what the setter stores is what the getter returns
  // next.
  audio::SpeakerVoices speakers{libraries, *projects.session, plan, [&] { return appVoice; },
                                [&](audio::VoiceAssignment assignment) { appVoice = std::move(assignment); }};
  PlainStudio studio;
  std::unique_ptr<services::PreferencesStore> preferences =
      testing::awaitTask(services::PreferencesStore::open(support.path().string()));
  bloc::VoiceTakesCubit takes(bloc::VoiceTakesParts{.engineGraph = [] { return nullptr; },
                                                    .hold = [] {},
                                                    .release = [] {},
                                                    .ready = [](int) {},
                                                    .preferences = preferences.get(),
                                                    .clock = &platform::systemClock(),
                                                    .random = nullptr});
  Gtk::Window window;
  window.set_default_size(560, 900);
  // The empty window is shown and its events drained here, so that mapping it does not count
  // towards the first pass.
  window.show_all();
  platform::testing::runUntilIdle();
  std::size_t rows = 0;
  for (auto _ : state) {
    bool drawn = false;
    auto* screen = Gtk::make_managed<ui::speech::VoiceScreen>(
        ui::speech::VoiceScreenViewLinks{
            bloc::VoiceScreenLinks{[] {}, [] {}, projects.session.get(), &speakers, &libraries, &studio,
                                   []() -> platform::Task<void> { co_return; }},
            takes},
        audio::VoiceSubject{audio::CharacterVoice{anna}});
    window.add(*screen);
    window.show_all();
    // The first frame drawn after the shelf is listed.
    while (!drawn) {
      if (platform::ui::findKeyed(*screen, "voice.tabs") && screen->get_mapped()) {
        // Connected only once the tabs exist, so earlier frames do not set the flag. The handler
        // writes to a local of this pass and is therefore disconnected before the pass ends.
        auto connection = screen->signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>&) {
          drawn = true;
          return false;
        });
        // Asks for a frame outright: with nothing left to redraw, the blocking loop below could
        // wait without end.
        screen->queue_draw();
        while (!drawn) gtk_main_iteration_do(true);
        connection.disconnect();
        break;
      }
      gtk_main_iteration_do(true);
    }
    // Read before window.remove(), which destroys the managed screen and its cubit with it.
    rows = screen->cubit()->state().shelf.size();
    state.PauseTiming();
    window.remove();
    // Runs what the old screen left queued while the clock is stopped, so the next pass does not
    // pay for it.
    platform::testing::runUntilIdle();
    state.ResumeTiming();
  }
  state.counters["shelf"] = static_cast<double>(rows);
  testing::awaitTask(takes.close());
}
BENCHMARK(BM_OpenCharacterVoiceWithTwoHundredShelfVoices)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  Gtk::Main::init_gtkmm_internals();
  // GTK takes its own options out of argv first, leaving the rest for the benchmark library.
  // Without a display the program ends with status 1.
  if (!gtk_init_check(&argc, &argv)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
