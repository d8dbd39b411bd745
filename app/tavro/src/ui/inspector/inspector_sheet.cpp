#include "tavro/ui/inspector/inspector_sheet.hpp"

#include "tavro/ui/inspector/inspector_content.hpp"
#include "tavro/ui/inspector/narrator_picker.hpp"
#include "tavro/ui/shared/modal_sheet.hpp"

#include <tavro/bloc/write/inspector_opening.hpp>

#include <gtkmm/window.h>

namespace tavro::ui::inspector {

namespace {

constexpr auto kFailedSaveShown = std::chrono::seconds(10);
constexpr const char* kSuggest = "suggest";

// Knows whether a widget still exists without keeping it alive.
class WidgetWatch {
 public:
  explicit WidgetWatch(Gtk::Widget& widget) : widget_(widget.gobj()) {
    g_object_add_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
  }
  ~WidgetWatch() {
    if (widget_) g_object_remove_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
  }
  WidgetWatch(const WidgetWatch&) = delete;
  WidgetWatch& operator=(const WidgetWatch&) = delete;

  // Its window while it shows on screen; null once it left.
  Gtk::Window* shownWindow() const {
    if (!widget_ || !gtk_widget_get_mapped(widget_)) return nullptr;
    GtkWidget* top = gtk_widget_get_toplevel(widget_);
    return GTK_IS_WINDOW(top) ? Glib::wrap(GTK_WINDOW(top)) : nullptr;
  }

 private:
  GtkWidget* widget_;
};

}  // namespace

platform::Task<void> showInspectorSheet(Gtk::Widget& caller, InspectorSheetLinks links, std::string nodeId) {
  WidgetWatch watch(caller);
  auto& messenger = links.messenger;
  bloc::InspectorOpening::SaveFailedReport report = [&messenger](std::string sentence, std::function<void()> retry) {
    platform::ui::SnackBar bar(std::move(sentence), "Retry", std::move(retry), kFailedSaveShown);
    bar.key = "inspector.saveFailed";
    messenger.show(std::move(bar));
  };
  const bool aiAvailable = links.settings.state().aiMode != services::AiMode::off && links.requests;
  bloc::InspectorOpening opening(links.binder, links.session, nodeId, links.clock,
                                 aiAvailable ? links.requests : nullptr, report);
  platform::Task<void> loading = opening.load();
  co_await loading;
  Gtk::Window* window = watch.shownWindow();
  if (!window) co_return;

  SheetOptions options;
  options.key = "inspector";
  options.tall = true;
  options.openFraction = 0.6;
  options.maxFraction = 0.95;
  std::function<Gtk::Widget*(SheetCloser<std::string>)> build = [&](SheetCloser<std::string> closer) {
    InspectorContentLinks content{opening.cubit(), links.session, aiAvailable, [closer] { closer.close(kSuggest); },
                                  showNarratorPicker};
    return Gtk::make_managed<InspectorContent>(std::move(content));
  };
  platform::Task<std::optional<std::string>> showing = showModalSheet<std::string>(*window, options, build);
  const std::optional<std::string> result = co_await showing;
  platform::Task<void> finishing = opening.finish(result == kSuggest);
  co_await finishing;
}

}  // namespace tavro::ui::inspector
