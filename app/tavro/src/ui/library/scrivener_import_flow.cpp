#include "scrivener_sheet_parts.hpp"

#include <tavro/ui/library/scrivener_import.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <memory>

namespace tavro::ui::library {

namespace {

// Turns false when the widget is destroyed, so a flow that outlives its
// calling screen can tell.
std::shared_ptr<bool> aliveFlag(Gtk::Widget& widget) {
  auto alive = std::make_shared<bool>(true);
  auto* kept = new std::shared_ptr<bool>(alive);
  widget.add_destroy_notify_callback(kept, [](void* data) -> void* {
    auto* flag = static_cast<std::shared_ptr<bool>*>(data);
    **flag = false;
    delete flag;
    return nullptr;
  });
  return alive;
}

Gtk::Window* windowOf(Gtk::Widget& widget) { return dynamic_cast<Gtk::Window*>(widget.get_toplevel()); }

// Resumes once the loop has finished what it had to do for the current frame.
platform::Task<void> afterThisFrame() {
  platform::Completer<void> next;
  platform::Task<void> waiting = next.task();
  platform::postToLoop([next]() mutable { next.complete(); });
  co_await waiting;
}

// While the author is still in the desktop's chooser: the holder checks
// nothing yet and names no project.
bool choosing(const bloc::ScrivImportState& state) {
  return state.phase == bloc::ScrivImportPhase::checking && !state.packageName;
}

// Resumes once the author has chosen in the desktop's chooser or left it.
// The chooser is a window of its own above the application's: a sheet shown
// before the choice would come over it and take its keyboard.
platform::Task<void> untilChosen(bloc::ScrivenerImportCubit& importer) {
  if (!choosing(importer.state())) co_return;
  platform::Completer<void> chosen;
  platform::Task<void> waiting = chosen.task();
  const platform::Subscription states = importer.stream().listen([chosen](const bloc::ScrivImportState& state) {
    if (!choosing(state)) chosen.complete();
  });
  co_await waiting;
}

}  // namespace

platform::Task<bool> importScrivenerProject(ScrivenerImportContext context, bool goToWrite) {
  const std::shared_ptr<bool> alive = aliveFlag(context.caller);
  Gtk::Window* window = windowOf(context.caller);
  if (window == nullptr) co_return false;
  platform::Task<std::optional<ScrivSourceKind>> asking = showScrivenerSourceSheet(*window);
  const std::optional<ScrivSourceKind> kind = co_await asking;
  if (!kind || !*alive) co_return false;

  bloc::ScrivenerImportCubit& importer = context.importer;
  platform::Task<void> flow = *kind == ScrivSourceKind::folder ? importer.chooseFolder() : importer.chooseZip();
  platform::Task<void> picking = untilChosen(importer);
  co_await picking;
  window = *alive && importer.state().phase != bloc::ScrivImportPhase::idle ? windowOf(context.caller) : nullptr;
  std::optional<bloc::ScrivImportState> result;
  if (window != nullptr) {
    platform::Task<std::optional<bloc::ScrivImportState>> following = showScrivenerImportSheet(*window, importer);
    result = co_await following;
  }
  // A sheet the window closed, or none shown, ends a check too (an import
  // runs on).
  if (!result) importer.reset();
  co_await flow;
  importer.reset();
  if (!result || !result->projectId || !result->report) co_return false;

  platform::Task<void> switching = context.shell.switchTo(*result->projectId);
  co_await switching;
  if (goToWrite && *alive) context.router.go("/write");
  co_await afterThisFrame();
  Gtk::Window* root = windowOf(context.router.widget());
  if (root == nullptr && *alive) root = windowOf(context.caller);
  if (root != nullptr) {
    platform::Task<void> reporting = showScrivenerReportSheet(*root, *result->report);
    co_await reporting;
  }
  co_return true;
}

}  // namespace tavro::ui::library
