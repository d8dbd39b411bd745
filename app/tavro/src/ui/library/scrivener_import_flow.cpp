#include "scrivener_sheet_parts.hpp"

#include <tavro/ui/library/scrivener_import.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/event_loop.hpp>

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

}  // namespace

platform::Task<bool> importScrivenerProject(ScrivenerImportContext context, bool goToWrite) {
  const std::shared_ptr<bool> alive = aliveFlag(context.caller);
  Gtk::Window* window = windowOf(context.caller);
  if (window == nullptr) co_return false;
  platform::Task<std::optional<ScrivSourceKind>> asking = showScrivenerSourceSheet(*window);
  const std::optional<ScrivSourceKind> kind = co_await asking;
  if (!kind || !*alive) co_return false;

  bloc::ScrivenerImportCubit& importer = context.importer;
  platform::Task<void> choosing = *kind == ScrivSourceKind::folder ? importer.chooseFolder() : importer.chooseZip();
  window = windowOf(context.caller);
  if (window == nullptr) co_return false;
  platform::Task<std::optional<bloc::ScrivImportState>> following = showScrivenerImportSheet(*window, importer);
  const std::optional<bloc::ScrivImportState> result = co_await following;
  // A sheet the window closed ends a check too (an import runs on).
  if (!result) importer.reset();
  co_await choosing;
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
