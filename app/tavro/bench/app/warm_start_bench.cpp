// The application's start in a window, from its entry to the first frame of
// the view, with 50 projects in the library (the last one reopens). Run by
// hand under a display: xvfb-run -a bench/tavro_app_start_bench
//
// This is a warm start: every iteration runs in the same process, so GTK is
// initialised and the fonts, themes and libraries are loaded before all but
// the first. A cold start, with a fresh process, is timed by starting the
// program itself.

#include <tavro/app/tavro_app.hpp>
#include <tavro/services/app_services.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <benchmark/benchmark.h>

#include <gtk/gtk.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tavro::app {
namespace {

constexpr int kProjects = 50;
constexpr const char* kAppId = "org.tavro.StartBench";

struct Library {
  std::filesystem::path home;

  Library() {
    home = std::filesystem::temp_directory_path() / ("tavro-start-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / ".local/share" / kAppId);
    std::ofstream(home / ".local/share" / kAppId / "preferences.json") << R"({"onboardingDone": true})";
    auto services = platform::testing::waitUntilDone(services::createServices(options()), std::chrono::minutes(1));
    for (int i = 0; i < kProjects; ++i) {
      auto created = services->projects->create("Novel " + std::to_string(i + 1), format::ProjectType::novel);
      platform::testing::waitUntilDone(created);
      platform::testing::waitUntilDone(services->projects->markOpened(created.result().id));
    }
    platform::testing::waitUntilDone(services->database->close());
  }
  ~Library() { std::filesystem::remove_all(home); }

  services::ServiceOptions options() const {
    services::ServiceOptions options;
    options.applicationId = kAppId;
    options.environment = [home = home.string()](const std::string& name) -> std::optional<std::string> {
      if (name == "HOME") return home;
      return std::nullopt;
    };
    return options;
  }
};

void WarmStartToFirstFrame(benchmark::State& state) {
  if (!gtk_init_check(nullptr, nullptr)) {
    state.SkipWithError("no display");
    return;
  }
  static Library library;
  for (auto _ : state) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 720);
    TavroProject* project = tavro_project_new_for_folder(TAVRO_BENCH_PROGRAM_DIR);
    TavroView* view = tavro_view_new(project);
    g_object_unref(project);
    gtk_widget_show(GTK_WIDGET(view));
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    bool drawn = false;
    g_signal_connect_swapped(view, "first-frame", G_CALLBACK(+[](bool* flag) { *flag = true; }), &drawn);

    StartOptions options;
    options.services = library.options();
    auto starting = main(view, std::move(options));
    if (!platform::testing::waitUntilDone(starting, std::chrono::minutes(1))) {
      state.SkipWithError("the application did not start");
      break;
    }
    gtk_widget_realize(GTK_WIDGET(view));
    if (!platform::testing::waitUntil([&] { return drawn; }, std::chrono::minutes(1))) {
      state.SkipWithError("the first frame was never drawn");
      break;
    }

    state.PauseTiming();
    gtk_widget_destroy(window);
    platform::testing::runUntilIdle();
    state.ResumeTiming();
  }
}
BENCHMARK(WarmStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace tavro::app
