#pragma once

// The running application, for the benchmarks that drive it: started in a
// window of 1,100 by 760 over a home folder of its own, whose preferences
// file holds the given JSON; the window and the folder go at the end.
#include <tavro/app/tavro_app.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <gtk/gtk.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace tavro::app::bench {

struct StartedInWindow {
  StartedInWindow(const std::string& appId, const std::string& preferences)
      : home(std::filesystem::temp_directory_path() / (appId + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / ".local/share" / appId);
    std::ofstream(home / ".local/share" / appId / "preferences.json") << preferences;
    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1100, 760);
    TavroProject* project = tavro_project_new_for_folder(TAVRO_BENCH_PROGRAM_DIR);
    TavroView* view = tavro_view_new(project);
    g_object_unref(project);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show_all(window);
    StartOptions options;
    options.services.applicationId = appId;
    options.services.environment = [home = home.string()](const std::string& name) -> std::optional<std::string> {
      if (name == "HOME") return home;
      return std::nullopt;
    };
    app = platform::testing::waitUntilDone(main(view, std::move(options)), std::chrono::minutes(1));
  }
  ~StartedInWindow() {
    gtk_widget_destroy(window);
    platform::testing::runUntilIdle();
    std::filesystem::remove_all(home);
  }
  StartedInWindow(const StartedInWindow&) = delete;
  StartedInWindow& operator=(const StartedInWindow&) = delete;

  std::filesystem::path home;
  GtkWidget* window = nullptr;
  TavroApp* app = nullptr;
};

}  // namespace tavro::app::bench
