#include "tavro/app/tavro_app.hpp"

#include "tavro/app/app_version.hpp"
#include "tavro/app/start_location.hpp"
#include "tavro/app/system_file_service.hpp"
#include "tavro/app/tavro_app_main.h"
#include "tavro/runtime/tavro_plugin_registry.h"
#include "tavro/runtime/tavro_view.h"

#include <tavro/services/timing.hpp>
#include <tavro/ui/bundled_fonts.hpp>
#include <tavro/ui/open_source_notices.hpp>
#include <tavro/ui/write/text_only_here.hpp>
#include <tavro_platform/ui/gone_popovers.hpp>
#include <tavro_platform/ui/licence_registry.hpp>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtkmm/main.h>
#include <gtkmm/messagedialog.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace tavro::app {

namespace {

constexpr const char* kAppKey = "tavro-app";

// Applications whose view has gone. Their holders may have handlers still
// waiting on workers, which the holders give no way to wait for, so they
// are closed but kept (and reachable) until the process ends, as the
// services are meant to be.
std::vector<TavroApp*>& retiredApps() {
  static auto* retired = new std::vector<TavroApp*>();
  return *retired;
}

// The author sees why the application could not start; dismissing the
// dialog ends the process with status 1.
void showStartupFailure(const std::string& message) {
  auto* dialog = new Gtk::MessageDialog("Tavro could not start", false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_CLOSE, true);
  dialog->set_secondary_text(message);
  dialog->set_title("Tavro");
  dialog->signal_response().connect([](int) { std::exit(1); });
  dialog->show();
}

// The image loader the interface's symbolic icons are drawn with is a
// library of its own, with many more under it, loaded and first run when
// such an icon first shows: it draws one small image on a thread of its own
// while the program starts, so that the first screen showing one (Write's
// tool bar, opened from Contents) does not load it while it draws its first
// frame.
void loadIconLoaderAside() {
  g_thread_unref(g_thread_new(
      "icon-loader",
      [](gpointer) -> gpointer {
        static constexpr char kImage[] =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
            "<path d=\"M2 2h12v12H2z\" fill=\"#2e3436\"/></svg>";
        if (GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("svg", nullptr)) {
          gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(kImage), sizeof kImage - 1, nullptr);
          gdk_pixbuf_loader_close(loader, nullptr);
          g_object_unref(loader);
        }
        return nullptr;
      },
      nullptr));
}

void registerNotices(TavroView* view) {
  std::filesystem::path data = tavro_project_get_data_folder(tavro_view_get_project(view));
  auto& registry = platform::ui::licenceRegistry();
  // Registers the small voices' notices too.
  ui::registerFontLicences(registry, data);
  ui::registerBundledFonts(data / "fonts");
}

}  // namespace

TavroApp::TavroApp(TavroView* view, std::unique_ptr<services::AppServices> services, platform::Duration closeLimit,
                   const std::string& startLocation)
    : view_(view), services_(std::move(services)), closeLimit_(closeLimit) {
  state_ = std::make_unique<TavroAppState>(*services_, startLocation);
  gtk_container_add(GTK_CONTAINER(view_), GTK_WIDGET(state_->widget().gobj()));
  g_object_set_data(G_OBJECT(view_), kAppKey, this);
  // Before the view drops its children, so the root state goes first.
  destroyHandler_ = g_signal_connect(view_, "destroy", G_CALLBACK(onViewDestroyed), this);
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view_));
  if (GTK_IS_WINDOW(toplevel)) {
    window_ = toplevel;
    deleteHandler_ = g_signal_connect(window_, "delete-event", G_CALLBACK(onDelete), this);
    stateHandler_ = g_signal_connect(window_, "window-state-event", G_CALLBACK(onWindowState), this);
  }
  state_->editor().confirmLosingText = [this](bloc::Leaving leaving) { return confirmLosingText(leaving); };
}

