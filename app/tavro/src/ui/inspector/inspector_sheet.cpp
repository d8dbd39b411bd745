/*
 * Opens the inspector on a modal sheet and sees it through in one coroutine: load the item, show
 * the sheet until it closes, then finish the opening. The opening lives in the coroutine's frame,
 * so the cubit handed to the form lasts as long as the sheet is awaited.
 */
#include "tavro/ui/inspector/inspector_sheet.hpp"

#include "tavro/ui/inspector/inspector_content.hpp"
#include "tavro/ui/inspector/narrator_picker.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"

#include <tavro/bloc/write/inspector_opening.hpp>
#include <tavro/ui/write/widget_watch.hpp>

#include <gtkmm/window.h>

namespace tavro::ui::inspector {

namespace {

constexpr auto kFailedSaveShown = std::chrono::seconds(10);

}  // namespace

platform::Task<void> showInspectorSheet(Gtk::Widget& caller, InspectorSheetLinks links, std::string nodeId) {
  write::WidgetWatch watch(caller);
  auto& messenger = links.messenger;
  bloc::InspectorOpening::SaveFailedReport report = [&messenger](std::string sentence, std::function<void()> retry) {
    platform::ui::SnackBar bar(std::move(sentence), "Retry", std::move(retry), kFailedSaveShown);
    bar.key = "inspector.saveFailed";
    messenger.show(std::move(bar));
  };
  // Decided once, before loading: a change of the AI setting does not alter a sheet that is
  // already open.
  const bool aiAvailable = links.settings.state().aiMode != services::AiMode::off && links.requests;
  bloc::InspectorOpening opening(links.binder, links.session, nodeId, links.clock, report);
  platform::Task<void> loading = opening.load();
  co_await loading;
  // The caller may have left the screen during the load, so the window is asked for only now.
  Gtk::Window* window = watch.shownWindow();
  if (!window) co_return;

  SheetOptions options;
  options.key = "inspector";
  options.tall = true;
  options.openFraction = 0.6;
  options.maxFraction = 0.95;
  // Capturing by reference is sound because this frame stays suspended, with its locals intact,
  // until the sheet is done.
  std::function<Gtk::Widget*(SheetCloser<std::string>)> build = [&](SheetCloser<std::string>) {
    InspectorContentLinks content{opening.cubit(), links.session, aiAvailable, showNarratorPicker};
    return Gtk::make_managed<InspectorContent>(std::move(content));
  };
  platform::Task<std::optional<std::string>> showing = showModalSheet<std::string>(*window, options, build);
  co_await showing;
  // The sheet's result is not looked at, so finish runs however the sheet was closed.
  platform::Task<void> finishing = opening.finish();
  co_await finishing;
}

}  // namespace tavro::ui::inspector
