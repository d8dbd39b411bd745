#pragma once

#include "tavro/app/tavro_app_state.hpp"
#include "tavro/runtime/tavro_view.h"

#include <tavro/services/app_services.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// The application in its window: the services, the root state inside the
// view, and the window's lifecycle. It lives until the process ends. Closing the window waits (at most
// closeLimit) for the editor's flush and the automatic backup before the
// window goes; while the newest text is held only in the window, the
// author is asked first.
namespace tavro::app {

struct StartOptions {
  services::ServiceOptions services;
  // Told the message of a start-up failure; by default a dialog that ends
  // the process with status 1 when dismissed.
  std::function<void(const std::string& message)> onFailure;
  platform::Duration closeLimit = std::chrono::seconds(10);
};

class TavroApp {
 public:
  // startLocation: the page the application opens on.
  TavroApp(TavroView* view, std::unique_ptr<services::AppServices> services, platform::Duration closeLimit,
           const std::string& startLocation);
  TavroApp(const TavroApp&) = delete;
  TavroApp& operator=(const TavroApp&) = delete;

  TavroAppState& state() { return *state_; }

  // The application of a view, once started; null before.
  static TavroApp* of(TavroView* view);

 private:
  static gboolean onDelete(GtkWidget* window, GdkEvent* event, gpointer self);
  static gboolean onWindowState(GtkWidget* window, GdkEventWindowState* event, gpointer self);
  static void onViewDestroyed(GtkWidget* view, gpointer self);
  // Closes the window, asking first when the newest text is only in it.
  platform::Task<void> askThenClose();
  // Asks over the window whether to lose the newest text; with no window
  // left to ask in, the text stays.
  platform::Task<bool> confirmLosingText(bloc::Leaving leaving);
  platform::Task<void> close(GtkWidget* window);
  // Lets go of the view and the window, which are going.
  void release();

  TavroView* view_;
  GtkWidget* window_ = nullptr;
  std::unique_ptr<services::AppServices> services_;
  std::unique_ptr<TavroAppState> state_;
  platform::Duration closeLimit_;
  bool closing_ = false;
  bool asking_ = false;
  gulong deleteHandler_ = 0;
  gulong stateHandler_ = 0;
  gulong destroyHandler_ = 0;
};

// The application's entry: prepares the runtime, registers the notices,
// creates the services, loads the version and runs the root view in view.
// Returns the running application, or null after a start-up failure.
platform::Task<TavroApp*> main(TavroView* view, StartOptions options);

}  // namespace tavro::app