void TavroApp::release() {
  if (!view_) return;
  if (window_) {
    g_signal_handler_disconnect(window_, deleteHandler_);
    g_signal_handler_disconnect(window_, stateHandler_);
    window_ = nullptr;
  }
  g_signal_handler_disconnect(view_, destroyHandler_);
  g_object_set_data(G_OBJECT(view_), kAppKey, nullptr);
  gtk_container_remove(GTK_CONTAINER(view_), GTK_WIDGET(state_->widget().gobj()));
  view_ = nullptr;
}

void TavroApp::onViewDestroyed(GtkWidget*, gpointer self) {
  auto* app = static_cast<TavroApp*>(self);
  app->release();
  retiredApps().push_back(app);
  platform::detach(app->state_->dispose());
}

TavroApp* TavroApp::of(TavroView* view) { return static_cast<TavroApp*>(g_object_get_data(G_OBJECT(view), kAppKey)); }

gboolean TavroApp::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* app = static_cast<TavroApp*>(self);
  if (!app->closing_ && !app->asking_) platform::detach(app->askThenClose());
  return TRUE;
}

platform::Task<void> TavroApp::askThenClose() {
  asking_ = true;
  platform::Task<bool> asking = state_->editor().mayLeave(bloc::Leaving::byClosing);
  const bool closing = co_await asking;
  asking_ = false;
  // The window may have gone another way meanwhile.
  if (!closing || !window_ || closing_) co_return;
  closing_ = true;
  // Gone for the author at once; the process waits for the text.
  gtk_widget_hide(window_);
  co_await close(window_);
}

platform::Task<bool> TavroApp::confirmLosingText(bloc::Leaving leaving) {
  if (!window_) co_return false;
  platform::Task<bool> asking = ui::write::confirmLosingTextOnlyHere(*Glib::wrap(GTK_WINDOW(window_)), leaving);
  co_return co_await asking;
}

gboolean TavroApp::onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  bool minimised =
      (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) && (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED);
  if (minimised) platform::detach(static_cast<TavroApp*>(self)->state_->lifecycleChanged(AppLifecycle::paused));
  return FALSE;
}

platform::Task<void> TavroApp::close(GtkWidget* window) {
  bool finished = co_await services::finishedWithin(state_->lifecycleChanged(AppLifecycle::detached), closeLimit_,
                                                    platform::systemClock());
  if (finished) {
    co_await state_->dispose();
  } else {
    g_warning("Closing without waiting longer for the editor to save.");
  }
  // The view goes with the window; this application is kept, closed.
  gtk_widget_destroy(window);
}

platform::Task<TavroApp*> main(TavroView* view, StartOptions options) {
  // Keeps the view while services are made, so a window closed meanwhile
  // does not leave this entry with a dead view.
  g_object_ref(view);
  TavroApp* app = nullptr;
  try {
    Gtk::Main::init_gtkmm_internals();
    platform::ui::answerForGonePopovers();
    loadIconLoaderAside();
    registerNotices(view);
    if (!options.services.files) options.services.files = std::make_unique<SystemFileService>();
    TavroProject* project = tavro_view_get_project(view);
    if (const gchar* library = tavro_project_get_library_folder(project);
        library && g_file_test(library, G_FILE_TEST_IS_DIR)) {
      options.services.programLibrary = library;
    }
    std::unique_ptr<services::AppServices> services = co_await services::createServices(std::move(options.services));
    services->dataFolder = tavro_project_get_data_folder(project);
    services->platform.secretStore = tavro_plugin_registry_get_secret_store(tavro_view_get_plugin_registry(view));
    co_await AppVersion::load();
    std::string startLocation = co_await decideStartLocation(*services->projects, *services->settings);
    app = new TavroApp(view, std::move(services), options.closeLimit, startLocation);
  } catch (const std::exception& failure) {
    (options.onFailure ? options.onFailure : showStartupFailure)(failure.what());
  }
  g_object_unref(view);
  co_return app;
}

}  // namespace tavro::app

void tavro_app_main(TavroView* view) {
  try {
    tavro::platform::detach(tavro::app::main(view, {}));
  } catch (...) {
    g_critical("The application could not be started.");
  }
}
