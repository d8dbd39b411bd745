// The model picker's search: each keystroke of "deepseek" over 400 own-key
// models refilters and redraws the list (needs a display).
#include <tavro/ui/settings/model_picker.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <benchmark/benchmark.h>

#include <gtkmm/entry.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

using namespace tavro;

namespace {

bloc::ApiKeysState fourHundredModels() {
  bloc::ProviderAccount account{ai::ApiProvider::openrouter, std::nullopt, {}, true};
  const char* vendors[] = {"deepseek", "meta", "mistral", "qwen", "google"};
  for (int i = 0; i < 400; ++i) {
    ai::ModelInfo model;
    model.id = std::string("openrouter:") + vendors[i % 5] + "/model-" + std::to_string(i);
    model.name = std::string(vendors[i % 5]) + " Model " + std::to_string(i);
    model.provider = "openrouter";
    account.models.push_back(model);
  }
  bloc::ApiKeysState keys;
  keys.accounts.push_back(account);
  return keys;
}

void BM_PickerSearchKeystroke(benchmark::State& state) {
  Gtk::Window window;
  window.set_default_size(600, 800);
  window.add(
      *ui::settings::makeModelPickerView({"model", "sonnet-5.5", fourHundredModels(), false}, [](std::string) {}));
  window.show_all();
  platform::testing::runUntilIdle();
  auto* search = dynamic_cast<Gtk::Entry*>(platform::ui::findKeyed(window, "settings.ai.modelSearch"));
  const std::string word = "deepseek";
  std::size_t typed = 0;
  for (auto _ : state) {
    // One keystroke: the text grows by a letter, or starts again when whole.
    typed = typed == word.size() ? 0 : typed + 1;
    search->set_text(word.substr(0, typed));
    // The entry waits a moment before it reports a search; the refilter is what is measured.
    g_signal_emit_by_name(search->gobj(), "search-changed");
    window.check_resize();
    while (gtk_events_pending()) gtk_main_iteration_do(false);
  }
}
BENCHMARK(BM_PickerSearchKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Gtk::Main::init_gtkmm_internals();
  if (!gtk_init_check(&argc, &argv)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
