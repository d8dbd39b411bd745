/*
 * Asks before a page with unsaved changes is left: the guard given to the router answers true to
 * let it go, false to stay.
 */
#include "tavro/ui/settings/leave_guard.hpp"

#include "tavro/ui/shared/confirm_dialog.hpp"

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

namespace tavro::ui::settings {

namespace {

platform::Task<bool> askToLeave(Gtk::Widget& page, std::function<bool()> isDirty, std::function<void()> discard) {
  if (!isDirty()) co_return true;
  auto* window = dynamic_cast<Gtk::Window*>(page.get_toplevel());
  // With no window to ask in, a changed page stays open.
  if (!window) co_return false;
  ConfirmOptions question;
  question.key = "leave";
  question.title = "Leave without saving?";
  question.cancelLabel = "Keep editing";
  question.confirmLabel = "Discard changes";
  question.confirmKey = "leave.discard";
  question.destructive = true;
  auto asking = confirmDialog(*window, question);
  if (!co_await asking) co_return false;
  discard();
  co_return true;
}

}  // namespace

void guardUnsavedChanges(Gtk::Widget& page, platform::ui::Router& router, std::function<bool()> isDirty,
                         std::function<void()> discard) {
  // The router knows the page once it is pushed, which is before it shows.
  page.signal_map().connect([&page, &router, isDirty, discard] {
    // Both callbacks are copied into the guard, while the page is held by reference and must still
    // exist when the guard runs.
    router.setLeaveGuard(page, [&page, isDirty, discard] { return askToLeave(page, isDirty, discard); });
  });
}

}  // namespace tavro::ui::settings
