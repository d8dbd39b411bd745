// The request sheet of the running application on a generated novel of 400
// scenes of 375 words (150,000 words), drawn under Xvfb: from one key typed
// into the request field to the estimate redrawn for the new text, over 200
// keys; the median and the worst key are reported against one frame (16 ms).
// The relay is a fake one on 127.0.0.1; nothing is sent.
// Needs a display: xvfb-run -a bench/tavro_app_ai_sheet_bench
#include "../../test/generated_project.hpp"
#include "fake_relay.hpp"
#include "started_in_window.hpp"

#include <tavro/ai/ai_root.hpp>
#include <tavro/app/tavro_app.hpp>
#include <tavro/services/app_services.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <gtk/gtk.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>

namespace tavro::app {
namespace {

constexpr const char* kAppId = "org.tavro.AiSheetBench";
constexpr auto kLimit = std::chrono::minutes(1);
constexpr int kKeys = 200;

Gtk::Widget* findAnywhere(const std::string& key) {
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    if (Gtk::Widget* found = platform::ui::findKeyed(*window, key)) return found;
  }
  return nullptr;
}

struct RunningSheet {
  ai::testing::FakeRelay relay;
  bench::StartedInWindow started{kAppId, nlohmann::json{{"onboardingDone", true},
                                                        {ai::kRelayChatBaseKey, relay.base()},
                                                        {ai::kRelayAccountBaseKey, relay.base()}}
                                             .dump()};
  TavroApp* app = started.app;
  tavro::testing::GeneratedManuscript manuscript;

  RunningSheet() {
    TavroAppState& state = app->state();
    platform::testing::waitUntilDone(state.shell().createProject("Bench", format::ProjectType::novel), kLimit);
    platform::testing::waitUntil([&] { return state.editor().state().status == bloc::EditorStatus::ready; }, kLimit);
    manuscript = tavro::testing::generateManuscript(*state.services().session, {20, 20, 375, true});
    services::AppSettings settings = state.settings().state();
    settings.aiMode = services::AiMode::full;
    platform::testing::waitUntilDone(state.settings().update(settings), kLimit);
    const std::string scene = manuscript.sceneIds[manuscript.sceneIds.size() / 2];
    state.editor().add(bloc::EditorOpenRequested(scene));
    platform::testing::waitUntil(
        [&] {
          return state.editor().state().docId == scene && state.editor().state().status == bloc::EditorStatus::ready;
        },
        kLimit);
    state.router().go("/write");
    state.aiRequests().start({});
    platform::testing::waitUntil([] { return findAnywhere("ai.request") != nullptr; }, kLimit);
  }
  ~RunningSheet() { app->state().aiRequests().dismiss(); }

  bloc::AiRequestCubit& requests() { return app->state().aiRequests(); }

  // Types one letter at the end of the field as a key press does.
  void type(Gtk::Entry& field, char letter) {
    int at = field.get_text_length();
    field.insert_text(std::string(1, letter), 1, at);
  }

  // Waits until the request holds the text and its estimate for it, and the
  // sheet has laid itself out again and drawn it (at once, rather than at
  // the display's next frame, whose pacing is not the sheet's work).
  bool estimated(const std::string& text) {
    const bool settled = platform::testing::waitUntil(
        [&] {
          const bloc::AiRequestState& now = requests().state();
          auto* label = dynamic_cast<Gtk::Label*>(findAnywhere("ai.estimate"));
          return now.text == text && !now.loadingContext && now.estimate && label && label->get_mapped();
        },
        kLimit);
    if (Gtk::Widget* sheet = findAnywhere("ai.sheet")) {
      if (auto* top = dynamic_cast<Gtk::Window*>(sheet->get_toplevel()); top && top->get_window()) {
        top->check_resize();
        top->get_window()->process_updates(true);
      }
    }
    return settled;
  }
};

void BM_AiSheetKeyToEstimate(benchmark::State& state) {
  if (!gtk_init_check(nullptr, nullptr)) return state.SkipWithError("no display");
  RunningSheet running;
  auto* field = dynamic_cast<Gtk::Entry*>(findAnywhere("ai.request"));
  if (!field) return state.SkipWithError("the request field never showed");
  const std::string phrase = "tighten this paragraph and keep the voice ";
  std::vector<double> keys;
  for (auto _ : state) {
    keys.clear();
    field->set_text("");
    platform::testing::runUntilIdle();
    std::string typed;
    for (int i = 0; i < kKeys; ++i) {
      const char letter = phrase[static_cast<std::size_t>(i) % phrase.size()];
      typed += letter;
      const std::string expected = bloc::AiRequestCubit::clean(typed);
      const auto started = std::chrono::steady_clock::now();
      running.type(*field, letter);
      if (!running.estimated(expected)) return state.SkipWithError("the estimate never followed the text");
      keys.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    state.SetIterationTime(std::accumulate(keys.begin(), keys.end(), 0.0) / 1000.0);
  }
  std::sort(keys.begin(), keys.end());
  state.counters["median_ms"] = keys[keys.size() / 2];
  state.counters["worst_ms"] = keys.back();
  state.counters["frame_ms"] = 16;
  state.counters["words"] = 150000;
}
BENCHMARK(BM_AiSheetKeyToEstimate)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace tavro::app
